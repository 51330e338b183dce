// Runs on the thread of the window that holds it (its menu bar's, or its own while open), with
// that window locked, as every menu.
#ifndef YLIB_Y_MENU_H
#define YLIB_Y_MENU_H

#include <Menu.h>

// A menu in a font of at most 12 points whose opening ends a window drag begun on its bar.
class YMenu : public BMenu {
public:
	// ownerBar, the YMenuBar the menu belongs to, may be null; it is not owned.
	YMenu(const char* name, BView* ownerBar, menu_layout layout);
	~YMenu() override;

	void AttachedToWindow() override;
	void AllAttached() override;

private:
	BView* fOwnerBar;
};

#endif
