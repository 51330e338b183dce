/*
 * Fills a fixed-size window with sample controls and turns their messages into text in one string
 * view. The button and the menu item send the same kAsk message, which opens an InputWindow; its
 * answer arrives later as kInputWindowReply. The command field reports through kCommand, and its
 * text is then read from the field itself.
 */
#include "YlibDemoWindow.h"

#include <Application.h>
#include <Button.h>
#include <InputWindow.h>
#include <MenuItem.h>
#include <Message.h>
#include <String.h>
#include <YCheckBox.h>
#include <YMenu.h>
#include <YMenuBar.h>
#include <YStringView.h>
#include <YTextControl.h>

namespace {

const uint32 kAsk = 'ask ';
const uint32 kCommand = 'cmnd';
const char* const kHistory[] = {"make install", "make clean", "ls -l", "cd ~/projects"};

}


YlibDemoWindow::YlibDemoWindow()
	:
	BWindow(BRect(120, 120, 479, 269), "ylib demo", B_TITLED_WINDOW, B_NOT_RESIZABLE),
	fCommand(NULL),
	fReply(NULL)
{
	BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	YMenuBar* bar = new YMenuBar(BRect(0, 0, Bounds().right, 18), "menubar",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false);
	YMenu* menu = new YMenu("App", bar, B_ITEMS_IN_COLUMN);
	menu->AddItem(new BMenuItem("Ask...", new BMessage(kAsk)));
	menu->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	bar->AddItem(menu);
	background->AddChild(bar);

	fCommand = new YTextControl(BRect(10, 30, 349, 50), "CommandInput", NULL, NULL,
		new BMessage(kCommand), B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
		true, true);
	for (const char* entry : kHistory)
		fCommand->AddAutoText(new BString(entry));
	background->AddChild(fCommand);

	background->AddChild(new YCheckBox(BRect(10, 64, 200, 82), "stayontop", "Stay on top", NULL,
		B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE));
	fReply = new YStringView(BRect(10, 92, 349, 110), "reply", "Type, complete, press Enter",
		B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW);
	background->AddChild(fReply);
	background->AddChild(new BButton(BRect(10, 118, 120, 140), "ask", "Ask...",
		new BMessage(kAsk)));
	// The field is attached by now, since the background was added to the window first; MakeFocus
	// does nothing for a view without a window.
	fCommand->MakeFocus(true);
}


void
YlibDemoWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kAsk:
			// The pointer is not kept, because the answer comes back as a message to this window.
			new InputWindow(this, "Your name", B_TITLED_WINDOW, B_NOT_RESIZABLE,
				B_CURRENT_WORKSPACE);
			break;
		case kInputWindowReply:
			// A reply without "value" yields an empty string, so the view then shows just
			// "Replied: ".
			fReply->SetText(BString("Replied: ").Append(message->GetString("value", "")).String());
			break;
		case kCommand:
			fReply->SetText(BString("Entered: ").Append(fCommand->Text()).String());
			break;
		default:
			BWindow::MessageReceived(message);
	}
}


bool
YlibDemoWindow::QuitRequested()
{
	// Closing this window ends the whole application; returning true lets the window delete
	// itself.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
