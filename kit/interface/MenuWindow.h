// The borderless window an open menu shows in. Runs on its own thread, as every window; the
// menu kit's tracking locks it only to open and close it.
#ifndef KIT_MENU_WINDOW_H
#define KIT_MENU_WINDOW_H

#include <Window.h>

class BMenu;

// A pop-up of the display: it never takes the focus, and while a menu is open the first menu
// window gets every press, release and wheel turn of the display, which it hands to the tracking.
class MenuWindow : public BWindow {
public:
	// kind: kServerDropDownMenu for a menu bar's menu, kServerPopUpMenu for the others.
	MenuWindow(BMenu* menu, uint32 kind);
	~MenuWindow() override;

	// Takes the menu out first: it belongs to its super item, not to the window.
	void Quit() override;
	void DispatchMessage(BMessage* message, BHandler* target) override;
	void MessageReceived(BMessage* message) override;

	// Before the window shows: the menu is taller than the window's height and scrolls between
	// an arrow strip at either end. The menu's top then lies kScrollArrowHeight below the
	// window's top, less the offset that kMsgScrollMenu sets.
	void MakeScrollable(float height);

private:
	BMenu* fMenu;
	BView* fClip;
};

#endif
