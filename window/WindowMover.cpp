/*
 * Puts the window's left top at the pointer's screen position minus the grab point's offset in the
 * window: pointer (500, 300) and offset (40, 10) give (460, 290).
 */
#include "WindowMover.h"

#include <Message.h>
#include <View.h>
#include <Window.h>


void
WindowMover::Follow(BView* view, BPoint where, BPoint grabPoint)
{
	BWindow* window = view->Window();
	BMessage* event = window->CurrentMessage();
	BPoint pointer;
	if (event == NULL || event->FindPoint("screen_where", &pointer) != B_OK)
		pointer = view->ConvertToScreen(where);
	BPoint grabbed = view->ConvertToWindow(grabPoint);
	window->MoveTo(pointer.x - grabbed.x, pointer.y - grabbed.y);
}
