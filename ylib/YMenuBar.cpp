/*
 * Makes the bar a drag handle: a press sets a flag and the grab point, moves shift the window
 * while the flag is set, and a release or SetMouseOff clears it.
 */
#include "YMenuBar.h"

#include <Window.h>

#include "FontLimit.h"


YMenuBar::YMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenuBar(frame, name, resizingMode, layout, resizeToFit),
	fDragging(false)
{
	SetBorder(B_BORDER_FRAME);
	BFont font(be_plain_font);
	LimitFontSize(&font);
	SetFont(&font, B_FONT_ALL);
}


YMenuBar::~YMenuBar()
{
}


void
YMenuBar::MouseDown(BPoint where)
{
	// Set before the base class sees the press: that may open a menu, whose SetMouseOff call must
	// come after this to end the drag.
	fDragging = true;
	fGrabPoint = where;
	SetMouseEventMask(B_POINTER_EVENTS,
		B_LOCK_WINDOW_FOCUS | B_SUSPEND_VIEW_FOCUS | B_NO_POINTER_HISTORY);
	BMenuBar::MouseDown(where);
}


void
YMenuBar::MouseUp(BPoint where)
{
	fDragging = false;
	BMenuBar::MouseUp(where);
}


// As the window follows the pointer, the point the bar sees stays near the grab point.
void
YMenuBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fDragging.load()) {
		const BRect frame = Window()->Frame();
		// Shifts by the pointer's distance from the grab point: left 100, pointer x 30 and grab x
		// 20 give 110.
		Window()->MoveTo(frame.left + where.x - fGrabPoint.x, frame.top + where.y - fGrabPoint.y);
		return;
	}
	BView::MouseMoved(where, transit, dragMessage);
}


void
YMenuBar::FrameResized(float newWidth, float newHeight)
{
	BMenuBar::FrameResized(newWidth, newHeight);
	Draw(Bounds());
}


void
YMenuBar::SetMouseOff()
{
	fDragging = false;
}
