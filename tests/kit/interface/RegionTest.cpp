/*
 * Checks region arithmetic by counting pixels in two independent ways and by probing single
 * points. Small helpers each build a region from two rectangles by one operation, and a table
 * pairs the result with its pixel count, its frame and points on both sides of its edges. The
 * later tests cover moving, emptying and comparing regions.
 */
#include <gtest/gtest.h>

#include <Region.h>

namespace {

// Counts the pixels of a region by testing each one of its frame.
int32
PixelCount(const BRegion& region)
{
	// An empty region has an invalid frame, with right below left, so neither loop runs and the
	// count is 0.
	BRect frame = region.Frame();
	int32 count = 0;
	for (float y = frame.top; y <= frame.bottom; y++) {
		for (float x = frame.left; x <= frame.right; x++)
			count += region.Contains(BPoint(x, y)) ? 1 : 0;
	}
	return count;
}

// The rectangles of a region never overlap: their pixel counts add up to the region's.
int32
SummedRectPixels(const BRegion& region)
{
	int32 sum = 0;
	for (int32 i = 0; i < region.CountRects(); i++) {
		// Both edges belong to a rectangle: 0 to 9 has a width of 9 and covers 10 pixels.
		BRect rect = region.RectAt(i);
		sum += (rect.IntegerWidth() + 1) * (rect.IntegerHeight() + 1);
	}
	return sum;
}

struct RegionCase {
	const char* name;
	BRegion region;
	int32 pixels;
	BRect frame;
	std::vector<BPoint> inside;
	std::vector<BPoint> outside;
};

BRegion
Excluded(BRect from, BRect hole)
{
	BRegion region(from);
	region.Exclude(hole);
	return region;
}

BRegion
Included(BRect a, BRect b)
{
	BRegion region(a);
	region.Include(b);
	return region;
}

BRegion
Intersected(BRect a, BRect b)
{
	BRegion region(a);
	BRegion other(b);
	region.IntersectWith(&other);
	return region;
}

TEST(RegionTest, IncludeExcludeAndIntersect)
{
	// The counts follow from the rectangles: the hole leaves 100 - 9 = 91, the corner 100 - 25 =
	// 75, the overlapping include 100 + 100 - 25 = 175, and the intersection is 5 columns by 3
	// rows = 15. The edge 0.5 goes down to 0 and 2.5 up to 3, which makes 4 pixels.
	const RegionCase cases[] = {
		{"one rect, edges included", BRegion(BRect(0, 0, 9, 4)), 50, BRect(0, 0, 9, 4),
			{BPoint(0, 0), BPoint(9, 4)}, {BPoint(10, 4), BPoint(9, 5)}},
		{"hole in the middle", Excluded(BRect(0, 0, 9, 9), BRect(3, 3, 5, 5)), 91,
			BRect(0, 0, 9, 9), {BPoint(2, 3), BPoint(6, 5)}, {BPoint(3, 3), BPoint(5, 5)}},
		{"exclude the corner", Excluded(BRect(0, 0, 9, 9), BRect(5, 5, 20, 20)), 75,
			BRect(0, 0, 9, 9), {BPoint(9, 4), BPoint(4, 9)}, {BPoint(5, 5), BPoint(9, 9)}},
		{"exclude everything", Excluded(BRect(0, 0, 9, 9), BRect(-1, -1, 10, 10)), 0, BRect(),
			{}, {BPoint(0, 0)}},
		{"overlapping include", Included(BRect(0, 0, 9, 9), BRect(5, 5, 14, 14)), 175,
			BRect(0, 0, 14, 14), {BPoint(14, 14), BPoint(0, 9)}, {BPoint(14, 0), BPoint(0, 14)}},
		{"include disjoint", Included(BRect(0, 0, 1, 1), BRect(10, 10, 11, 11)), 8,
			BRect(0, 0, 11, 11), {BPoint(11, 11)}, {BPoint(5, 5)}},
		{"intersect", Intersected(BRect(0, 0, 9, 9), BRect(5, -5, 20, 2)), 15,
			BRect(5, 0, 9, 2), {BPoint(5, 0), BPoint(9, 2)}, {BPoint(4, 0), BPoint(5, 3)}},
		{"intersect nothing", Intersected(BRect(0, 0, 9, 9), BRect(10, 0, 20, 9)), 0, BRect(),
			{}, {BPoint(9, 0), BPoint(10, 0)}},
		{"fractional edges take whole pixels", BRegion(BRect(0.5, 0, 2.5, 0)), 4,
			BRect(0, 0, 3, 0), {BPoint(0, 0), BPoint(3, 0)}, {BPoint(4, 0)}},
	};
	for (const RegionCase& test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_EQ(PixelCount(test.region), test.pixels);
		EXPECT_EQ(SummedRectPixels(test.region), test.pixels);
		EXPECT_EQ(test.region.Frame(), test.frame);
		for (BPoint point : test.inside)
			EXPECT_TRUE(test.region.Contains(point)) << point.x << ", " << point.y;
		for (BPoint point : test.outside)
			EXPECT_FALSE(test.region.Contains(point)) << point.x << ", " << point.y;
	}
}

TEST(RegionTest, OffsetAndEmpty)
{
	BRegion region = Excluded(BRect(0, 0, 9, 9), BRect(3, 3, 5, 5));
	region.OffsetBy(10, 20);
	EXPECT_EQ(region.Frame(), BRect(10, 20, 19, 29));
	// The hole moves along: its first column 3 is now 13, so 12 is inside the region and 13 is
	// not.
	EXPECT_TRUE(region.Contains(BPoint(12, 23)));
	EXPECT_FALSE(region.Contains(BPoint(13, 23)));
	// One past the last index gives an invalid rectangle.
	EXPECT_FALSE(region.RectAt(region.CountRects()).IsValid());
	region.MakeEmpty();
	EXPECT_EQ(region.CountRects(), 0);
	EXPECT_FALSE(region.Frame().IsValid());
	EXPECT_FALSE(region.Intersects(BRect(0, 0, 100, 100)));
}

TEST(RegionTest, EqualityIgnoresHowTheRectsAreCut)
{
	BRegion whole(BRect(0, 0, 9, 9));
	BRegion pieces = Included(BRect(0, 0, 9, 4), BRect(0, 5, 9, 9));
	EXPECT_TRUE(whole == pieces);
	// One corner pixel less is enough to make them differ.
	pieces.Exclude(BRect(9, 9, 9, 9));
	EXPECT_FALSE(whole == pieces);
}

}
