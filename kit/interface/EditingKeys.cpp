/*
 * Maps a key press with its modifiers to an editing command code, keeping no state. CommandFor()
 * first reduces the key to a lower-case letter through LetterOf(), then picks the command by the
 * exact set of held modifiers.
 */
#include "EditingKeys.h"

#include <cctype>

#include <AppDefs.h>
#include <InterfaceDefs.h>

namespace {

const uint32 kHeldModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

}


uint32
EditingKeys::CommandFor(const char* bytes, int32 rawChar, uint32 modifiers, bool textView)
{
	// Only single-byte keys can match; a longer UTF-8 character is none of the shortcuts.
	if (bytes == NULL || bytes[0] == '\0' || bytes[1] != '\0')
		return 0;
	// Locks and other modifier bits are dropped, so Caps Lock does not spoil the exact comparisons
	// below.
	const uint32 held = modifiers & kHeldModifiers;
	const char letter = LetterOf(bytes, rawChar);
	if (held == B_COMMAND_KEY) {
		switch (letter) {
			case 'x': return B_CUT;
			case 'c': return B_COPY;
			case 'v': return B_PASTE;
			case 'a': return B_SELECT_ALL;
			case 'z': return textView ? B_UNDO : 0;
			default: return 0;
		}
	}
	if (!textView)
		return 0;
	if (held == (B_CONTROL_KEY | B_SHIFT_KEY))
		return letter == 'z' ? B_REDO : 0;
	if (held != B_CONTROL_KEY)
		return 0;
	switch (letter) {
		case 'x': return B_CUT;
		case 'c': return B_COPY;
		case 'v': return B_PASTE;
		case 'a': return B_SELECT_ALL;
		case 'z': return B_UNDO;
		default: return 0;
	}
}


char
EditingKeys::LetterOf(const char* bytes, int32 rawChar)
{
	// The range test also keeps isalpha() within the values it is defined for.
	if (rawChar > 0 && rawChar < 0x80 && std::isalpha(rawChar))
		return char(std::tolower(rawChar));
	const uint8 code = uint8(bytes[0]);
	if (code < 0x80 && std::isalpha(code))
		return char(std::tolower(code));
	// Control turns X, C, V and Z into these; Control+A gives 1, which is also B_HOME, and is
	// known only from the raw character.
	switch (code) {
		case 0x03:
		case 0x16:
		case 0x18:
		case 0x1a:
			// Control codes count from 1 for A: 0x18 is 24, and 'a' + 23 is 'x'.
			return char('a' + code - 1);
		default:
			return 0;
	}
}
