// Pixel rules of the Painter: edges included, no antialiasing for shapes, clipping and origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Painter.h>
#include <ServerFont.h>

namespace {

// Draws into small images and compares single pixels with text art, with values worked out by
// hand, or with a second Painter's result. The fixture's painter is 16 by 12, starts white, and
// has kInk as high and kLow as low colour; word() turns such a colour into the value that PixelAt
// gives, and ExpectArt checks the whole image. Tests that need another size, scale or untouched
// state build their own Painter. Those at scale 2 read the image memory through ImagePixel,
// because PixelAt counts in points.
const rgb_color kInk = {200, 30, 40, 255};
const rgb_color kPaper = {255, 255, 255, 255};
const rgb_color kLow = {10, 120, 10, 255};

// Packs a colour as 0xAARRGGBB with the alpha forced to 255, so kInk (200, 30, 40) becomes
// 0xffc81e28. The colour's own alpha is ignored.
uint32 word(rgb_color color)
{
	return 0xff000000 | (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

// Rows of '#' (ink), 'o' (low colour) and '.' (untouched white); every pixel of the image outside
// the art must be untouched too.
void ExpectArt(const Painter& painter, const std::vector<std::string>& art)
{
	// Walks the image rather than the art, so short rows and absent rows stand for white. An empty
	// art therefore demands an image without any drawing.
	for (int32 y = 0; y < painter.Height(); y++) {
		for (int32 x = 0; x < painter.Width(); x++) {
			char expected = '.';
			if (y < int32(art.size()) && x < int32(art[y].size()))
				expected = art[y][x];
			const uint32 want = expected == '#' ? word(kInk) : expected == 'o' ? word(kLow)
				: word(kPaper);
			// The assertion ends this helper at the first wrong pixel, which gives one message
			// instead of up to 192; the calling test goes on.
			ASSERT_EQ(painter.PixelAt(x, y), want)
				<< "pixel (" << x << ", " << y << ") should be '" << expected << "'";
		}
	}
}

class PainterTest : public testing::Test {
protected:
	PainterTest()
		:
		fPainter(16, 12)
	{
		fPainter.SetHighColor(kInk);
		fPainter.SetLowColor(kLow);
	}

	Painter fPainter;
};

struct ShapeCase {
	const char* name;
	// A plain function pointer: the lambdas in the table capture nothing and can reach only the
	// painter they are given.
	void (*draw)(Painter&);
	std::vector<std::string> art;
};

TEST_F(PainterTest, ShapesColourExactlyTheirPixels)
{
	// Coordinates name pixels and both ends count, so a line from x 2 to x 6 colours 6 - 2 + 1 = 5
	// pixels. The shallow line from (0, 0) to (6, 2) has y = x / 3 rounded: x 0 and 1 fall in row
	// 0, x 2 to 4 in row 1, x 5 and 6 in row 2.
	const ShapeCase cases[] = {
		{"horizontal line includes both ends",
			[](Painter& p) { p.StrokeLine(BPoint(2, 1), BPoint(6, 1)); },
			{"................", "..#####"}},
		{"line drawn right to left",
			[](Painter& p) { p.StrokeLine(BPoint(6, 1), BPoint(2, 1)); },
			{"................", "..#####"}},
		{"vertical line", [](Painter& p) { p.StrokeLine(BPoint(1, 0), BPoint(1, 3)); },
			{".#", ".#", ".#", ".#"}},
		{"diagonal line", [](Painter& p) { p.StrokeLine(BPoint(0, 0), BPoint(3, 3)); },
			{"#", ".#", "..#", "...#"}},
		{"shallow line keeps its end points",
			[](Painter& p) { p.StrokeLine(BPoint(0, 0), BPoint(6, 2)); },
			{"##", "..###", ".....##"}},
		{"single point", [](Painter& p) { p.StrokeLine(BPoint(3, 2), BPoint(3, 2)); },
			{"", "", "...#"}},
		{"fill covers both edges", [](Painter& p) { p.FillRect(BRect(1, 1, 3, 2)); },
			{"", ".###", ".###"}},
		{"one-pixel-wide fill", [](Painter& p) { p.FillRect(BRect(2, 0, 2, 2)); },
			{"..#", "..#", "..#"}},
		{"stroke draws the edge pixels", [](Painter& p) { p.StrokeRect(BRect(1, 1, 5, 4)); },
			{"", ".#####", ".#...#", ".#...#", ".#####"}},
		{"stroke of a one-pixel rect", [](Painter& p) { p.StrokeRect(BRect(2, 1, 2, 1)); },
			{"", "..#"}},
		{"invalid rect draws nothing", [](Painter& p) { p.FillRect(BRect(5, 5, 4, 4)); }, {}},
		{"round rect outline, radius 3",
			[](Painter& p) { p.StrokeRoundRect(BRect(0, 0, 9, 6), 3, 3); },
			{"..######..",
			 ".#......#.",
			 "#........#",
			 "#........#",
			 "#........#",
			 ".#......#.",
			 "..######.."}},
		{"round rect fill, radius 3",
			[](Painter& p) { p.FillRoundRect(BRect(0, 0, 9, 6), 3, 3); },
			{"..######..",
			 ".########.",
			 "##########",
			 "##########",
			 "##########",
			 ".########.",
			 "..######.."}},
		{"round rect with radius 0 is a rect",
			[](Painter& p) { p.StrokeRoundRect(BRect(0, 0, 3, 2), 0, 0); },
			{"####", "#..#", "####"}},
		{"filled circle", [](Painter& p) { p.FillEllipse(BRect(0, 0, 6, 6)); },
			{"..###..",
			 ".#####.",
			 "#######",
			 "#######",
			 "#######",
			 ".#####.",
			 "..###.."}},
		{"circle outline", [](Painter& p) { p.StrokeEllipse(BRect(0, 0, 6, 6)); },
			{"..###..",
			 ".#...#.",
			 "#.....#",
			 "#.....#",
			 "#.....#",
			 ".#...#.",
			 "..###.."}},
		{"upper half of a circle", [](Painter& p) { p.FillArc(BRect(0, 0, 6, 6), 0, 180); },
			{"..###..", ".#####.", "#######", "#######"}},
		{"triangle fill includes its edges",
			[](Painter& p) {
				// The slanted edge is x + y = 4, and its pixels belong to the fill, so row y holds
				// 5 - y pixels.
				const BPoint points[] = {BPoint(0, 0), BPoint(4, 0), BPoint(0, 4)};
				p.FillPolygon(points, 3);
			},
			{"#####", "####", "###", "##", "#"}},
		{"open polyline", [](Painter& p) {
				const BPoint points[] = {BPoint(0, 0), BPoint(3, 0), BPoint(3, 2)};
				// With false no edge runs from the last point back to the first; a closed shape
				// would also colour a pixel near the middle of row 1.
				p.StrokePolygon(points, 3, false);
			},
			{"####", "...#", "...#"}},
		{"pen size 2 widens down and right",
			[](Painter& p) {
				p.SetPenSize(2);
				// The pen covers the point's own pixel and the next one to the right and below.
				// The line from x 1 to x 4 thus colours x 1 to 5 in rows 1 and 2.
				p.StrokeLine(BPoint(1, 1), BPoint(4, 1));
			},
			{"", ".#####", ".#####"}},
		{"pen size 2 rect outline",
			[](Painter& p) {
				p.SetPenSize(2);
				// The outline grows past the rectangle on the right and at the bottom: 6 by 5
				// pixels become 7 by 6, with a hole of 3 by 2.
				p.StrokeRect(BRect(0, 0, 5, 4));
			},
			{"#######", "#######", "##...##", "##...##", "#######", "#######"}},
		{"pen size 2 round rect ring",
			[](Painter& p) {
				p.SetPenSize(2);
				// Unlike the plain rectangle above, the thicker ring grows inwards and stays
				// within the 10 by 7 pixels of the rectangle.
				p.StrokeRoundRect(BRect(0, 0, 9, 6), 3, 3);
			},
			{"..######..",
			 ".########.",
			 "##......##",
			 "##......##",
			 "##......##",
			 ".########.",
			 "..######.."}},
		{"low colour pattern", [](Painter& p) { p.FillRect(BRect(0, 0, 2, 0), B_SOLID_LOW); },
			{"ooo"}},
		{"mixed colours alternate",
			[](Painter& p) { p.FillRect(BRect(0, 0, 3, 1), B_MIXED_COLORS); },
			{"#o#o", "o#o#"}},
		{"over mode leaves clear pattern bits alone",
			[](Painter& p) {
				// In this mode a clear pattern bit leaves the pixel as it was. B_SOLID_LOW
				// consists of clear bits alone, so the line in row 2 paints nothing and the art
				// has no third row.
				p.SetDrawingMode(B_OP_OVER);
				p.FillRect(BRect(0, 0, 3, 1), B_MIXED_COLORS);
				p.StrokeLine(BPoint(0, 2), BPoint(3, 2), B_SOLID_LOW);
			},
			{"#.#.", ".#.#"}},
		{"erase mode draws in the low colour",
			[](Painter& p) {
				// Set pattern bits, which give the high colour in the default mode, take the low
				// colour here.
				p.SetDrawingMode(B_OP_ERASE);
				p.FillRect(BRect(0, 0, 1, 0));
			},
			{"oo"}},
	};
	for (const ShapeCase& test : cases) {
		SCOPED_TRACE(test.name);
		// A new painter for each case, so that a pen size or drawing mode set by one does not
		// reach the next.
		Painter painter(16, 12);
		painter.SetHighColor(kInk);
		painter.SetLowColor(kLow);
		test.draw(painter);
		ExpectArt(painter, test.art);
	}
}

// A one-pixel outline is the filled shape's pixels that touch the outside on one of their four
// sides; so the two must agree for any size and radius.
TEST_F(PainterTest, OutlinesAreTheEdgePixelsOfTheirFills)
{
	// The radii include the hard cases: 8 by 6 is exactly half of a 16 by 12 rectangle and leaves
	// no straight sides, 10 by 10 is more than a 7 by 4 rectangle can hold, and 0.5 is less than a
	// pixel.
	const struct {
		BRect rect;
		float xRadius;
		float yRadius;
	} cases[] = {
		{BRect(1, 1, 14, 10), 6, 4}, {BRect(0, 0, 15, 11), 8, 6}, {BRect(2, 1, 12, 9), 2, 5},
		{BRect(0, 0, 6, 3), 10, 10}, {BRect(3, 3, 12, 8), 0.5f, 0.5f},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(testing::Message() << test.xRadius << " x " << test.yRadius);
		Painter filled(16, 12);
		filled.FillRoundRect(test.rect, test.xRadius, test.yRadius);
		Painter stroked(16, 12);
		stroked.StrokeRoundRect(test.rect, test.xRadius, test.yRadius);
		auto inside = [&](int32 x, int32 y) {
			// Neighbours at -1, 16 and 12 are asked for as well, and they must count as outside
			// for shapes that touch the image border. So 0 means no shape just as white does; an
			// opaque pixel has 0xff in its top byte and cannot be 0.
			return filled.PixelAt(x, y) != 0 && filled.PixelAt(x, y) != 0xffffffff;
		};
		for (int32 y = 0; y < 12; y++) {
			for (int32 x = 0; x < 16; x++) {
				// Only the four direct neighbours count. A pixel that meets the outside just at a
				// corner is not part of the outline.
				const bool edge = inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y)
					|| !inside(x, y - 1) || !inside(x, y + 1));
				ASSERT_EQ(stroked.PixelAt(x, y) != 0xffffffff, edge) << x << ", " << y;
			}
		}
	}
}

TEST_F(PainterTest, ClippingLimitsDrawingToTheRectangles)
{
	const BRect clip[] = {BRect(0, 0, 1, 1), BRect(4, 2, 5, 3)};
	fPainter.SetClipping(clip, 2);
	fPainter.FillRect(BRect(0, 0, 15, 11));
	// Row 3 crosses the second rectangle alone, so the line may touch x 4 and 5 and nothing else.
	fPainter.StrokeLine(BPoint(0, 3), BPoint(15, 3));
	ExpectArt(fPainter, {"##", "##", "....##", "....##"});

	// An empty list clips everything away; it does not mean unclipped. The fill would cover the
	// image otherwise, so the unchanged art proves it.
	fPainter.SetClipping(nullptr, 0);
	fPainter.FillRect(BRect(0, 0, 15, 11));
	ExpectArt(fPainter, {"##", "##", "....##", "....##"});

	// This is the call that lifts the clipping; the far corner, outside both earlier rectangles,
	// can be painted again.
	fPainter.ClearClipping();
	fPainter.FillRect(BRect(15, 11, 15, 11));
	EXPECT_EQ(fPainter.PixelAt(15, 11), word(kInk));
}

TEST_F(PainterTest, OriginMovesViewCoordinatesAndClippingStaysInImageCoordinates)
{
	fPainter.SetOrigin(BPoint(3, 2));
	// View point (0, 0) is image pixel (3, 2), so this colours (3, 2) and (4, 2); the next line
	// lands on image pixel (0, 0).
	fPainter.FillRect(BRect(0, 0, 1, 0));
	fPainter.StrokeLine(BPoint(-3, -2), BPoint(-3, -2));
	const BRect clip[] = {BRect(0, 0, 15, 3)};
	fPainter.SetClipping(clip, 1);
	// In the image the line runs down x 3 from row 3 to row 7. The clip ends at image row 3, so
	// one pixel is left. Had the clip moved with the origin, rows 4 and 5 would show ink too.
	fPainter.StrokeLine(BPoint(0, 1), BPoint(0, 5));
	ExpectArt(fPainter, {"#", "", "...##", "...#"});
}

TEST_F(PainterTest, ShapesOutsideTheImageAreCut)
{
	fPainter.FillRect(BRect(-5, -5, 1, 0));
	fPainter.StrokeLine(BPoint(14, 11), BPoint(40, 11));
	// Begins at row 200, far below the image, so no part of it may appear.
	fPainter.FillEllipse(BRect(-100, 200, 100, 300));
	std::vector<std::string> art(12, "");
	art[0] = "##";
	art[11] = "..............##";
	ExpectArt(fPainter, art);
}

TEST_F(PainterTest, InvertAndAlphaModesMixWithTheDestination)
{
	fPainter.FillRect(BRect(0, 0, 15, 0), B_SOLID_LOW);
	fPainter.InvertRect(BRect(0, 0, 1, 0));
	// Each channel becomes 255 minus itself, here (10, 120, 10) to (245, 135, 245), while the
	// alpha stays 255.
	EXPECT_EQ(fPainter.PixelAt(0, 0), 0xff000000 | (245u << 16) | (135u << 8) | 245u);
	EXPECT_EQ(fPainter.PixelAt(2, 0), word(kLow));

	// Overlapping pieces of one shape invert once.
	fPainter.SetDrawingMode(B_OP_INVERT);
	fPainter.SetPenSize(3);
	// Both segments cover the corner (8, 5) with their three-pixel pen. White inverted once is
	// black; inverted once per segment it would be white again.
	const BPoint corner[] = {BPoint(5, 5), BPoint(8, 5), BPoint(8, 8)};
	fPainter.StrokePolygon(corner, 3, false);
	EXPECT_EQ(fPainter.PixelAt(8, 5), 0xff000000u);

	fPainter.SetDrawingMode(B_OP_ALPHA);
	fPainter.SetHighColor(rgb_color{0, 0, 0, 128});
	fPainter.FillRect(BRect(0, 11, 0, 11));
	// Black at alpha 128 leaves 255 - 128 = 127 of the white, which is 0x7f in each colour
	// channel; the result itself stays opaque.
	EXPECT_EQ(fPainter.PixelAt(0, 11), 0xff7f7f7fu);
}

// The drag bar's tile: index 27 with a rising diagonal of index 29.
std::vector<uint8> stripe_tile()
{
	std::vector<uint8> tile(64, 27);
	// One byte per pixel and eight per row: row 0 marks column 7, byte 7, and row 7 marks column
	// 0, byte 56.
	for (int32 row = 0; row < 8; row++)
		tile[row * 8 + 7 - row] = 29;
	return tile;
}

TEST_F(PainterTest, TiledIndexedBitmapRepeatsFromTheTileOrigin)
{
	const std::vector<uint8> tile = stripe_tile();
	const uint32 stripe = word(system_colors()[29]);
	const uint32 ground = word(system_colors()[27]);
	// If both entries had the same colour, the comparison below could not tell a shifted tile from
	// a right one.
	ASSERT_NE(stripe, ground);
	const struct {
		const char* name;
		BPoint origin;
	} cases[] = {{"at the view origin", BPoint(0, 0)}, {"shifted left", BPoint(-3, 0)},
		{"shifted down", BPoint(0, 5)}};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		Painter painter(20, 12);
		ASSERT_EQ(painter.FillTiled(tile.data(), B_CMAP8, 8, BRect(0, 0, 7, 7),
			BRect(0, 0, 19, 10), test.origin), B_OK);
		for (int32 y = 0; y < 12; y++) {
			for (int32 x = 0; x < 20; x++) {
				// The remainder of a negative number is negative in C++, so 8 is added and the
				// remainder taken again. With the origin at y 5, image row 0 gives -5, then 3: it
				// shows tile row 3, whose stripe is in column 4.
				const int32 tx = ((x - int32(test.origin.x)) % 8 + 8) % 8;
				const int32 ty = ((y - int32(test.origin.y)) % 8 + 8) % 8;
				// The filled area ends at row 10, so row 11 has to stay white.
				const uint32 want = y > 10 ? word(kPaper) : tx == 7 - ty ? stripe : ground;
				ASSERT_EQ(painter.PixelAt(x, y), want) << x << ", " << y;
			}
		}
	}
}

TEST_F(PainterTest, BitmapsDrawScaledAndHonourTransparency)
{
	const uint32 red = 0xffff0000;
	const uint32 blue = 0xff0000ff;
	// Two rows of two pixels, eight bytes each: red and blue above, the transparent value and red
	// below.
	const uint32 bits[] = {red, blue, B_TRANSPARENT_MAGIC_RGBA32, red};
	// Two by two pixels go to four by four, so each source pixel fills a block of two by two
	// without blending. Blue, at (1, 0) in the bitmap, covers (2, 0) to (3, 1).
	ASSERT_EQ(fPainter.DrawBitmap(bits, B_RGB32, 8, BRect(0, 0, 1, 1), BRect(0, 0, 1, 1),
		BRect(0, 0, 3, 3)), B_OK);
	EXPECT_EQ(fPainter.PixelAt(0, 0), red);
	EXPECT_EQ(fPainter.PixelAt(1, 1), red);
	EXPECT_EQ(fPainter.PixelAt(2, 0), blue);
	EXPECT_EQ(fPainter.PixelAt(3, 1), blue);
	EXPECT_EQ(fPainter.PixelAt(3, 3), red);
	EXPECT_EQ(fPainter.PixelAt(4, 0), word(kPaper));

	fPainter.SetDrawingMode(B_OP_OVER);
	// In over mode the low pattern's clear bits paint nothing, so the image is unchanged by this
	// fill and (5, 5) is still paper below.
	fPainter.FillRect(BRect(0, 0, 15, 11), B_SOLID_LOW);
	// The first index is the transparent one and must leave its pixel alone; index 0 is black and
	// is drawn.
	const uint8 indexed[] = {B_TRANSPARENT_MAGIC_CMAP8, 0};
	fPainter.SetDrawingMode(B_OP_OVER);
	ASSERT_EQ(fPainter.DrawBitmap(indexed, B_CMAP8, 2, BRect(0, 0, 1, 0), BRect(0, 0, 1, 0),
		BRect(5, 5, 6, 5)), B_OK);
	EXPECT_EQ(fPainter.PixelAt(5, 5), word(kPaper));
	EXPECT_EQ(fPainter.PixelAt(6, 5), 0xff000000u);

	// Rectangles and row length are the ones a good call could use, so the refusal here comes from
	// the colour format and the next one from the null bits.
	EXPECT_EQ(fPainter.DrawBitmap(bits, B_RGB16, 8, BRect(0, 0, 1, 1), BRect(0, 0, 1, 1),
		BRect(0, 0, 1, 1)), B_BAD_VALUE);
	EXPECT_EQ(fPainter.DrawBitmap(nullptr, B_RGB32, 8, BRect(0, 0, 1, 1), BRect(0, 0, 1, 1),
		BRect(0, 0, 1, 1)), B_BAD_VALUE);
}

TEST_F(PainterTest, CopyBitsScrollsOverlappingPixels)
{
	for (int32 x = 0; x < 6; x++) {
		fPainter.SetHighColor(rgb_color{uint8(x * 10), 0, 0, 255});
		fPainter.StrokeLine(BPoint(x, 0), BPoint(x, 0));
	}
	// Source and target share x 1 to 4. A plain copy from left to right would read pixels it had
	// just written and spread pixel 0 over the row; instead pixel x must hold the old x - 1, so
	// pixel 5 has red 40.
	fPainter.CopyBits(BRect(0, 0, 4, 0), BRect(1, 0, 5, 0));
	EXPECT_EQ(fPainter.PixelAt(0, 0), 0xff000000u);
	for (int32 x = 1; x < 6; x++)
		EXPECT_EQ(fPainter.PixelAt(x, 0), 0xff000000u | (uint32((x - 1) * 10) << 16)) << x;
}

TEST_F(PainterTest, ResizeKeepsThePixelsThatFit)
{
	fPainter.FillRect(BRect(0, 0, 15, 11));
	// Wider and lower at once: columns 0 to 15 of rows 0 to 5 survive, and the new columns 16 to
	// 19 come up white.
	fPainter.Resize(20, 6);
	EXPECT_EQ(fPainter.Width(), 20);
	EXPECT_EQ(fPainter.Height(), 6);
	EXPECT_EQ(fPainter.PixelAt(15, 5), word(kInk));
	EXPECT_EQ(fPainter.PixelAt(16, 5), word(kPaper));
	// Rows may be padded, so this is a lower bound; code that walks the bits has to step by
	// BytesPerRow().
	EXPECT_GE(fPainter.BytesPerRow(), 20 * 4);
}

TEST(SystemColorsTest, IndexLookupFindsTheEntries)
{
	const rgb_color* map = system_colors();
	// Stops before 255, the index that stands for transparent, which is checked on its own after
	// the loop.
	for (int32 index = 0; index < 255; index++) {
		SCOPED_TRACE(index);
		EXPECT_EQ(map[index].alpha, 255);
		// Several entries may share a colour (the greys of the ramp and the cube).
		EXPECT_EQ(map[index_for_color(map[index])], map[index]);
	}
	EXPECT_EQ(index_for_color(B_TRANSPARENT_COLOR), B_TRANSPARENT_MAGIC_CMAP8);
	EXPECT_EQ(index_for_color(255, 255, 255), 31);
	EXPECT_EQ(map[0], make_color(0, 0, 0));
}

} // namespace

// Each character of a fixed-width line takes the same whole number of pixels, so equal letters
// come out as equal pixels and a column of text stays straight.
TEST(PainterTextTest, FixedWidthGlyphsSitOnWholePixels)
{
	for (float size : {9.0f, 12.0f, 13.0f}) {
		SCOPED_TRACE(size);
		ServerFont font(ServerFontRole::kFixed);
		font.SetSize(size);
		const float advance = font.Advance('a');
		// Must hold before the comparison, because width below cuts the advance to an integer and
		// is then used as the distance between glyphs.
		ASSERT_EQ(advance, std::round(advance)) << "a whole-pixel advance";
		// Twelve letters and two spaces; a space has to be as wide as a letter.
		EXPECT_EQ(font.StringWidth("aaa aaaa aaaaa"), 14 * advance);
		const int32 width = int32(advance);
		const int32 count = 9;
		// One spare column on each side of the nine glyphs, the first of which starts at x 1.
		Painter painter(width * count + 2, 24);
		painter.SetHighColor({0, 0, 0, 255});
		painter.DrawString("aaaaaaaaa", -1, BPoint(1, 16), font);
		for (int32 i = 1; i < count; i++) {
			for (int32 y = 0; y < painter.Height(); y++) {
				for (int32 x = 0; x < width; x++) {
					// Compares every glyph with the first. With an advance of, say, 7.2 the fifth
					// would start at 28.8 and its antialiased edges would differ.
					ASSERT_EQ(painter.PixelAt(1 + i * width + x, y), painter.PixelAt(1 + x, y))
						<< "glyph " << i << " at (" << x << ", " << y << ")";
				}
			}
		}
	}
}

// A window frame beyond what cairo takes must still give pixels to draw into.
TEST(PainterSurfaceTest, EdgesBeyondCairosLimitAreClamped)
{
	const struct {
		int32 width;
		int32 height;
	} cases[] = {{40000, 2}, {2, 1 << 30}, {-5, 0}};
	// The first two cases are too large in one direction each and must come down to 32767 or less;
	// the last is too small, and its width must rise to at least 1.
	for (const auto& test : cases) {
		SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
		Painter painter(test.width, test.height);
		ASSERT_NE(painter.Bits(), nullptr);
		EXPECT_GE(painter.Width(), 1);
		EXPECT_LE(painter.Width(), 32767);
		EXPECT_LE(painter.Height(), 32767);
		// Writes the last pixel of the first row, so the reported width must be backed by real
		// memory.
		painter.Bits()[painter.Width() - 1] = 0;
	}
}

namespace {

// The pixel of a painter's image, at a pixel position (not a point).
uint32 ImagePixel(const Painter& painter, int32 x, int32 y)
{
	// Steps by the row length in four-byte pixels, not by the width, since rows can be padded.
	return painter.Bits()[y * (painter.BytesPerRow() / 4) + x];
}

}

// At scale 2 every point is two by two pixels of the colour the point has at scale 1.
TEST(PainterScaleTest, ShapesBitmapsAndCopiesCoverTheirPointsPixels)
{
	static const uint32 bitmap[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff000000};
	const struct {
		const char* name;
		void (*draw)(Painter&);
	} cases[] = {
		{"rectangle", [](Painter& p) { p.FillRect(BRect(1, 2, 5, 4)); }},
		{"thick line", [](Painter& p) {
			p.SetPenSize(2);
			p.StrokeLine(BPoint(1, 1), BPoint(9, 6));
		}},
		{"round rectangle", [](Painter& p) { p.StrokeRoundRect(BRect(0, 0, 10, 8), 3, 3); }},
		{"pattern", [](Painter& p) { p.FillRect(BRect(0, 0, 11, 9), B_MIXED_COLORS); }},
		{"clipped ellipse", [](Painter& p) {
			const BRect clip(2, 2, 6, 9);
			p.SetClipping(&clip, 1);
			p.FillEllipse(BRect(0, 0, 11, 9));
		}},
		{"bitmap, scaled up", [](Painter& p) {
			p.DrawBitmap(bitmap, B_RGB32, 8, BRect(0, 0, 1, 1), BRect(0, 0, 1, 1),
				BRect(3, 3, 6, 6));
		}},
		{"copy", [](Painter& p) {
			p.FillRect(BRect(0, 0, 3, 3));
			p.CopyBits(BRect(0, 0, 4, 4), BRect(5, 4, 9, 8));
		}},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		Painter single(12, 10);
		Painter twice(12, 10, 2);
		for (Painter* painter : {&single, &twice}) {
			painter->SetHighColor(kInk);
			painter->SetLowColor(kLow);
			test.draw(*painter);
		}
		ASSERT_EQ(twice.PixelWidth(), 24);
		ASSERT_EQ(twice.PixelHeight(), 20);
		for (int32 y = 0; y < 20; y++) {
			for (int32 x = 0; x < 24; x++)
				ASSERT_EQ(ImagePixel(twice, x, y), single.PixelAt(x / 2, y / 2))
					<< "(" << x << ", " << y << ")";
		}
	}
}

// Text keeps its layout in points and uses the finer pixels for its glyphs.
TEST(PainterScaleTest, TextIsDrawnWithTheFinerPixels)
{
	ServerFont font(ServerFontRole::kPlain);
	Painter single(80, 20);
	Painter twice(80, 20, 2);
	for (Painter* painter : {&single, &twice}) {
		painter->SetHighColor({0, 0, 0, 255});
		painter->DrawString("Shell", -1, BPoint(2, 14), font);
	}
	auto inkBox = [](const Painter& painter) {
		BRect box;
		for (int32 y = 0; y < painter.PixelHeight(); y++) {
			for (int32 x = 0; x < painter.PixelWidth(); x++) {
				// Counts pixels darker than half, so faint antialiased edges do not widen the box.
				// The first such pixel starts the box, which is invalid until then; later ones
				// extend it.
				if ((ImagePixel(painter, x, y) & 0xff) < 128)
					box = box.IsValid() ? box | BRect(x, y, x, y) : BRect(x, y, x, y);
			}
		}
		return box;
	};
	BRect small = inkBox(single);
	BRect large = inkBox(twice);
	ASSERT_TRUE(small.IsValid());
	// The large box is in pixels, so it is halved to compare with points. The tolerances leave
	// room for edges that fall differently on the finer grid.
	EXPECT_NEAR(large.left / 2, small.left, 1);
	EXPECT_NEAR(large.bottom / 2, small.bottom, 1);
	EXPECT_NEAR(large.Width(), 2 * small.Width(), 3);
	// Not the small text's pixels doubled: some pair of neighbours within a point differs.
	bool finer = false;
	// Looks at the upper left and lower right pixel of each two by two block. Doubled pixels would
	// agree in every block, so one difference is enough and ends both loops.
	for (int32 y = 0; y < twice.PixelHeight() && !finer; y += 2) {
		for (int32 x = 0; x < twice.PixelWidth() && !finer; x += 2)
			finer = ImagePixel(twice, x, y) != ImagePixel(twice, x + 1, y + 1);
	}
	EXPECT_TRUE(finer);
}
