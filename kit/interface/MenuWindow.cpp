#include "MenuWindow.h"

#include <Menu.h>
#include <Message.h>

#include "MenuPrivate.h"
#include "MenuScrollArrow.h"
#include "MenuTracker.h"

using namespace menu_private;

MenuWindow::MenuWindow(BMenu* menu, uint32 kind)
	:
	BWindow(BRect(0, 0, 10, 10), menu->Name(), B_NO_BORDER_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE
			| B_WILL_ACCEPT_FIRST_CLICK | B_AVOID_FOCUS),
	fMenu(menu),
	fClip(NULL)
{
	_SetPopUpKind(kind);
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
		// Cleared so that the destructor does not take the menu out a second time.
		fMenu = NULL;
	}
	BWindow::Quit();
}


// Presses and releases outside the window (on another menu, the menu bar or elsewhere) come here
// while the menu holds the pointer; the tracking sorts them out by their screen point.
void
MenuWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
			if (Bounds().Contains(message->GetPoint("where", B_ORIGIN)))
				break;
			MenuTracker::PostMouse(message->what == B_MOUSE_DOWN,
				message->GetPoint("screen_where", B_ORIGIN),
				message->GetInt64("when", system_time()));
			return;
		case B_MOUSE_WHEEL_CHANGED:
			MenuTracker::PostWheel(message->GetFloat("be:wheel_delta_y", 0));
			return;
		default:
			break;
	}
	BWindow::DispatchMessage(message, target);
}


void
MenuWindow::MessageReceived(BMessage* message)
{
	// Without a clip view the menu does not scroll, so the message goes on to BWindow.
	if (message->what == kMsgScrollMenu && fClip != NULL && fMenu != NULL) {
		// An offset of 30 puts the menu's top at -30 in the clip view, hiding its first 30 rows.
		fMenu->MoveTo(0, -message->GetFloat("offset", 0));
		return;
	}
	BWindow::MessageReceived(message);
}


void
MenuWindow::MakeScrollable(float height)
{
	float width = fMenu->Bounds().Width();
	ResizeTo(width, height);
	// A view has one parent at a time, so the menu must leave the window before the clip view can
	// take it.
	fMenu->RemoveSelf();
	fClip = new BView(BRect(0, kScrollArrowHeight, width, height - kScrollArrowHeight), "menu clip",
		B_FOLLOW_ALL_SIDES, 0);
	fClip->SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	AddChild(fClip);
	fClip->AddChild(fMenu);
	fMenu->MoveTo(0, 0);
	AddChild(new MenuScrollArrow(BRect(0, 0, width, kScrollArrowHeight - 1), true));
	AddChild(new MenuScrollArrow(BRect(0, height - kScrollArrowHeight + 1, width, height), false));
}
