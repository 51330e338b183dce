#include "MenuWindow.h"

#include <Menu.h>

#include "MenuTracker.h"

MenuWindow::MenuWindow(BMenu* menu, int32 session, bool avoidsFocus)
	:
	BWindow(BRect(0, 0, 10, 10), menu->Name(), B_NO_BORDER_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE
			| B_WILL_ACCEPT_FIRST_CLICK | (avoidsFocus ? (uint32)B_AVOID_FOCUS : 0u)),
	fMenu(menu),
	fSession(session)
{
}


MenuWindow::~MenuWindow()
{
	if (fMenu != NULL)
		fMenu->RemoveSelf();
}


void
MenuWindow::Quit()
{
	if (fMenu != NULL) {
		fMenu->RemoveSelf();
		fMenu = NULL;
	}
	BWindow::Quit();
}


void
MenuWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	if (!active)
		MenuTracker::PostFocusLost(fSession);
}
