#include "X11KeyMap.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

#include "Utf8.h"

namespace {

struct SpecialKey {
	KeySym keysym;
	uint8 byte;
};

constexpr SpecialKey kSpecialKeys[] = {
	{XK_Return, B_ENTER}, {XK_KP_Enter, B_ENTER}, {XK_Tab, B_TAB}, {XK_ISO_Left_Tab, B_TAB},
	{XK_BackSpace, B_BACKSPACE}, {XK_Delete, B_DELETE},
	{XK_KP_Delete, B_DELETE}, {XK_Escape, B_ESCAPE},
	{XK_Left, B_LEFT_ARROW}, {XK_KP_Left, B_LEFT_ARROW},
	{XK_Right, B_RIGHT_ARROW}, {XK_KP_Right, B_RIGHT_ARROW},
	{XK_Up, B_UP_ARROW}, {XK_KP_Up, B_UP_ARROW},
	{XK_Down, B_DOWN_ARROW}, {XK_KP_Down, B_DOWN_ARROW},
	{XK_Home, B_HOME}, {XK_KP_Home, B_HOME}, {XK_End, B_END}, {XK_KP_End, B_END},
	{XK_Page_Up, B_PAGE_UP}, {XK_KP_Page_Up, B_PAGE_UP}, {XK_Page_Down, B_PAGE_DOWN},
	{XK_KP_Page_Down, B_PAGE_DOWN}, {XK_Insert, B_INSERT}, {XK_KP_Insert, B_INSERT},
	{XK_Print, B_FUNCTION_KEY}, {XK_Scroll_Lock, B_FUNCTION_KEY}, {XK_Pause, B_FUNCTION_KEY},
};

// X key code (evdev) to the platform's key code.
constexpr std::pair<unsigned int, int32> kKeyCodes[] = {
	{9, 0x01}, {67, 0x02}, {68, 0x03}, {69, 0x04}, {70, 0x05}, {71, 0x06}, {72, 0x07}, {73, 0x08},
	{74, 0x09}, {75, 0x0a}, {76, 0x0b}, {95, 0x0c}, {96, 0x0d}, {107, 0x0e}, {78, 0x0f},
	{127, 0x10}, {49, 0x11}, {10, 0x12}, {11, 0x13}, {12, 0x14}, {13, 0x15}, {14, 0x16}, {15, 0x17},
	{16, 0x18}, {17, 0x19}, {18, 0x1a}, {19, 0x1b}, {20, 0x1c}, {21, 0x1d}, {22, 0x1e}, {118, 0x1f},
	{110, 0x20}, {112, 0x21}, {77, 0x22}, {106, 0x23}, {63, 0x24}, {82, 0x25}, {23, 0x26},
	{24, 0x27}, {25, 0x28}, {26, 0x29}, {27, 0x2a}, {28, 0x2b}, {29, 0x2c}, {30, 0x2d}, {31, 0x2e},
	{32, 0x2f}, {33, 0x30}, {34, 0x31}, {35, 0x32}, {51, 0x33}, {119, 0x34}, {115, 0x35},
	{117, 0x36}, {79, 0x37}, {80, 0x38}, {81, 0x39}, {86, 0x3a}, {66, 0x3b}, {38, 0x3c}, {39, 0x3d},
	{40, 0x3e}, {41, 0x3f}, {42, 0x40}, {43, 0x41}, {44, 0x42}, {45, 0x43}, {46, 0x44}, {47, 0x45},
	{48, 0x46}, {36, 0x47}, {83, 0x48}, {84, 0x49}, {85, 0x4a}, {50, 0x4b}, {52, 0x4c}, {53, 0x4d},
	{54, 0x4e}, {55, 0x4f}, {56, 0x50}, {57, 0x51}, {58, 0x52}, {59, 0x53}, {60, 0x54}, {61, 0x55},
	{62, 0x56}, {111, 0x57}, {87, 0x58}, {88, 0x59}, {89, 0x5a}, {104, 0x5b}, {37, 0x5c},
	{64, 0x5d}, {65, 0x5e}, {108, 0x5f}, {105, 0x60}, {113, 0x61}, {116, 0x62}, {114, 0x63},
	{90, 0x64}, {91, 0x65}, {133, 0x66}, {134, 0x67}, {135, 0x68},
};

struct ModifierKey {
	KeySym keysym;
	uint32 bits;
};

constexpr ModifierKey kModifierKeys[] = {
	{XK_Shift_L, B_SHIFT_KEY | B_LEFT_SHIFT_KEY}, {XK_Shift_R, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
	{XK_Control_L, B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
	{XK_Control_R, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
	{XK_Alt_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY}, {XK_Alt_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
	{XK_Meta_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	{XK_Meta_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
	{XK_Super_L, B_OPTION_KEY | B_LEFT_OPTION_KEY}, {XK_Super_R, B_OPTION_KEY | B_RIGHT_OPTION_KEY},
	{XK_Menu, B_MENU_KEY},
};

}

uint8 X11KeyMap::SpecialByte(KeySym keysym)
{
	if (keysym >= XK_F1 && keysym <= XK_F12)
		return B_FUNCTION_KEY;
	for (const SpecialKey& key : kSpecialKeys) {
		if (key.keysym == keysym)
			return key.byte;
	}
	return 0;
}

// Searches by X key code, so the result does not depend on the keyboard layout: 9 gives 0x01
// whatever keysym the key carries. Unlisted codes give 0.
int32 X11KeyMap::KeyCode(unsigned int keycode)
{
	for (const auto& [x, code] : kKeyCodes) {
		if (x == keycode)
			return code;
	}
	return 0;
}

std::string X11KeyMap::TextOf(KeySym keysym)
{
	std::string text;
	// Latin-1 keysyms equal their code points; the control ranges around them are left out.
	// Unicode keysyms carry an offset of 0x1000000, so 0x10020ac becomes U+20AC. Any other keysym
	// yields empty text.
	if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
		Utf8::Append(&text, static_cast<uint32>(keysym));
	else if (keysym >= 0x1000100 && keysym <= 0x110ffff)
		Utf8::Append(&text, static_cast<uint32>(keysym - 0x1000000));
	return text;
}

X11KeyMap::Key X11KeyMap::Translate(KeySym keysym, const std::string& text, KeySym unshifted,
	unsigned int keycode)
{
	Key key{text, KeyCode(keycode), 0};
	// A special key overrides whatever text the input method supplied.
	if (uint8 special = SpecialByte(keysym)) {
		key.bytes.assign(1, static_cast<char>(special));
		key.rawChar = special;
		// All function keys share one byte, so the code has to tell them apart: XK_F5 gives
		// B_F1_KEY + 4, replacing the table's value. Print, Scroll Lock and Pause keep the code
		// from the table.
		if (keysym >= XK_F1 && keysym <= XK_F12)
			key.code = B_F1_KEY + static_cast<int32>(keysym - XK_F1);
		return key;
	}
	// The input method's text wins (it composes, and Control+A gives 0x01); without one, the
	// keysym's.
	if (key.bytes.empty())
		key.bytes = TextOf(keysym);
	// rawChar comes from the unshifted keysym: Shift+A has bytes "A" but rawChar 'a'. A key whose
	// level 0 is XK_KP_Home gives B_HOME even when it typed a digit. Unshifted keysyms outside
	// printable ASCII, such as an accented letter, leave 0.
	uint8 raw = SpecialByte(unshifted);
	if (raw == 0 && unshifted >= 0x20 && unshifted <= 0x7e)
		raw = static_cast<uint8>(unshifted);
	key.rawChar = raw;
	return key;
}

uint32 X11KeyMap::ModifierOf(KeySym keysym)
{
	for (const ModifierKey& key : kModifierKeys) {
		if (key.keysym == keysym)
			return key.bits;
	}
	return 0;
}

// Tests the two lock masks independently, so both bits can be set; the rest of the state is
// ignored.
uint32 X11KeyMap::LockBits(unsigned int state)
{
	uint32 bits = 0;
	if (state & LockMask)
		bits |= B_CAPS_LOCK;
	if (state & Mod2Mask)
		bits |= B_NUM_LOCK;
	return bits;
}
