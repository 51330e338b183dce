// Runs on the view's window thread, with the window locked.
#ifndef YLIB_HOVER_COLORS_H
#define YLIB_HOVER_COLORS_H

#include <View.h>

// Sets the view's high colour for the pointer's transit: hover blue on entering, black on
// leaving. True when the colour changed, so that the caller draws the view at once.
bool ShowHover(BView* view, uint32 transit);

#endif
