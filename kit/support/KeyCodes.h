// Modifier bits, key bytes, key codes and mouse buttons shared by the display server and the
// interface kit. Header only; constants, safe from any thread.
#ifndef KIT_KEY_CODES_H
#define KIT_KEY_CODES_H

#include <SupportDefs.h>

// Modifier bits. The generic bit of a key is set whenever either side is down.
enum : uint32 {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000
};

// The byte a key produces ("bytes" of B_KEY_DOWN) when it is not a printable character.
enum : uint8 {
	B_HOME = 1,
	B_END = 4,
	B_INSERT = 5,
	B_BACKSPACE = 8,
	B_TAB = 9,
	B_ENTER = 10,
	B_RETURN = 10,
	B_PAGE_UP = 11,
	B_PAGE_DOWN = 12,
	B_FUNCTION_KEY = 16,
	B_ESCAPE = 27,
	B_LEFT_ARROW = 28,
	B_RIGHT_ARROW = 29,
	B_UP_ARROW = 30,
	B_DOWN_ARROW = 31,
	B_SPACE = 32,
	B_DELETE = 127
};

// Key codes ("key" of B_KEY_DOWN) of the keys that produce B_FUNCTION_KEY.
enum : int32 {
	B_ESCAPE_KEY = 0x01,
	B_F1_KEY = 0x02,
	B_F2_KEY = 0x03,
	B_F3_KEY = 0x04,
	B_F4_KEY = 0x05,
	B_F5_KEY = 0x06,
	B_F6_KEY = 0x07,
	B_F7_KEY = 0x08,
	B_F8_KEY = 0x09,
	B_F9_KEY = 0x0a,
	B_F10_KEY = 0x0b,
	B_F11_KEY = 0x0c,
	B_F12_KEY = 0x0d,
	B_PRINT_KEY = 0x0e,
	B_SCROLL_KEY = 0x0f,
	B_PAUSE_KEY = 0x10
};

// Bits of "buttons" in mouse events.
enum : int32 {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04
};

#endif
