/*
 * Moves, resizes, combines and compares rectangles by plain arithmetic on their four edges. The
 * overloads that take a point or return a result end in the float versions, so the edge arithmetic
 * for insets and offsets stands in one place. Nothing here repairs crossed edges: callers learn of
 * them through IsValid().
 */
#include <Rect.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

void
BRect::Set(float newLeft, float newTop, float newRight, float newBottom)
{
	left = newLeft;
	top = newTop;
	right = newRight;
	bottom = newBottom;
}

void
BRect::PrintToStream() const
{
	printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}

void
BRect::InsetBy(BPoint inset)
{
	InsetBy(inset.x, inset.y);
}

void
BRect::InsetBy(float dx, float dy)
{
	// An inset of more than half the size crosses the edges: (0, 0, 9, 9) inset by 5 gives the
	// invalid (5, 5, 4, 4).
	left += dx;
	top += dy;
	right -= dx;
	bottom -= dy;
}

BRect&
BRect::InsetBySelf(BPoint inset)
{
	InsetBy(inset);
	return *this;
}

BRect&
BRect::InsetBySelf(float dx, float dy)
{
	InsetBy(dx, dy);
	return *this;
}

BRect
BRect::InsetByCopy(BPoint inset) const
{
	BRect copy(*this);
	return copy.InsetBySelf(inset);
}

BRect
BRect::InsetByCopy(float dx, float dy) const
{
	BRect copy(*this);
	return copy.InsetBySelf(dx, dy);
}

void
BRect::OffsetBy(BPoint offset)
{
	OffsetBy(offset.x, offset.y);
}

void
BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	top += dy;
	right += dx;
	bottom += dy;
}

BRect&
BRect::OffsetBySelf(BPoint offset)
{
	OffsetBy(offset);
	return *this;
}

BRect&
BRect::OffsetBySelf(float dx, float dy)
{
	OffsetBy(dx, dy);
	return *this;
}

BRect
BRect::OffsetByCopy(BPoint offset) const
{
	BRect copy(*this);
	return copy.OffsetBySelf(offset);
}

BRect
BRect::OffsetByCopy(float dx, float dy) const
{
	BRect copy(*this);
	return copy.OffsetBySelf(dx, dy);
}

void
BRect::OffsetTo(BPoint point)
{
	OffsetTo(point.x, point.y);
}

void
BRect::OffsetTo(float x, float y)
{
	// The far edges move first because they need the old left and top. Sending (10, 10, 19, 29) to
	// (0, 0) makes right 19 - 10 = 9 and bottom 29 - 10 = 19.
	right += x - left;
	bottom += y - top;
	left = x;
	top = y;
}

BRect&
BRect::OffsetToSelf(BPoint point)
{
	OffsetTo(point);
	return *this;
}

BRect&
BRect::OffsetToSelf(float x, float y)
{
	OffsetTo(x, y);
	return *this;
}

BRect
BRect::OffsetToCopy(BPoint point) const
{
	BRect copy(*this);
	return copy.OffsetToSelf(point);
}

BRect
BRect::OffsetToCopy(float x, float y) const
{
	BRect copy(*this);
	return copy.OffsetToSelf(x, y);
}

BRect
BRect::operator&(BRect other) const
{
	// Without overlap the edges come out crossed: (0, 0, 9, 9) and (20, 0, 29, 9) give (20, 0, 9,
	// 9).
	return BRect(std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom));
}

// An invalid rectangle adds nothing, so a union can start from BRect().
BRect
BRect::operator|(BRect other) const
{
	if (!IsValid())
		return other;
	if (!other.IsValid())
		return *this;
	return BRect(std::min(left, other.left), std::min(top, other.top),
		std::max(right, other.right), std::max(bottom, other.bottom));
}

bool
BRect::operator==(BRect other) const
{
	return left == other.left && top == other.top && right == other.right
		&& bottom == other.bottom;
}

int32
BRect::IntegerWidth() const
{
	// A width of 9.2 gives 10, and a single pixel column gives 0, so a pixel loop must include its
	// end value.
	return static_cast<int32>(std::ceil(right - left));
}

int32
BRect::IntegerHeight() const
{
	return static_cast<int32>(std::ceil(bottom - top));
}

bool
BRect::Intersects(BRect other) const
{
	// Crossed edges could pass the test below: (0, 0, -1, -1) would seem to meet (-5, -5, 5, 5).
	if (!IsValid() || !other.IsValid())
		return false;
	return left <= other.right && other.left <= right && top <= other.bottom
		&& other.top <= bottom;
}

bool
BRect::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool
BRect::Contains(BRect other) const
{
	return other.left >= left && other.right <= right && other.top >= top
		&& other.bottom <= bottom;
}
