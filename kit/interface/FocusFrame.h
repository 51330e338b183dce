// The sunken two-pixel frame of the text controls and the scroll views: its inner edge takes the
// keyboard navigation colour while the view inside has the focus of an active window. Drawn on the
// view's window thread, with the window locked.
#ifndef KIT_FOCUS_FRAME_H
#define KIT_FOCUS_FRAME_H

#include <Rect.h>

class BView;

class FocusFrame {
public:
	// Draws the frame along the inside of frame, in view's coordinates.
	static void Draw(BView* view, BRect frame, bool focused);
};

#endif
