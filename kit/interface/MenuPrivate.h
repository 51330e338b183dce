// The menu kit's shared measures and private message codes. Header only; constants.
#ifndef KIT_MENU_PRIVATE_H
#define KIT_MENU_PRIVATE_H

#include <SupportDefs.h>

namespace menu_private {

// Column items: room for the mark at the left, the gap before the shortcut, the submenu arrow.
inline constexpr float kMarkSpace = 20;
inline constexpr float kShortcutGap = 24;
inline constexpr float kArrowSpace = 16;
inline constexpr float kRightPadding = 10;
inline constexpr float kItemPadding = 4;
inline constexpr float kMinimumWidth = 40;
// Row items: room at either side of the label.
inline constexpr float kRowPadding = 8;
inline constexpr float kSeparatorHeight = 8;
// A menu taller than the screen scrolls under arrows of this height at its ends.
inline constexpr float kScrollArrowHeight = 14;
// The release of the press that opens a menu this soon after it (microseconds) is a click, which
// leaves the menu open, wherever the pointer went meanwhile.
inline constexpr bigtime_t kOpeningClickTime = 250000;

enum : uint32 {
	// To a menu view: "index" int32, the item to highlight (-1: none).
	kMsgSelectItem = '_MSI',
	// To a menu bar: "item" pointer, the item chosen while its menus were open.
	kMsgItemChosen = '_MIC',
	// To a menu bar from its window's shortcuts: "key" int32, "modifiers" int32.
	kMsgShortcut = '_MSC',
	// To a menu window: "offset" float, how far its menu is scrolled up.
	kMsgScrollMenu = '_MSM'
};

// The modifiers that tell shortcuts apart.
inline constexpr uint32 kShortcutModifierMask = 0x00000001 | 0x00000002 | 0x00000004 | 0x00000040;

}

#endif
