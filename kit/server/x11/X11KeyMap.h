// Pure translation tables; safe from any thread.
#ifndef KIT_X11_KEY_MAP_H
#define KIT_X11_KEY_MAP_H

#include <KeyCodes.h>

#include <X11/Xlib.h>

#include <string>

// Turns X key events into the kit's key bytes, key codes and modifier bits. Key codes follow the
// platform's physical keyboard numbering (Escape 0x01, F1 0x02, ...), taken from the X key code of
// the evdev layout that Xorg, Xvfb and XWayland share.
class X11KeyMap {
public:
	struct Key {
		std::string bytes;	// UTF-8 text, or the one key byte of a special key; empty: no text
		int32 code;			// platform key code, 0 when the key has none
		int32 rawChar;		// the byte without modifiers
	};

	// keysym and text as XLookupString/Xutf8LookupString gave them; unshifted is the keysym of
	// level 0 of the key.
	static Key Translate(KeySym keysym, const std::string& text, KeySym unshifted,
		unsigned int keycode);
	// The byte of a key that gives no printable text (B_ENTER, arrows, B_FUNCTION_KEY...); 0
	// otherwise.
	static uint8 SpecialByte(KeySym keysym);
	static int32 KeyCode(unsigned int keycode);
	// UTF-8 text of a keysym when no input method is at hand (Latin-1 and Unicode keysyms).
	static std::string TextOf(KeySym keysym);

	// The modifier bit a modifier key sets (side and generic bit), 0 for other keys. AltGr
	// (ISO_Level3_Shift) is left out: it types characters, and as Command it would turn "@" into a
	// shortcut.
	static uint32 ModifierOf(KeySym keysym);
	// Lock bits from an X state mask (Caps Lock, Num Lock on Mod2).
	static uint32 LockBits(unsigned int state);
};

#endif
