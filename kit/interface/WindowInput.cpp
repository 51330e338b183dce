#include "WindowInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include <Button.h>
#include <EditingKeys.h>
#include <Message.h>
#include <Messenger.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>


WindowInput::WindowInput(BWindow* window, BView* topView)
	:
	fWindow(window),
	fTopView(topView),
	fFocus(NULL),
	fLastMouseView(NULL),
	fMouseHolder(NULL),
	fHolderInside(false),
	fSwallowingClick(false),
	fDefaultButton(NULL),
	fKeyMenuBar(NULL)
{
}


// #pragma mark - keys


void
WindowInput::KeyDown(BMessage* message)
{
	const char* bytes = message->GetString("bytes", "");
	uint32 modifiers = (uint32)message->GetInt32("modifiers", 0);
	if (SendShortcut(bytes, modifiers) || SendEditingCommand(message))
		return;
	int32 length = (int32)std::char_traits<char>::length(bytes);
	// Enter anywhere in the window presses its default button, before the focus view sees it.
	if (length == 1 && bytes[0] == B_ENTER && fDefaultButton != NULL
		&& fDefaultButton->IsEnabled()) {
		fDefaultButton->KeyDown(bytes, length);
		return;
	}
	if (fFocus != NULL)
		fFocus->KeyDown(bytes, length);
	else
		KeyNotTaken(bytes, length);
}


void
WindowInput::KeyUp(BMessage* message)
{
	const char* bytes = message->GetString("bytes", "");
	if (fFocus != NULL)
		fFocus->KeyUp(bytes, (int32)std::char_traits<char>::length(bytes));
}


bool
WindowInput::SendShortcut(const char* bytes, uint32 modifiers)
{
	const WindowShortcuts::Shortcut* shortcut = fShortcuts.Find(bytes, modifiers);
	if (shortcut == NULL)
		return false;
	BMessenger target(shortcut->target != NULL ? shortcut->target : fWindow);
	target.SendMessage(shortcut->message);
	return true;
}


bool
WindowInput::SendEditingCommand(BMessage* keyDown)
{
	if (fFocus == NULL)
		return false;
	const uint32 what = EditingKeys::CommandFor(keyDown->GetString("bytes", ""),
		keyDown->GetInt32("raw_char", 0), (uint32)keyDown->GetInt32("modifiers", 0),
		dynamic_cast<BTextView*>(fFocus) != NULL);
	if (what == 0)
		return false;
	BMessage command(what);
	fFocus->MessageReceived(&command);
	return true;
}


void
WindowInput::KeyNotTaken(const char* bytes, int32 numBytes)
{
	BMessage* current = fWindow->CurrentMessage();
	uint32 held = current != NULL ? (uint32)current->GetInt32("modifiers", 0) : 0;
	if (numBytes == 1 && bytes[0] == B_TAB && (held & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
		NavigateFocus((held & B_SHIFT_KEY) != 0);
		return;
	}
	if (numBytes == 1 && bytes[0] == B_ENTER && fDefaultButton != NULL
		&& fDefaultButton->IsEnabled() && fDefaultButton != fFocus)
		fDefaultButton->KeyDown(bytes, numBytes);
}


// #pragma mark - focus


void
WindowInput::NavigateFocus(bool backwards)
{
	std::vector<BView*> navigable;
	fTopView->CollectNavigable(&navigable);
	if (navigable.empty())
		return;
	auto at = std::find(navigable.begin(), navigable.end(), fFocus);
	int32 count = (int32)navigable.size();
	int32 index = at == navigable.end() ? (backwards ? count - 1 : 0)
		: (int32)(at - navigable.begin()) + (backwards ? -1 : 1);
	navigable[(index + count) % count]->MakeFocus(true);
}


void
WindowInput::SetFocus(BView* view, bool notifyOld)
{
	if (fFocus == view)
		return;
	// The old view hears of its loss while no view holds the focus, so that what it does about it
	// (unfocusing a child, invoking its control) cannot take the focus back from the new one.
	BView* old = fFocus;
	fFocus = NULL;
	if (old != NULL && notifyOld)
		old->MakeFocus(false);
	fFocus = view;
	fWindow->SetPreferredHandler(view);
}


void
WindowInput::SetDefaultButton(BButton* button)
{
	if (fDefaultButton == button)
		return;
	BButton* old = fDefaultButton;
	fDefaultButton = button;
	if (old != NULL)
		old->MakeDefault(false);
	if (button != NULL)
		button->MakeDefault(true);
}


void
WindowInput::Forget(BView* view)
{
	if (view == fFocus)
		SetFocus(NULL);
	if (view == fLastMouseView)
		fLastMouseView = NULL;
	if (view == fMouseHolder)
		fMouseHolder = NULL;
	if (view == static_cast<BView*>(fDefaultButton))
		fDefaultButton = NULL;
}


// #pragma mark - mouse


BView*
WindowInput::LastMouseMovedView() const
{
	return fLastMouseView != fTopView ? fLastMouseView : NULL;
}


void
WindowInput::SetMouseHolder(BView* view)
{
	fMouseHolder = view;
	fHolderInside = view->VisibleRegionInWindow().Contains(fLastPointer);
}


BView*
WindowInput::ViewUnder(BPoint where) const
{
	BView* view = fWindow->FindView(where);
	return view != NULL ? view : fTopView;
}


void
WindowInput::MouseDown(BMessage* message)
{
	BPoint where = message->GetPoint("where", B_ORIGIN);
	fLastPointer = where;
	// The press that activates the window only activates it; what it would start (a drag, a
	// button's click) is left to a press the user gives the window knowingly.
	if (message->GetBool("be:activating", false)
		&& (fWindow->Flags() & B_WILL_ACCEPT_FIRST_CLICK) == 0) {
		fSwallowingClick = true;
		return;
	}
	BView* view = ViewUnder(where);
	view->MouseDown(view->ConvertFromWindow(where));
}


void
WindowInput::MouseUp(BMessage* message)
{
	BPoint where = message->GetPoint("where", B_ORIGIN);
	fLastPointer = where;
	if (fSwallowingClick) {
		fSwallowingClick = message->GetInt32("buttons", 0) != 0;
		return;
	}
	BView* view = fMouseHolder != NULL ? fMouseHolder : ViewUnder(where);
	view->MouseUp(view->ConvertFromWindow(where));
	if (fMouseHolder != NULL && message->GetInt32("buttons", 0) == 0) {
		BView* holder = fMouseHolder;
		fMouseHolder = NULL;
		if (fHolderInside)
			fLastMouseView = holder;
		else if (fLastMouseView == holder)
			fLastMouseView = NULL;
	}
}


void
WindowInput::MouseMoved(BMessage* message)
{
	BPoint where = message->GetPoint("where", B_ORIGIN);
	fLastPointer = where;
	uint32 buttons = (uint32)message->GetInt32("buttons", 0);
	if (fSwallowingClick && buttons != 0)
		return;
	fSwallowingClick = false;
	bool leftWindow = message->GetInt32("be:transit", 0) == 2;
	if (fMouseHolder != NULL) {
		bool inside = !leftWindow && fMouseHolder->VisibleRegionInWindow().Contains(where);
		uint32 transit = inside ? (fHolderInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
			: (fHolderInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
		fHolderInside = inside;
		SendMouseMoved(fMouseHolder, where, transit);
		return;
	}
	BView* under = leftWindow ? NULL : ViewUnder(where);
	if (under == fLastMouseView) {
		if (under != NULL)
			SendMouseMoved(under, where, B_INSIDE_VIEW);
		return;
	}
	if (BView* last = fLastMouseView) {
		fLastMouseView = NULL;
		SendMouseMoved(last, where, B_EXITED_VIEW);
	}
	// A hook may have removed the view meanwhile; look again.
	under = leftWindow ? NULL : ViewUnder(where);
	if (under != NULL) {
		fLastMouseView = under;
		SendMouseMoved(under, where, B_ENTERED_VIEW);
	}
}


void
WindowInput::SendMouseMoved(BView* view, BPoint windowWhere, uint32 transit)
{
	view->MouseMoved(view->ConvertFromWindow(windowWhere), transit, NULL);
}


// The wheel turns what lies under the pointer, else what has the keyboard.
void
WindowInput::WheelTurned(BMessage* message)
{
	BView* view = fWindow->FindView(message->GetPoint("where", fLastPointer));
	if (view == NULL)
		view = fFocus;
	if (view != NULL)
		view->MessageReceived(message);
}


void
WindowInput::Dropped(BMessage* message)
{
	BPoint screenWhere = message->GetPoint("_drop_point_", B_ORIGIN);
	message->SetDropped(screenWhere, message->GetPoint("_drop_offset_", B_ORIGIN));
	BView* view = fWindow->FindView(fWindow->ConvertFromScreen(screenWhere));
	if (view != NULL)
		view->MessageReceived(message);
	else
		fWindow->MessageReceived(message);
}
