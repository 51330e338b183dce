// Call it with the window that holds it locked, as every menu; Go may be called from any thread
// that holds no window lock the chosen item's target needs.
#ifndef KIT_POP_UP_MENU_H
#define KIT_POP_UP_MENU_H

#include <Menu.h>

class BPopUpMenu : public BMenu {
public:
	BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);
	~BPopUpMenu() override;

	// Opens the menu with its left-top corner at the screen point (kept on screen) and tracks it.
	// Synchronous: waits on the calling thread until the menu closes and returns the chosen item
	// (null when none); the item's message is sent only when deliversMessage is true. Called
	// from a window's thread, that window neither draws nor takes messages while it waits.
	// Asynchronous: returns null at once and sends the chosen item's message. Without
	// openAnyway, releasing a button held at the call anywhere but on an item closes the menu.
	BMenuItem* Go(BPoint screenWhere, bool deliversMessage = false, bool openAnyway = false,
		bool async = false);
};

#endif
