#include "X11Geometry.h"

#include <algorithm>
#include <cmath>

int X11Geometry::PointOf(int pixels, int scale)
{
	return pixels >= 0 ? pixels / scale : -((-pixels + scale - 1) / scale);
}

BPoint X11Geometry::PointsOf(int x, int y, int scale)
{
	return BPoint(PointOf(x, scale), PointOf(y, scale));
}

X11Window::Area X11Geometry::PointsOf(const X11Window::Area& pixels, int scale)
{
	int left = PointOf(pixels.x, scale);
	int top = PointOf(pixels.y, scale);
	return {left, top, std::max(1, PointOf(pixels.x + pixels.width, scale) - left),
		std::max(1, PointOf(pixels.y + pixels.height, scale) - top)};
}

BRect X11Geometry::PointsOf(const BRect& pixels, int scale)
{
	return BRect(PointOf(static_cast<int>(pixels.left), scale),
		PointOf(static_cast<int>(pixels.top), scale),
		PointOf(static_cast<int>(pixels.right) + 1, scale) - 1,
		PointOf(static_cast<int>(pixels.bottom) + 1, scale) - 1);
}

X11Window::Area X11Geometry::PixelsOf(const X11Window::Area& points, int scale)
{
	return {points.x * scale, points.y * scale, points.width * scale, points.height * scale};
}

X11Window::Area X11Geometry::AreaOf(const BRect& rect)
{
	return {static_cast<int>(std::lround(rect.left)), static_cast<int>(std::lround(rect.top)),
		std::max(1, static_cast<int>(std::lround(rect.right - rect.left)) + 1),
		std::max(1, static_cast<int>(std::lround(rect.bottom - rect.top)) + 1)};
}

BRect X11Geometry::RectOf(const X11Window::Area& area)
{
	return BRect(area.x, area.y, area.x + area.width - 1, area.y + area.height - 1);
}
