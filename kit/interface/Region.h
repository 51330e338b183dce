// A set of pixels held as disjoint rectangles. A value type: guard it when threads share it.
#ifndef KIT_REGION_H
#define KIT_REGION_H

#include <vector>

#include <Rect.h>

class BRegion {
public:
	BRegion();
	BRegion(const BRegion& other);
	explicit BRegion(BRect rect);
	~BRegion();

	BRegion& operator=(const BRegion& other);
	bool operator==(const BRegion& other) const;

	// The smallest rectangle holding every pixel; an invalid rectangle when empty.
	BRect Frame() const;
	// The rectangle at index, or an invalid rectangle when the index is out of range.
	BRect RectAt(int32 index) const;
	int32 CountRects() const;

	void Set(BRect rect);
	void MakeEmpty();

	bool Intersects(BRect rect) const;
	bool Contains(BPoint point) const;
	bool Contains(float x, float y) const;

	void OffsetBy(float dx, float dy);
	void OffsetBy(BPoint by);

	void Include(BRect rect);
	void Include(const BRegion* region);
	void Exclude(BRect rect);
	void Exclude(const BRegion* region);
	void IntersectWith(BRect rect);
	void IntersectWith(const BRegion* region);

private:
	static BRect Snapped(BRect rect);
	static void AddPiecesOutside(BRect piece, BRect hole, std::vector<BRect>& into);
	void UpdateFrame();

	std::vector<BRect> fRects;
	BRect fFrame;
};

#endif
