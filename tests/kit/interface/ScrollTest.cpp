/*
 * Tests a text view inside a scroll view with a vertical bar, checking that the view's position
 * and the bar's value agree whichever side moves. Each test first calls ShowScrolledText(), which
 * fills the fixture's pointers, and those that scroll then add enough lines to overflow the
 * window. Views are changed and read with the window locked, while clicks, drags and wheel turns
 * happen with it unlocked and are followed by a wait until the desktop is idle.
 */
#include <string>

#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

class ScrollTest : public DesktopFixture {
protected:
	// A window at (100, 100) holding a word-wrapping text view in a scroll view with a vertical
	// bar, as an output window has it.
	void ShowScrolledText()
	{
		window = new BWindow(BRect(100, 100, 399, 299), "scroll", B_DOCUMENT_WINDOW, 0);
		BRect frame = window->Bounds();
		// Leaves a strip at the right for the bar, which the scroll view places beside the text.
		frame.right -= B_V_SCROLL_BAR_WIDTH;
		text = new BTextView(frame, "tview", BRect(0, 0, frame.Width(), frame.Height()),
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		text->MakeEditable(false);
		scroll = new BScrollView("scroll_view", text, B_FOLLOW_ALL_SIDES, 0, false, true);
		window->AddChild(scroll);
		ShowAndSettle(window);
		bar = scroll->ScrollBar(B_VERTICAL);
	}

	void AppendLines(int32 count)
	{
		// Numbering starts again at 0 on each call. The caller holds the window's lock, as the
		// text belongs to a shown window.
		for (int32 i = 0; i < count; i++) {
			const std::string line = "line " + std::to_string(i) + "\n";
			text->Insert(text->TextLength(), line.c_str(), int32(line.size()));
		}
	}

	BWindow* window = NULL;
	BTextView* text = NULL;
	BScrollView* scroll = NULL;
	BScrollBar* bar = NULL;
};


TEST_F(ScrollTest, ScrollViewWrapsItsTarget)
{
	ShowScrolledText();
	Locked(window, [&] {
		ASSERT_NE(bar, nullptr);
		EXPECT_EQ(scroll->ScrollBar(B_HORIZONTAL), nullptr);
		EXPECT_EQ(scroll->Target(), text);
		EXPECT_EQ(bar->Target(), text);
		EXPECT_EQ(text->Frame().LeftTop(), BPoint(2, 2)) << "inside the fancy border";
		EXPECT_EQ(bar->Frame().left, text->Frame().right + 1);
		// Width() is right minus left, one less than the pixels covered.
		EXPECT_EQ(bar->Frame().Width() + 1, B_V_SCROLL_BAR_WIDTH);
		EXPECT_EQ(bar->Frame().right, scroll->Bounds().right - 2);
	});
}


TEST_F(ScrollTest, AppendedLinesGrowTheRange)
{
	ShowScrolledText();
	float emptyMax = -1;
	float max = -1;
	Locked(window, [&] {
		bar->GetRange(NULL, &emptyMax);
		AppendLines(100);
		bar->GetRange(NULL, &max);
		const float content = text->TextHeight(0, text->CountLines() - 1);
		EXPECT_EQ(emptyMax, 0) << "everything shows: nothing to scroll";
		// The furthest scroll position is the text's height less the visible height, which is
		// Height() + 1 pixels. Two pixels of slack are allowed.
		EXPECT_NEAR(max, content - text->Bounds().Height() - 1, 2.0f);
		EXPECT_LT(bar->Proportion(), 0.5f);
		AppendLines(100);
		float grown;
		bar->GetRange(NULL, &grown);
		EXPECT_GT(grown, max);
	});
}


TEST_F(ScrollTest, ScrollToOffsetBringsTheLastLineIntoView)
{
	ShowScrolledText();
	Locked(window, [&] {
		AppendLines(200);
		text->ScrollToOffset(text->TextLength());
		float height;
		const BPoint last = text->PointAt(text->TextLength(), &height);
		const BRect bounds = text->Bounds();
		EXPECT_GE(last.y, bounds.top);
		// A line starting at 185 and 15 high ends at 200, which just fits when the last visible
		// row is 199.
		EXPECT_LE(last.y + height, bounds.bottom + 1);
		EXPECT_EQ(bar->Value(), bounds.top) << "the bar follows the view's own scrolling";
	});
}


TEST_F(ScrollTest, ClicksOnTheBarScroll)
{
	ShowScrolledText();
	float smallStep = 0;
	float largeStep = 0;
	BPoint belowThumb;
	BPoint downArrow;
	Locked(window, [&] {
		AppendLines(200);
		bar->GetSteps(&smallStep, &largeStep);
		const BRect frame = bar->Bounds();
		// The text is still at its top, so the thumb is at the upper end and a point 30 pixels
		// above the bottom is on the track. Three pixels above the bottom is the arrow.
		belowThumb = bar->ConvertToScreen(BPoint(frame.Width() / 2, frame.bottom - 30));
		downArrow = bar->ConvertToScreen(BPoint(frame.Width() / 2, frame.bottom - 3));
	});
	desktop->Click(belowThumb);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_GT(largeStep, smallStep);
		EXPECT_EQ(text->Bounds().top, largeStep) << "a click in the track pages";
		EXPECT_EQ(bar->Value(), largeStep);
	});
	desktop->Click(downArrow);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(text->Bounds().top, largeStep + smallStep); });
	Locked(window, [&] {
		bar->SetValue(1e9);
		float max;
		bar->GetRange(NULL, &max);
		EXPECT_EQ(bar->Value(), max) << "values stay in the range";
		EXPECT_EQ(text->Bounds().top, max);
	});
}


TEST_F(ScrollTest, DraggingTheThumbScrollsProportionally)
{
	ShowScrolledText();
	BPoint thumb;
	float max = 0;
	Locked(window, [&] {
		AppendLines(200);
		bar->GetRange(NULL, &max);
		// At value 0 the thumb sits at the upper end, so y 20 is on it, below the arrow.
		thumb = bar->ConvertToScreen(BPoint(bar->Bounds().Width() / 2, 20));
	});
	// 500 pixels is more than the whole bar's height of about 200, so the drag runs past the end.
	desktop->Drag(thumb, thumb + BPoint(0, 500), 8);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(bar->Value(), max) << "dragged past the end";
		EXPECT_EQ(text->Bounds().top, max);
	});
}


TEST_F(ScrollTest, PressedThumbStandsOutFromTheTrack)
{
	ShowScrolledText();
	BPoint thumb;
	BPoint track;
	Locked(window, [&] {
		AppendLines(200);
		thumb = bar->ConvertToScreen(BPoint(bar->Bounds().Width() / 2, 20));
		track = bar->ConvertToScreen(BPoint(bar->Bounds().Width() / 2, bar->Bounds().bottom - 30));
	});
	desktop->MovePointer(thumb);
	desktop->PressButtons();
	ASSERT_TRUE(desktop->WaitIdle());
	const rgb_color pressed = desktop->ScreenPixel(thumb);
	EXPECT_NE(pressed, desktop->ScreenPixel(track)) << "the pressed thumb shows on the track";
	desktop->ReleaseButtons();
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_NE(desktop->ScreenPixel(thumb), pressed) << "releasing it shows it raised again";
}


TEST_F(ScrollTest, WheelScrollsThreeLinesANotch)
{
	ShowScrolledText();
	float line = 0;
	float max = 0;
	BPoint overText;
	BPoint overBar;
	Locked(window, [&] {
		AppendLines(200);
		bar->GetSteps(&line, NULL);
		bar->GetRange(NULL, &max);
		overText = text->ConvertToScreen(BPoint(40, 40));
		overBar = bar->ConvertToScreen(BPoint(bar->Bounds().Width() / 2, 40));
	});
	// Each row starts where the one before ended: 0, then 3 lines, 3 + 2 * 3 = 9, still 9, and 9 -
	// 3 = 6. The bar's small step is taken as the height of one line.
	const struct {
		const char* what;
		BPoint where;
		float dx;
		float dy;
		float top;
	} cases[] = {
		{"up at the start stays", overText, 0, -1, 0},
		{"down over the text", overText, 0, 1, 3 * line},
		{"two notches more", overText, 0, 2, 9 * line},
		{"a sideways wheel leaves a vertical-only view", overText, 1, 0, 9 * line},
		{"up over the bar", overBar, 0, -1, 6 * line},
		{"far past the end stops there", overText, 0, 1000, max},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		// The wheel acts on what lies under the pointer, so the pointer is moved first.
		desktop->MovePointer(test.where);
		desktop->Backend()->Wheel(test.dx, test.dy);
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] {
			EXPECT_EQ(text->Bounds().top, test.top);
			EXPECT_EQ(bar->Value(), test.top);
		});
	}
}
