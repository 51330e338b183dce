/*
 * Runs a table of key presses through EditingKeys::CommandFor and compares the editing message it
 * returns, where 0 means the press is no editing command.
 */
#include <gtest/gtest.h>

#include <AppDefs.h>
#include <EditingKeys.h>
#include <InterfaceDefs.h>

namespace {

TEST(EditingKeysTest, CommandAndControlFormsMapToTheEditingMessages)
{
	// Both the general modifier bit and the left-hand key's bit are set, so the mapping must cope
	// with the extra bit.
	const uint32 command = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	const uint32 control = B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
	// Control+A and Home both arrive as the byte 0x01; the raw character, 'a' or B_HOME, tells
	// them apart. A raw character of 0 leaves the byte alone to decide, as in the Control+X row.
	const struct {
		const char* name;
		const char* bytes;
		int32 rawChar;
		uint32 modifiers;
		bool textView;
		uint32 expected;
	} cases[] = {
		{"Command+V", "v", 'v', command, true, B_PASTE},
		{"Command+V in any view", "v", 'v', command, false, B_PASTE},
		{"Command+Z only in text views", "z", 'z', command, false, 0},
		{"Command+Z", "z", 'z', command | B_CAPS_LOCK, true, B_UNDO},
		{"Command+Shift+V is not a paste", "V", 'v', command | B_SHIFT_KEY, true, 0},
		{"Control+C as X gives it", "\x03", 'c', control, true, B_COPY},
		{"Control+X without a raw character", "\x18", 0, control, true, B_CUT},
		{"Control+V", "\x16", 'v', control, true, B_PASTE},
		{"Control+A", "\x01", 'a', control, true, B_SELECT_ALL},
		{"Control+Z", "\x1a", 'z', control, true, B_UNDO},
		{"Control+Shift+Z redoes", "\x1a", 'z', control | B_SHIFT_KEY, true, B_REDO},
		{"Control+V outside text views", "\x16", 'v', control, false, 0},
		{"Control+Home is no Control+A", "\x01", B_HOME, control, true, 0},
		{"Control with Command", "v", 'v', control | command, true, 0},
		{"plain v", "v", 'v', 0, true, 0},
		{"Command+B", "b", 'b', command, true, 0},
		{"more than one byte", "vv", 'v', command, true, 0},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_EQ(EditingKeys::CommandFor(test.bytes, test.rawChar, test.modifiers,
			test.textView), test.expected);
	}
}

}
