#include <gtest/gtest.h>

#include <Handler.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <WindowShortcuts.h>

namespace {

const uint32 kCommand = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;

TEST(WindowShortcutsTest, AKeyPressFindsTheShortcutOfItsKeyAndModifiers)
{
	WindowShortcuts shortcuts;
	shortcuts.Add('q', 0, new BMessage('quit'), NULL);
	shortcuts.Add('S', B_SHIFT_KEY, new BMessage('svas'), NULL);
	shortcuts.Add('s', B_COMMAND_KEY, new BMessage('save'), NULL);
	shortcuts.Add('w', B_OPTION_KEY | B_CONTROL_KEY, new BMessage('clal'), NULL);
	const struct {
		const char* name;
		const char* bytes;
		uint32 modifiers;
		uint32 expected;
	} cases[] = {
		{"Command is implied when added", "q", kCommand, 'quit'},
		{"a capital letter is its letter", "Q", kCommand | B_CAPS_LOCK, 'quit'},
		{"Shift tells two shortcuts apart", "S", kCommand | B_SHIFT_KEY, 'svas'},
		{"the same key without Shift", "s", kCommand, 'save'},
		{"locks and sides do not count", "s", kCommand | B_NUM_LOCK | B_CAPS_LOCK, 'save'},
		{"every modifier given must be held", "w", kCommand | B_OPTION_KEY, 0},
		{"all of them", "w", kCommand | B_OPTION_KEY | B_CONTROL_KEY, 'clal'},
		{"a modifier more is another shortcut", "q", kCommand | B_CONTROL_KEY, 0},
		{"no Command, no shortcut", "q", B_CONTROL_KEY, 0},
		{"no bytes", "", kCommand, 0},
		{"a key without a shortcut", "x", kCommand, 0},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		const WindowShortcuts::Shortcut* found = shortcuts.Find(test.bytes, test.modifiers);
		EXPECT_EQ(found != NULL ? found->message->what : 0, test.expected);
	}
}

TEST(WindowShortcutsTest, AddingReplacesAndRemovingForgets)
{
	WindowShortcuts shortcuts;
	BHandler target("target");
	shortcuts.Add('o', B_SHIFT_KEY, new BMessage('old '), NULL);
	shortcuts.Add('O', B_SHIFT_KEY | B_COMMAND_KEY, new BMessage('new '), &target);
	const WindowShortcuts::Shortcut* found = shortcuts.Find("o", kCommand | B_SHIFT_KEY);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(found->message->what, 'new ');
	EXPECT_EQ(found->target, &target);
	shortcuts.Add('p', 0, NULL, NULL);
	EXPECT_FALSE(shortcuts.Has('p', 0));
	EXPECT_TRUE(shortcuts.Has('o', B_SHIFT_KEY));
	EXPECT_FALSE(shortcuts.Has('o', 0));
	shortcuts.Remove('O', B_SHIFT_KEY);
	EXPECT_FALSE(shortcuts.Has('o', B_SHIFT_KEY));
	EXPECT_EQ(shortcuts.Find("o", kCommand | B_SHIFT_KEY), nullptr);
}

}
