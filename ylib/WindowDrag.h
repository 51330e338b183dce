// Runs on the thread of the dragged view's window, with that window locked.
#ifndef YLIB_WINDOW_DRAG_H
#define YLIB_WINDOW_DRAG_H

#include <Point.h>

class BView;

// Moves a view's window while the button pressed on the view is held, so that the point grabbed
// in the view stays under the pointer. The view hands it its presses, moves and releases.
class WindowDrag {
public:
	WindowDrag();

	// From MouseDown: takes every pointer event for the view until the button comes up.
	void Grab(BView* view, BPoint where);
	// The same, but a press on an inactive window only activates it.
	void GrabOrActivate(BView* view, BPoint where);
	// From MouseUp.
	void Release();
	// From MouseMoved: moves the window while a drag is under way. False when none is, and the
	// move is the view's to handle.
	bool Follow(BView* view, BPoint where) const;

private:
	bool fDragging;
	BPoint fGrabPoint;
};

#endif
