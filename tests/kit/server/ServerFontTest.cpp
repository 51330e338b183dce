// Server fonts: defaults, pango metrics, the advance table, and where DrawString puts its ink.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <vector>

#include <Painter.h>
#include <ServerFont.h>

namespace {

// Compares the ways a ServerFont can measure text with one another and with the pixels that
// Painter draws. StringWidth is held against the sum of Advance and against LayoutWidth;
// DrawString's ink, gathered by ink_of, is held against the font's height and width. Some tests do
// this from several threads, where fonts of the same face share what is loaded. The defaults per
// role are shared by the whole process, so a test that changes one has to put it back.
TEST(ServerFontTest, RolesGiveTheDejaVuDefaults)
{
	const struct {
		ServerFontRole role;
		const char* family;
		const char* style;
		bool fixed;
	} cases[] = {
		{ServerFontRole::kPlain, "DejaVu Sans", "Book", false},
		{ServerFontRole::kBold, "DejaVu Sans", "Bold", false},
		{ServerFontRole::kFixed, "DejaVu Sans Mono", "Book", true},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.family);
		const ServerFont font(test.role);
		EXPECT_STREQ(font.Family(), test.family);
		EXPECT_STREQ(font.Style(), test.style);
		EXPECT_EQ(font.Size(), 12);
		EXPECT_EQ(font.IsFixed(), test.fixed);
	}
	EXPECT_EQ(ServerFont(), ServerFont(ServerFontRole::kPlain));
	EXPECT_NE(ServerFont(ServerFontRole::kBold), ServerFont(ServerFontRole::kPlain));
	EXPECT_GT(ServerFont(ServerFontRole::kBold).StringWidth("Launch"),
		ServerFont().StringWidth("Launch"));
}

TEST(ServerFontTest, DefaultsCanBeChanged)
{
	ServerFont::SetDefault(ServerFontRole::kFixed, "DejaVu Sans Mono", "Bold", 14);
	const ServerFont changed(ServerFontRole::kFixed);
	// Restores the values the other tests expect before anything is checked. The font made in
	// between must keep Bold at 14, so a font takes its defaults when it is constructed and does
	// not follow them later.
	ServerFont::SetDefault(ServerFontRole::kFixed, "DejaVu Sans Mono", "Book", 12);
	EXPECT_STREQ(changed.Style(), "Bold");
	EXPECT_EQ(changed.Size(), 14);
	EXPECT_EQ(ServerFont(ServerFontRole::kFixed).Size(), 12);
}

TEST(ServerFontTest, MetricsFollowTheSize)
{
	ServerFont font;
	float ascent, descent, leading;
	font.GetHeight(&ascent, &descent, &leading);
	EXPECT_GT(ascent, 8);
	EXPECT_LT(ascent, 14);
	EXPECT_GT(descent, 1);
	EXPECT_LT(descent, ascent);
	EXPECT_GE(leading, 0);

	font.SetSize(24);
	float bigAscent;
	font.GetHeight(&bigAscent, nullptr, nullptr);
	// Twice the size gives about twice the figures; a difference of 1 is allowed for rounding.
	EXPECT_NEAR(bigAscent, 2 * ascent, 1);
	EXPECT_NEAR(font.StringWidth("Tamblet"), 2 * ServerFont().StringWidth("Tamblet"), 1);
}

TEST(ServerFontTest, StringWidthSumsTheAdvances)
{
	const ServerFont font;
	// The last character takes two bytes in UTF-8 but has one advance, that of 0xe9.
	const char* text = "cd ~/é";
	const float sum = font.Advance('c') + font.Advance('d') + font.Advance(' ')
		+ font.Advance('~') + font.Advance('/') + font.Advance(0xe9);
	EXPECT_FLOAT_EQ(font.StringWidth(text), sum);
	// The length counts bytes from the start: two of them are "cd".
	EXPECT_FLOAT_EQ(font.StringWidth(text, 2), font.Advance('c') + font.Advance('d'));
	EXPECT_GT(font.Advance(0x4e2d), 0) << "a character from a fallback font";
	EXPECT_EQ(font.StringWidth(""), 0);
	EXPECT_EQ(font.StringWidth(nullptr), 0);
	// A cut multi-byte sequence counts as one replacement character, never a read past the end.
	EXPECT_FLOAT_EQ(font.StringWidth("\xc3", 1), font.Advance(0xfffd));
}

TEST(ServerFontTest, AdvanceTableMatchesPangoLayout)
{
	const struct {
		ServerFontRole role;
		float size;
		const char* text;
	} cases[] = {
		{ServerFontRole::kFixed, 12, "ls -la /boot/home | grep Tamblet"},
		{ServerFontRole::kPlain, 12, "Working... cd /boot/home"},
		// Kerning pairs and ligature candidates: drawn without either, as the table measures.
		{ServerFontRole::kPlain, 12, "AVAWAYTeToLT office fly"},
		{ServerFontRole::kBold, 9, "AVAWAYTeToLT office fly"},
		{ServerFontRole::kPlain, 17, "Tamblet Version \u00e9t\u00e9"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.text);
		ServerFont font(test.role);
		font.SetSize(test.size);
		EXPECT_NEAR(font.StringWidth(test.text), font.LayoutWidth(test.text), 0.05f);
	}
}

// The table is measured from one layout of all printable characters; each must keep the advance
// it has when pango shapes it alone.
TEST(ServerFontTest, AsciiAdvancesEqualSingleCharacterLayouts)
{
	const struct {
		ServerFontRole role;
		float size;
	} cases[] = {
		{ServerFontRole::kPlain, 12},
		{ServerFontRole::kBold, 12},
		{ServerFontRole::kFixed, 12},
		{ServerFontRole::kPlain, 9.5f},
		{ServerFontRole::kBold, 23},
	};
	for (const auto& test : cases) {
		ServerFont font(test.role);
		font.SetSize(test.size);
		// Runs from the space to '~', the printable ASCII characters.
		for (char c = 0x20; c < 0x7f; c++) {
			SCOPED_TRACE(testing::Message() << font.Family() << " " << font.Style() << " "
				<< test.size << " '" << c << "'");
			// The length must be given, as no NUL follows the single char. The comparison is
			// exact, without the tolerance used for whole strings.
			EXPECT_EQ(font.Advance(uint8(c)), font.LayoutWidth(&c, 1));
		}
	}
}

// A face loads itself on first use, which may come from several threads at once, each asking
// for a different part first.
TEST(ServerFontTest, FirstUseFromSeveralThreadsLoadsTheFaceOnce)
{
	// Constructed here but not measured until the workers are done, so that the first use is left
	// to them. No other test in these lines asks for Oblique, which would load the face early.
	const ServerFont reference("DejaVu Sans", "Oblique", 13.25f);
	auto measure = [](int32 first) {
		const ServerFont font("DejaVu Sans", "Oblique", 13.25f);
		std::vector<float> figures(4);
		for (int32 i = 0; i < 4; i++) {
			// Rotates the order of the four questions: worker 0 asks 0, 1, 2, 3 and worker 3 asks
			// 3, 0, 1, 2. Eight workers begin with each question twice. The result's place depends
			// on the question, not on the order.
			switch ((first + i) % 4) {
				case 0:
					figures[0] = font.StringWidth("Launch \xc3\xa9t\xc3\xa9");
					break;
				case 1:
					font.GetHeight(&figures[1], nullptr, nullptr);
					break;
				case 2:
					figures[2] = font.IsFixed() ? 1 : 0;
					break;
				case 3:
					figures[3] = font.LayoutWidth("Launch");
					break;
			}
		}
		return figures;
	};
	std::vector<std::future<std::vector<float>>> workers;
	for (int32 first = 0; first < 8; first++)
		workers.push_back(std::async(std::launch::async, measure, first));
	std::vector<std::vector<float>> results;
	for (auto& worker : workers) {
		ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
		results.push_back(worker.get());
	}
	for (const auto& figures : results)
		EXPECT_EQ(figures, results[0]);
	EXPECT_GT(results[0][0], results[0][3]);
	EXPECT_GT(results[0][1], 8);
	EXPECT_EQ(results[0][2], 0);
	EXPECT_NEAR(results[0][0], reference.LayoutWidth("Launch \xc3\xa9t\xc3\xa9"), 0.05f);
}

// The start values let the first inked pixel set all four sides. Without ink right stays -1, which
// the tests use as the sign of an empty image.
struct InkBox {
	int32 left = INT32_MAX;
	int32 top = INT32_MAX;
	int32 right = -1;
	int32 bottom = -1;
};

InkBox ink_of(const Painter& painter)
{
	InkBox box;
	for (int32 y = 0; y < painter.Height(); y++) {
		for (int32 x = 0; x < painter.Width(); x++) {
			// Anything but pure white is ink, so even the faintest antialiased pixel must lie
			// within the limits.
			if (painter.PixelAt(x, y) == 0xffffffff)
				continue;
			box.left = std::min(box.left, x);
			box.right = std::max(box.right, x);
			box.top = std::min(box.top, y);
			box.bottom = std::max(box.bottom, y);
		}
	}
	return box;
}

TEST(ServerFontTest, DrawStringInksInsideTheMetricsBox)
{
	const struct {
		const char* name;
		ServerFontRole role;
		const char* text;
		BPoint origin;
	} cases[] = {
		{"plain with descenders", ServerFontRole::kPlain, "Hgjq|", BPoint(0, 0)},
		{"bold", ServerFontRole::kBold, "WORKING", BPoint(0, 0)},
		{"fixed in an offset view", ServerFontRole::kFixed, "$ pwd_", BPoint(7, 4)},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		const ServerFont font(test.role);
		float ascent, descent;
		font.GetHeight(&ascent, &descent, nullptr);
		Painter painter(140, 50);
		painter.SetHighColor(rgb_color{0, 0, 0, 255});
		painter.SetOrigin(test.origin);
		const BPoint baseline(10, 25);
		const float width = painter.DrawString(test.text, -1, baseline, font);
		EXPECT_FLOAT_EQ(width, font.StringWidth(test.text));

		const InkBox box = ink_of(painter);
		// The baseline is given in view coordinates and the ink is found in image ones, so the
		// origin is added: (10, 25) with origin (7, 4) becomes (17, 29).
		const int32 x = int32(baseline.x + test.origin.x);
		const int32 y = int32(baseline.y + test.origin.y);
		ASSERT_GE(box.right, 0) << "no ink";
		// One pixel of room on the left, for a glyph that reaches slightly over its start.
		EXPECT_GE(box.left, x - 1);
		EXPECT_LE(box.right, x + int32(std::ceil(width)));
		EXPECT_GE(box.top, y - int32(std::ceil(ascent)));
		EXPECT_LT(box.top, y - int32(ascent / 2)) << "capitals reach well above the baseline";
		EXPECT_LE(box.bottom, y + int32(std::ceil(descent)));
	}
}

TEST(ServerFontTest, DrawStringStaysInsideTheClipping)
{
	Painter painter(100, 40);
	painter.SetHighColor(rgb_color{0, 0, 0, 255});
	// Leaves rows 0 to 9 open. The baseline is at row 25 and the ascent at this size is below 14,
	// so the text lies wholly beneath them.
	const BRect clip[] = {BRect(0, 0, 99, 9)};
	painter.SetClipping(clip, 1);
	painter.DrawString("Clipped", -1, BPoint(5, 25), ServerFont());
	EXPECT_LT(ink_of(painter).right, 0);

	painter.ClearClipping();
	painter.DrawString("Seen", 2, BPoint(5, 25), ServerFont());
	const InkBox box = ink_of(painter);
	// Two bytes were asked for, so the ink has to end with the width of "Se".
	EXPECT_LE(box.right, 5 + int32(std::ceil(ServerFont().StringWidth("Se"))));
}

// Windows draw and measure text on their own threads at once.
TEST(ServerFontTest, FontsServeSeveralThreadsAtOnce)
{
	// Font and painter belong to the thread, so whatever the threads share lies behind them. The
	// characters are beyond ASCII, and measuring alternates with drawing to make the two overlap.
	auto work = [](uint32 first) {
		ServerFont font(ServerFontRole::kBold);
		font.SetSize(11);
		Painter painter(200, 30);
		float total = 0;
		for (uint32 c = first; c < first + 40; c++) {
			total += font.Advance(c);
			painter.DrawString("\xc3\xa9t\xc3\xa9", -1, BPoint(2, 20), font);
		}
		return total;
	};
	std::vector<std::future<float>> workers;
	// Two workers take the same forty characters and must reach exactly the same total; the third
	// measures others meanwhile.
	for (uint32 first : {0x100u, 0x100u, 0x400u})
		workers.push_back(std::async(std::launch::async, work, first));
	std::vector<float> totals;
	for (auto& worker : workers) {
		ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
		totals.push_back(worker.get());
	}
	EXPECT_EQ(totals[0], totals[1]);
	EXPECT_GT(totals[2], 0);
}

} // namespace
