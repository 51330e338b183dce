#include <Rect.h>

#include <gtest/gtest.h>

namespace {

TEST(RectTest, EdgesAreInclusive)
{
	BRect rect(10, 20, 19, 24);
	// Width is right minus left, 19 - 10 = 9, one less than the ten columns from 10 to 19.
	EXPECT_EQ(rect.Width(), 9);
	EXPECT_EQ(rect.IntegerWidth(), 9);
	EXPECT_EQ(rect.Height(), 4);
	EXPECT_TRUE(rect.Contains(BPoint(19, 24)));
	EXPECT_TRUE(rect.Contains(BPoint(10, 20)));
	EXPECT_FALSE(rect.Contains(BPoint(19.5f, 24)));
	EXPECT_TRUE(BRect(0, 0, 0, 0).IsValid());
	EXPECT_FALSE(BRect().IsValid());
	// A fractional width is rounded up, so 2.5 gives 3.
	EXPECT_EQ(BRect(0, 0, 2.5f, 0).IntegerWidth(), 3);
}

TEST(RectTest, IntersectionAndUnion)
{
	struct Case {
		BRect a;
		BRect b;
		bool intersects;
		BRect intersection;
		BRect unionRect;
	};
	const Case cases[] = {
		{ BRect(0, 0, 10, 10), BRect(5, 5, 20, 20), true,
			BRect(5, 5, 10, 10), BRect(0, 0, 20, 20) },
		{ BRect(0, 0, 10, 10), BRect(10, 10, 20, 20), true,
			BRect(10, 10, 10, 10), BRect(0, 0, 20, 20) },
		{ BRect(0, 0, 10, 10), BRect(11, 0, 20, 10), false,
			BRect(11, 0, 10, 10), BRect(0, 0, 20, 10) },
		{ BRect(), BRect(1, 1, 2, 2), false,
			BRect(1, 1, -1, -1), BRect(1, 1, 2, 2) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.a.left << "," << c.a.top << " & " << c.b.left);
		EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
		EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
		EXPECT_EQ(c.a & c.b, c.intersection);
		EXPECT_EQ((c.a & c.b).IsValid(), c.intersects);
		EXPECT_EQ(c.a | c.b, c.unionRect);
	}
	EXPECT_TRUE(BRect(0, 0, 10, 10).Contains(BRect(2, 2, 10, 10)));
	EXPECT_FALSE(BRect(0, 0, 10, 10).Contains(BRect(2, 2, 11, 10)));
}

TEST(RectTest, MovesAndInsetsKeepTheRightSize)
{
	BRect rect(10, 10, 30, 20);
	EXPECT_EQ(rect.OffsetToCopy(0, 5), BRect(0, 5, 20, 15));
	EXPECT_EQ(rect.OffsetByCopy(BPoint(1, -1)), BRect(11, 9, 31, 19));
	// The inset applies to each side, so the width drops from 20 to 16; a negative inset grows the
	// rectangle.
	EXPECT_EQ(rect.InsetByCopy(2, 3), BRect(12, 13, 28, 17));
	EXPECT_EQ(rect.InsetByCopy(-1, -1), BRect(9, 9, 31, 21));
	rect.OffsetTo(BPoint(100, 200));
	EXPECT_EQ(rect.LeftTop(), BPoint(100, 200));
	EXPECT_EQ(rect.RightBottom(), BPoint(120, 210));
	EXPECT_EQ(rect.LeftBottom(), BPoint(100, 210));
	EXPECT_EQ(rect.RightTop(), BPoint(120, 200));
	// The calls chain on the object itself: the inset gives (101, 201, 119, 209), then the offset
	// adds 1 to each edge.
	EXPECT_EQ(rect.InsetBySelf(1, 1).OffsetBySelf(1, 1), BRect(102, 202, 120, 210));
}

TEST(RectTest, PointArithmeticAndConstraint)
{
	BPoint point(3, 4);
	point += BPoint(1, 1);
	EXPECT_EQ(point, BPoint(4, 5));
	EXPECT_EQ(point - BPoint(4, 5), B_ORIGIN);
	EXPECT_NE(point, B_ORIGIN);
	// Each coordinate is clamped by itself: x drops from 4 to 2, while y = 5 is already inside.
	point.ConstrainTo(BRect(0, 0, 2, 10));
	EXPECT_EQ(point, BPoint(2, 5));
	point.Set(-5, 50);
	point.ConstrainTo(BRect(0, 0, 2, 10));
	EXPECT_EQ(point, BPoint(0, 10));
}

} // namespace
