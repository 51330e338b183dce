// The borderless window an open menu shows in. Runs on its own thread, as every window; the
// menu kit's tracking locks it only to open and close it.
#ifndef KIT_MENU_WINDOW_H
#define KIT_MENU_WINDOW_H

#include <Window.h>

class BMenu;

class MenuWindow : public BWindow {
public:
	// The first menu of a session takes the keyboard; the menus opened from it avoid the focus.
	MenuWindow(BMenu* menu, int32 session, bool avoidsFocus);
	~MenuWindow() override;

	// Takes the menu out first: it belongs to its super item, not to the window.
	void Quit() override;
	void WindowActivated(bool active) override;

private:
	BMenu* fMenu;
	int32 fSession;
};

#endif
