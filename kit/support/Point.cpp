/*
 * Clamps points into rectangles, left and top winning over crossed edges, and prints them.
 */
#include <Point.h>

#include <algorithm>
#include <cstdio>

#include <Rect.h>

void
BPoint::ConstrainTo(BRect rect)
{
	x = std::max(std::min(x, rect.right), rect.left);
	y = std::max(std::min(y, rect.bottom), rect.top);
}

void
BPoint::PrintToStream() const
{
	printf("BPoint(x:%.0f, y:%.0f)\n", x, y);
}
