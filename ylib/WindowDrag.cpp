#include "WindowDrag.h"

#include <Message.h>
#include <View.h>
#include <Window.h>


WindowDrag::WindowDrag()
	:
	fDragging(false)
{
}


void
WindowDrag::Grab(BView* view, BPoint where)
{
	fDragging = true;
	fGrabPoint = where;
	view->SetMouseEventMask(B_POINTER_EVENTS,
		B_LOCK_WINDOW_FOCUS | B_SUSPEND_VIEW_FOCUS | B_NO_POINTER_HISTORY);
}


void
WindowDrag::GrabOrActivate(BView* view, BPoint where)
{
	Grab(view, where);
	BWindow* window = view->Window();
	if (!window->IsActive()) {
		window->Activate(true);
		fDragging = false;
	}
}


void
WindowDrag::Release()
{
	fDragging = false;
}


// The pointer is taken in screen coordinates from the event being handled: pointer events queued
// before the window's last move still carry view coordinates of its old place.
bool
WindowDrag::Follow(BView* view, BPoint where) const
{
	if (!fDragging)
		return false;
	BWindow* window = view->Window();
	BMessage* event = window->CurrentMessage();
	BPoint pointer;
	if (event == NULL || event->FindPoint("screen_where", &pointer) != B_OK)
		pointer = view->ConvertToScreen(where);
	BPoint grabbed = view->ConvertToWindow(fGrabPoint);
	window->MoveTo(pointer.x - grabbed.x, pointer.y - grabbed.y);
	return true;
}
