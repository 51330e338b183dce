/*
 * Keeps a set of pixels as a list of rectangles that never overlap, with their bounding frame
 * cached beside it. Rectangles coming in are snapped to the pixel grid first; Include() then cuts
 * the new area out of the old ones before adding it, and Exclude() splits what it hits into the
 * pieces left over. Each change to the list must refresh fFrame, because Intersects() and
 * Exclude() use it to skip the list.
 */
#include "Region.h"

#include <algorithm>
#include <cmath>

// Regions cover whole pixels: a rectangle edge that falls inside a pixel takes in that pixel,
// so clipping to a region never cuts off a pixel that a view may paint.

BRegion::BRegion()
{
}


BRegion::BRegion(const BRegion& other)
	:
	fRects(other.fRects),
	fFrame(other.fFrame)
{
}


BRegion::BRegion(BRect rect)
{
	Set(rect);
}


BRegion::~BRegion()
{
}


BRegion&
BRegion::operator=(const BRegion& other)
{
	fRects = other.fRects;
	fFrame = other.fFrame;
	return *this;
}


bool
BRegion::operator==(const BRegion& other) const
{
	// The same pixels can be cut into different rectangles, so the lists can't be compared
	// directly; the regions are equal when neither has a pixel left after removing the other.
	BRegion onlyHere(*this);
	onlyHere.Exclude(&other);
	BRegion onlyThere(other);
	onlyThere.Exclude(this);
	return onlyHere.CountRects() == 0 && onlyThere.CountRects() == 0;
}


BRect
BRegion::Frame() const
{
	return fFrame;
}


BRect
BRegion::RectAt(int32 index) const
{
	if (index < 0 || index >= CountRects())
		return BRect();
	return fRects[index];
}


int32
BRegion::CountRects() const
{
	return (int32)fRects.size();
}


void
BRegion::Set(BRect rect)
{
	MakeEmpty();
	Include(rect);
}


void
BRegion::MakeEmpty()
{
	fRects.clear();
	fFrame = BRect();
}


bool
BRegion::Intersects(BRect rect) const
{
	BRect snapped = Snapped(rect);
	if (!snapped.IsValid() || !fFrame.Intersects(snapped))
		return false;
	return std::any_of(fRects.begin(), fRects.end(),
		[&](const BRect& own) { return own.Intersects(snapped); });
}


bool
BRegion::Contains(BPoint point) const
{
	return Contains(point.x, point.y);
}


bool
BRegion::Contains(float x, float y) const
{
	// Without rounding down, x = 9.7 would fall into the gap between rectangles ending at 9 and
	// starting at 10.
	BPoint pixel(std::floor(x), std::floor(y));
	return std::any_of(fRects.begin(), fRects.end(),
		[&](const BRect& own) { return own.Contains(pixel); });
}


void
BRegion::OffsetBy(float dx, float dy)
{
	// Whole pixels only, so the rectangles stay on the pixel grid.
	dx = std::round(dx);
	dy = std::round(dy);
	for (BRect& rect : fRects)
		rect.OffsetBy(dx, dy);
	if (fFrame.IsValid())
		fFrame.OffsetBy(dx, dy);
}


void
BRegion::OffsetBy(BPoint by)
{
	OffsetBy(by.x, by.y);
}


void
BRegion::Include(BRect rect)
{
	BRect snapped = Snapped(rect);
	if (!snapped.IsValid())
		return;
	// Keeps the rectangles disjoint: pixels already held are removed first, so they are not held
	// twice.
	Exclude(snapped);
	fRects.push_back(snapped);
	UpdateFrame();
}


void
BRegion::Include(const BRegion* region)
{
	// Adding a region to itself changes nothing, and the loop would walk fRects while Include()
	// rewrites it.
	if (region == this)
		return;
	for (const BRect& rect : region->fRects)
		Include(rect);
}


void
BRegion::Exclude(BRect rect)
{
	BRect hole = Snapped(rect);
	if (!hole.IsValid() || !fFrame.Intersects(hole))
		return;
	std::vector<BRect> kept;
	kept.reserve(fRects.size() + 4);
	for (const BRect& own : fRects) {
		if (own.Intersects(hole))
			AddPiecesOutside(own, hole, kept);
		else
			kept.push_back(own);
	}
	fRects.swap(kept);
	UpdateFrame();
}


void
BRegion::Exclude(const BRegion* region)
{
	// Handled apart because the loop below would walk the very list that Exclude() replaces.
	if (region == this) {
		MakeEmpty();
		return;
	}
	for (const BRect& rect : region->fRects)
		Exclude(rect);
}


void
BRegion::IntersectWith(BRect rect)
{
	BRegion other(rect);
	IntersectWith(&other);
}


void
BRegion::IntersectWith(const BRegion* region)
{
	if (region == this)
		return;
	// Both lists are disjoint, so the pairwise overlaps are disjoint too and can be stored as they
	// are.
	std::vector<BRect> common;
	for (const BRect& own : fRects) {
		for (const BRect& theirs : region->fRects) {
			if (own.Intersects(theirs))
				common.push_back(own & theirs);
		}
	}
	fRects.swap(common);
	UpdateFrame();
}


BRect
BRegion::Snapped(BRect rect)
{
	// For example, (1.5, 2, 8.2, 9) becomes (1, 2, 9, 9).
	return BRect(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right),
		std::ceil(rect.bottom));
}


// Both rectangles are on the pixel grid and overlap: up to four bands of piece remain.
void
BRegion::AddPiecesOutside(BRect piece, BRect hole, std::vector<BRect>& into)
{
	// The bands above and below take the full width, those at the sides just the rows between.
	// Cutting (3, 3, 5, 5) from (0, 0, 9, 9) leaves (0, 0, 9, 2), (0, 6, 9, 9), (0, 3, 2, 5) and
	// (6, 3, 9, 5).
	if (hole.top > piece.top)
		into.push_back(BRect(piece.left, piece.top, piece.right, hole.top - 1));
	if (hole.bottom < piece.bottom)
		into.push_back(BRect(piece.left, hole.bottom + 1, piece.right, piece.bottom));
	float bandTop = std::max(piece.top, hole.top);
	float bandBottom = std::min(piece.bottom, hole.bottom);
	if (hole.left > piece.left)
		into.push_back(BRect(piece.left, bandTop, hole.left - 1, bandBottom));
	if (hole.right < piece.right)
		into.push_back(BRect(hole.right + 1, bandTop, piece.right, bandBottom));
}


void
BRegion::UpdateFrame()
{
	if (fRects.empty()) {
		fFrame = BRect();
		return;
	}
	fFrame = fRects.front();
	for (const BRect& rect : fRects)
		fFrame = fFrame | rect;
}
