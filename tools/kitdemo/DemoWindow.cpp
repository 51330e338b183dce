/*
 * Shows a fixed-size window with a status line, a check box and a button, and reports each use of
 * them in the status line. The constructor builds the views and gives both controls a message;
 * using a control sends it to the window, where MessageReceived chooses the reaction by its code.
 */
#include "DemoWindow.h"

#include <cstdio>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <StringView.h>

namespace {

const uint32 kMsgPressed = 'prss';
const uint32 kMsgChecked = 'chck';

}


DemoWindow::DemoWindow()
	:
	BWindow(BRect(100, 100, 399, 259), "Kit demo", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_QUIT_ON_WINDOW_CLOSE),
	fPresses(0)
{
	BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	BBox* box = new BBox(BRect(8, 6, 291, 151), "box");
	box->SetLabel("Interface kit");
	background->AddChild(box);

	fStatus = new BStringView(BRect(12, 22, 271, 40), "status", "Not pressed yet");
	box->AddChild(fStatus);

	fCheck = new BCheckBox(BRect(12, 50, 200, 68), "check", "Check me",
		new BMessage(kMsgChecked));
	box->AddChild(fCheck);

	BButton* button = new BButton(BRect(12, 100, 111, 128), "button", "Press me",
		new BMessage(kMsgPressed));
	// As the default button it also answers to Enter.
	button->MakeDefault(true);
	box->AddChild(button);
}


void
DemoWindow::MessageReceived(BMessage* message)
{
	char text[64];
	switch (message->what) {
		case kMsgPressed:
			fPresses++;
			// Even the longest int needs less than half of the buffer.
			std::snprintf(text, sizeof(text), "Pressed %d time(s)", (int)fPresses);
			SetTitle(text);
			fStatus->SetText(text);
			break;
		case kMsgChecked:
			fStatus->SetText(fCheck->Value() == B_CONTROL_ON ? "Check box on" : "Check box off");
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}
