/*
 * Builds a dialog with a text field and a "set" button, and posts the entered text to a target.
 * The button's message comes back to MessageReceived, which calls DeliverEntry; that sends the
 * reply through PostReply, shows an error for a while if this fails, and ends the window. The
 * target is held as a messenger, which stays invalid when the target is null or belongs to no
 * looper, so that case surfaces as a failed send.
 */
#include "InputWindow.h"

#include <Button.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <Screen.h>
#include <TextControl.h>
#include <View.h>

#include "FontLimit.h"

namespace {

const float kWidth = 300;
const float kHeight = 35;
const rgb_color kBackgroundColor = {240, 205, 0, 255};
const char* const kSendError = "ERROR sending message to handler!";
const bigtime_t kErrorShownFor = 2000000;

}


InputWindow::InputWindow(BHandler* target, const char* title, window_type type, uint32 flags,
	uint32 workspaces)
	:
	BWindow(BRect(100, 100, 100, 100), title, type, flags, workspaces),
	fInputBar(NULL),
	fSetButton(NULL),
	fTarget(target != NULL && target->Looper() != NULL ? BMessenger(target) : BMessenger())
{
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	ResizeTo(kWidth, kHeight);
	// Halves the space left over: a right edge of 1919 and a width of 300 put the left side at
	// 809.5.
	MoveTo((screen.right - kWidth) * 0.5f, (screen.bottom - kHeight) * 0.5f);

	BFont font(be_plain_font);
	LimitFontSize(&font);

	const BRect bounds = Bounds();
	const float w = bounds.Width();
	const float h = bounds.Height();
	BView* background = new BView(bounds, "InputView", B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
	background->SetViewColor(kBackgroundColor);
	AddChild(background);

	// With a width of 300 the field ends at x = 260 and the button spans 270 to 295.
	fInputBar = new BTextControl(BRect(5, 5, w - 40, h - 5), "inputbar", title, NULL, NULL,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fInputBar->SetFont(&font, B_FONT_ALL);
	fInputBar->SetDivider(75);
	background->AddChild(fInputBar);
	fInputBar->MakeFocus(true);

	fSetButton = new BButton(BRect(w - 30, 5, w - 5, h - 10), "setbut", "set",
		new BMessage(kInputWindowSet), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fSetButton->SetFont(&font, B_FONT_ALL);
	fSetButton->MakeDefault(true);
	background->AddChild(fSetButton);

	// Starts the window's thread, so it comes last, when the children and both pointers are in
	// place.
	Show();
}


InputWindow::~InputWindow()
{
}


void
InputWindow::MessageReceived(BMessage* message)
{
	if (message->what == kInputWindowSet) {
		DeliverEntry();
		return;
	}
	BWindow::MessageReceived(message);
}


bool
InputWindow::QuitRequested()
{
	return true;
}


// The window closes after every confirmation, delivered or not.
void
InputWindow::DeliverEntry()
{
	const BString text(fInputBar->Text());
	if (PostReply(text.String()) != B_OK) {
		fInputBar->SetText(kSendError);
		// The window's thread sleeps next: show the error before it does.
		UpdateIfNeeded();
		Flush();
		// Blocks the window's thread: for these two seconds it handles no events.
		snooze(kErrorShownFor);
	}
	// Quit needs the window locked. Called on the window's own thread it deletes the window and
	// does not return, so no code may follow it.
	Lock();
	Quit();
}


status_t
InputWindow::PostReply(const char* text)
{
	if (!fTarget.IsValid())
		return B_BAD_HANDLER;
	BMessage reply(kInputWindowReply);
	reply.AddString("value", text);
	// B_OK means that the message was handed over, not that the target has handled it.
	return fTarget.SendMessage(&reply);
}
