// A rectangle with inclusive edges: (0, 0, 9, 9) covers ten pixels across, and its Width() is 9.
// A plain value type: threads copy it, never share it.
#ifndef KIT_RECT_H
#define KIT_RECT_H

#include <Point.h>

class BRect {
public:
	// The default rectangle is invalid: (0, 0, -1, -1).
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}
	// A rectangle at the point whose Width() and Height() are the given ones.
	constexpr BRect(BPoint leftTop, float width, float height)
		: left(leftTop.x), top(leftTop.y), right(leftTop.x + width), bottom(leftTop.y + height) {}

	void Set(float newLeft, float newTop, float newRight, float newBottom);
	void PrintToStream() const;

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint point) { left = point.x; top = point.y; }
	void SetRightBottom(BPoint point) { right = point.x; bottom = point.y; }
	void SetLeftBottom(BPoint point) { left = point.x; bottom = point.y; }
	void SetRightTop(BPoint point) { right = point.x; top = point.y; }

	// Insets move every edge inwards (negative values grow the rectangle).
	void InsetBy(BPoint inset);
	void InsetBy(float dx, float dy);
	BRect& InsetBySelf(BPoint inset);
	BRect& InsetBySelf(float dx, float dy);
	BRect InsetByCopy(BPoint inset) const;
	BRect InsetByCopy(float dx, float dy) const;
	void OffsetBy(BPoint offset);
	void OffsetBy(float dx, float dy);
	BRect& OffsetBySelf(BPoint offset);
	BRect& OffsetBySelf(float dx, float dy);
	BRect OffsetByCopy(BPoint offset) const;
	BRect OffsetByCopy(float dx, float dy) const;
	// Moves the left-top corner to the point, keeping the size.
	void OffsetTo(BPoint point);
	void OffsetTo(float x, float y);
	BRect& OffsetToSelf(BPoint point);
	BRect& OffsetToSelf(float x, float y);
	BRect OffsetToCopy(BPoint point) const;
	BRect OffsetToCopy(float x, float y) const;

	// The overlap (invalid when none) and the smallest rectangle holding both (an invalid
	// operand adds nothing to a union).
	BRect operator&(BRect other) const;
	BRect operator|(BRect other) const;
	bool operator==(BRect other) const;
	bool operator!=(BRect other) const { return !(*this == other); }

	bool IsValid() const { return left <= right && top <= bottom; }
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Whole pixels spanned minus one, rounded up: what a pixel loop from left to right covers.
	int32 IntegerWidth() const;
	int32 IntegerHeight() const;

	bool Intersects(BRect other) const;
	bool Contains(BPoint point) const;
	bool Contains(BRect other) const;

	float left;
	float top;
	float right;
	float bottom;
};

#endif
