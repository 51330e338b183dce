// Runs on the thread of the dragged view's window, with that window locked.
#ifndef TAMBLET_WINDOW_MOVER_H
#define TAMBLET_WINDOW_MOVER_H

#include <Point.h>

class BView;

// Moves a view's window so that the point grabbed in the view stays under the pointer.
class WindowMover {
public:
	// The pointer is taken in screen coordinates from the event being handled: pointer events
	// queued before the window's last move still carry view coordinates of its old place.
	static void Follow(BView* view, BPoint where, BPoint grabPoint);
};

#endif
