// A line far wider than its view is drawn only where it shows: wherever it is scrolled to and
// whatever part of it is redrawn, the pixels must be those of the whole line.
#include <string>
#include <vector>

#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const int32 kDots = 3000;
const char kMarks[] = "MMMM";

class TextViewLongLineTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new BWindow(BRect(100, 100, 399, 139), "long", B_TITLED_WINDOW, 0);
		const BRect frame(0, 0, 299, 39);
		view = new BTextView(frame, "text", frame.InsetByCopy(2, 2), B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW);
		view->SetWordWrap(false);
		view->SetViewColor(make_color(255, 255, 255));
		text = std::string(kDots, '.') + kMarks + std::string(kDots, '.');
		view->SetText(text.c_str());
		window->AddChild(view);
		ShowAndSettle(window);
	}

	void TearDown() override
	{
		if (window->Lock())
			window->Quit();
		DesktopFixture::TearDown();
	}

	// The line's pixels, one row of its upper half (where only the marks have ink) and one of
	// its lower half (where the dots have).
	std::vector<rgb_color> Rows()
	{
		float height;
		BPoint top;
		Locked(window, [&] { top = view->PointAt(0, &height) - view->Bounds().LeftTop(); });
		std::vector<rgb_color> pixels;
		for (float y : {top.y + height / 3, top.y + height - 4}) {
			for (float x = 0; x < 300; x++)
				pixels.push_back(desktop->WindowPixel(window, BPoint(x, y)));
		}
		return pixels;
	}

	static bool Ink(const std::vector<rgb_color>& pixels, size_t from, size_t to)
	{
		for (size_t i = from; i < to; i++) {
			if (pixels[i].red < 160)
				return true;
		}
		return false;
	}

	BWindow* window = NULL;
	BTextView* view = NULL;
	std::string text;
};


TEST_F(TextViewLongLineTest, ShowsTheLineWhereverItIsScrolled)
{
	struct Case {
		const char* name;
		int32 offset;
		bool marksShow;
	};
	const Case cases[] = {
		{"the start", 0, false},
		{"the marks", kDots + 2, true},
		{"the end", int32(2 * kDots + 4), false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Locked(window, [&] { view->ScrollToOffset(c.offset); });
		ASSERT_TRUE(desktop->WaitIdle());
		const std::vector<rgb_color> rows = Rows();
		EXPECT_EQ(Ink(rows, 0, 300), c.marksShow) << "the marks' upper half";
		EXPECT_TRUE(Ink(rows, 300 + 5, 300 + 40)) << "dots at the view's left";
		if (c.offset < int32(text.size()) - 10) {
			EXPECT_TRUE(Ink(rows, 300 + 260, 300 + 295)) << "dots at the view's right";
		}

		// A redraw of a narrow strip, as a caret blink makes, leaves the same pixels.
		Locked(window, [&] {
			BRect strip = view->Bounds();
			strip.left += 140;
			strip.right = strip.left + 3;
			view->Invalidate(strip);
		});
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_TRUE(Rows() == rows) << "a partial redraw changed the line";
	}
}

}
