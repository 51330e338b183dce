// Pure arithmetic; safe from any thread.
#ifndef KIT_X11_GEOMETRY_H
#define KIT_X11_GEOMETRY_H

#include "X11Window.h"

#include <Point.h>
#include <Rect.h>

// The display's pixels and the kit's points: a point covers scale x scale pixels. Areas are the
// X server's (left, top, width, height); rectangles the kit's (inclusive edges).
class X11Geometry {
public:
	static int PointOf(int pixels, int scale);
	static BPoint PointsOf(int x, int y, int scale);
	static X11Window::Area PointsOf(const X11Window::Area& pixels, int scale);
	static BRect PointsOf(const BRect& pixels, int scale);
	static X11Window::Area PixelsOf(const X11Window::Area& points, int scale);

	static X11Window::Area AreaOf(const BRect& rect);
	static BRect RectOf(const X11Window::Area& area);
};

#endif
