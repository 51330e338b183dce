/*
 * Tests hover colours, window dragging and font limits of the Y widgets by their visible results.
 * HoverControlsTest moves the pointer over a label and counts the pixels in the hover colour;
 * MenuBarDragTest builds on it, holds a button down on a menu bar and compares window positions.
 * FontRuleTest runs CheckFontRule in child processes and judges each by its exit status. The
 * pointer tests wait for the desktop to go idle, or for a menu to open, before they read a result.
 */
#include <functional>
#include <memory>

#include <Font.h>
#include <Menu.h>
#include <MenuItem.h>
#include <ServerFont.h>
#include <YCheckBox.h>
#include <YMenu.h>
#include <YMenuBar.h>
#include <YStringView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const rgb_color kHoverBlue = {0, 90, 130, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kLightGrey = {235, 235, 235, 255};

// Quit releases the lock and deletes the window, so there is nothing to unlock afterwards.
void
QuitWindow(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}

}


class HoverControlsTest : public DesktopFixture {
protected:
	// Pixels of the view, as presented, that show exactly the colour.
	int CountPixels(BWindow* window, BView* view, rgb_color color)
	{
		// Frame is in the parent's coordinates, which match the window's only because the views
		// counted here are direct children of the window. Both loops include the last coordinate,
		// since a BRect's right and bottom edges belong to it: 10 to 150 makes 141 columns.
		BRect frame;
		Locked(window, [&] { frame = view->Frame(); });
		int count = 0;
		for (float y = frame.top; y <= frame.bottom; y++) {
			for (float x = frame.left; x <= frame.right; x++) {
				if (SameColor(desktop->WindowPixel(window, BPoint(x, y)), color))
					count++;
			}
		}
		return count;
	}
};


TEST_F(HoverControlsTest, LabelTurnsBlueWhileThePointerIsOver)
{
	struct Case {
		const char* name;
		std::function<BView*()> make;
	};
	const Case cases[] = {
		{"check box", [] {
			return new YCheckBox(BRect(10, 10, 150, 30), "box", "Stay on top", NULL,
				B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE);
		}},
		{"string view", [] {
			return new YStringView(BRect(10, 10, 150, 30), "string", "Command", B_FOLLOW_LEFT_TOP,
				B_WILL_DRAW);
		}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BWindow* window = new BWindow(BRect(100, 100, 299, 199), c.name, B_TITLED_WINDOW, 0);
		BView* view = c.make();
		window->AddChild(view);
		ShowAndSettle(window);
		EXPECT_EQ(CountPixels(window, view, kHoverBlue), 0);

		// With the window's content at (100, 100), this screen point is (40, 20) in the window,
		// inside the view's frame of (10, 10) to (150, 30).
		desktop->MovePointer(BPoint(140, 120));
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] { EXPECT_EQ(view->HighColor(), kHoverBlue); });
		const int blue = CountPixels(window, view, kHoverBlue);
		EXPECT_GT(blue, 0) << "entering redraws the label in blue";

		desktop->MovePointer(BPoint(145, 121));
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_EQ(CountPixels(window, view, kHoverBlue), blue) << "moving inside changes nothing";

		// This is (150, 80) in the window, below the view but still over the window. It also
		// leaves the pointer off the label, so the next case starts from zero blue pixels.
		desktop->MovePointer(BPoint(250, 180));
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] { EXPECT_EQ(view->HighColor(), kBlack); });
		EXPECT_EQ(CountPixels(window, view, kHoverBlue), 0) << "leaving redraws it black";
		QuitWindow(window);
	}
}


TEST_F(HoverControlsTest, StringViewStandsOnLightGrey)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "string", B_TITLED_WINDOW, 0);
	YStringView* view = new YStringView(BRect(10, 10, 150, 30), "string", "", B_FOLLOW_LEFT_TOP,
		B_WILL_DRAW);
	window->AddChild(view);
	ShowAndSettle(window);
	Locked(window, [&] { EXPECT_EQ(view->ViewColor(), kLightGrey); });
	// The middle of the view's frame. Reading the pixel shows that the colour reaches the screen,
	// which the property alone would not.
	EXPECT_EQ(desktop->WindowPixel(window, BPoint(80, 20)), kLightGrey);
}


class MenuBarDragTest : public HoverControlsTest {
protected:
	void SetUp() override
	{
		HoverControlsTest::SetUp();
		window = new BWindow(BRect(200, 200, 499, 299), "drag", B_TITLED_WINDOW, 0);
		bar = new YMenuBar(BRect(0, 0, 299, 19), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
			B_ITEMS_IN_ROW, false);
		YMenu* menu = new YMenu("File", bar, B_ITEMS_IN_COLUMN);
		menu->AddItem(new BMenuItem("About", new BMessage('abou')));
		bar->AddItem(menu);
		window->AddChild(bar);
		ShowAndSettle(window);
	}

	BPoint LeftTop()
	{
		BPoint where;
		Locked(window, [&] { where = window->Frame().LeftTop(); });
		return where;
	}

	void MoveInSteps(BPoint from, BPoint by)
	{
		// Moves a quarter of the way at a time, so the drag has to follow several pointer moves.
		// For (40, 30) the offsets are (10, 7.5), (20, 15), (30, 22.5) and (40, 30), each counted
		// from the start so that no error adds up.
		for (int step = 1; step <= 4; step++) {
			desktop->MovePointer(from + BPoint(by.x * step / 4, by.y * step / 4));
			ASSERT_TRUE(desktop->WaitIdle());
		}
	}

	BWindow* window = NULL;
	YMenuBar* bar = NULL;
};


TEST_F(MenuBarDragTest, PressWhereNoMenuOpensDragsTheWindow)
{
	const BPoint start = LeftTop();
	// 250 pixels across is far to the right of the bar's only menu but still on the bar, which
	// spans 0 to 299 across and 0 to 19 down.
	const BPoint grab(start.x + 250, start.y + 10);
	desktop->MovePointer(grab);
	desktop->PressButtons();
	ASSERT_TRUE(desktop->WaitIdle());
	MoveInSteps(grab, BPoint(40, 30));
	EXPECT_EQ(LeftTop(), start + BPoint(40, 30)) << "the grab point stays under the pointer";

	desktop->ReleaseButtons();
	ASSERT_TRUE(desktop->WaitIdle());
	// The pointer now rests on the same spot of the moved bar, so these moves would carry the
	// window further if the release had not ended the drag.
	MoveInSteps(grab + BPoint(40, 30), BPoint(20, 20));
	EXPECT_EQ(LeftTop(), start + BPoint(40, 30)) << "releasing ends the drag";
}


TEST_F(MenuBarDragTest, OpeningAMenuEndsTheDrag)
{
	const BPoint start = LeftTop();
	const BPoint title(start.x + 15, start.y + 10);
	desktop->MovePointer(title);
	desktop->PressButtons();
	// An open menu has a window of its own, so a second window on the desktop shows that it is up.
	ASSERT_TRUE(desktop->WaitFor([&] { return desktop->Windows().size() > 1; }))
		<< "the menu opened";
	MoveInSteps(title, BPoint(30, 0));
	EXPECT_EQ(LeftTop(), start) << "the window no longer follows the pointer";
	desktop->ReleaseButtons();
	const char escape[] = {B_ESCAPE, 0};
	desktop->PressKey(escape);
	ASSERT_TRUE(desktop->WaitIdle());
}


// The platform fonts are read once per process, so each size is tried in a process of its own.
class FontRuleTest : public testing::Test {
protected:
	// The threadsafe style starts the test binary anew for each death test instead of only
	// forking, so the child has not read any fonts yet.
	static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};


namespace {

struct FontCase {
	const char* name;
	float platformSize;
	float requestedHeight;
	float expectedSize;
};

// Runs in the child process: the exit status tells whether every widget kept the rule.
int
CheckFontRule(const FontCase& c)
{
	// The defaults must be set before the first widget or BFont is made; later the fonts would
	// already have been read.
	ServerFont::SetDefault(ServerFontRole::kPlain, "DejaVu Sans", "Book", c.platformSize);
	ServerFont::SetDefault(ServerFontRole::kBold, "DejaVu Sans", "Bold", c.platformSize);
	const BRect frame(0, 0, 150, c.requestedHeight);
	// The plain platform widgets get the same frame as the Y widgets. Their height after
	// construction is the reference for what the platform makes of the requested one.
	BCheckBox plain(frame, "plain", "Label", NULL, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	YCheckBox box(frame, "box", "Label", NULL, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	BStringView plainString(frame, "plain", "Label", B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	YStringView string(frame, "string", "Label", B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	YMenuBar bar(BRect(0, 0, 150, 19), "bar", B_FOLLOW_LEFT_TOP, B_ITEMS_IN_ROW, true);
	YMenu menu("menu", &bar, B_ITEMS_IN_COLUMN);
	BFont twelve(be_plain_font);
	twelve.SetSize(12);
	font_height height;
	twelve.GetHeight(&height);
	BFont twelveBold(be_bold_font);
	twelveBold.SetSize(12);
	font_height boldHeight;
	twelveBold.GetHeight(&boldHeight);
	const bool reduced = c.platformSize > 12;
	// Where the platform enlarged the frame for a font above 12 points, the height must follow
	// from the 12 point metrics instead. At 14 points a requested 8 that was enlarged takes ascent
	// + descent + 6, while a requested 40 that the platform left alone stays 40. At 10 points
	// reduced is false and the platform's height counts.
	auto expectedHeight = [&](const BView& platform, const font_height& h) {
		if (reduced && frame.Height() < platform.Bounds().Height())
			return h.ascent + h.descent + 6;
		return platform.Bounds().Height();
	};
	BFont font;
	// Failures are collected rather than returned at once, so stderr names each widget that broke
	// the rule.
	bool ok = true;
	const BView* views[] = {&box, &string, &bar, &menu};
	for (const BView* view : views) {
		view->GetFont(&font);
		if (font.Size() != c.expectedSize) {
			fprintf(stderr, "%s: %g points\n", view->Name(), font.Size());
			ok = false;
		}
	}
	if (box.Bounds().Height() != expectedHeight(plain, height)) {
		fprintf(stderr, "box: %g high\n", box.Bounds().Height());
		ok = false;
	}
	// Uses the bold metrics because the string view is expected to be bold, which the face check
	// below confirms.
	if (string.Bounds().Height() != expectedHeight(plainString, boldHeight)) {
		fprintf(stderr, "string: %g high\n", string.Bounds().Height());
		ok = false;
	}
	string.GetFont(&font);
	if (!(font.Face() & B_BOLD_FACE)) {
		fprintf(stderr, "string: not bold\n");
		ok = false;
	}
	return ok ? 0 : 1;
}

}


TEST_F(FontRuleTest, FontsNeverExceedTwelvePoints)
{
	const FontCase cases[] = {
		{"10 points stay", 10, 8, 10},
		{"14 points become 12", 14, 8, 12},
		{"14 points become 12 in a frame tall enough", 14, 40, 12},
	};
	for (const FontCase& c : cases) {
		SCOPED_TRACE(c.name);
		// The statement runs in the child only; exit turns the result into the status that the
		// parent compares with 0.
		EXPECT_EXIT(exit(CheckFontRule(c)), testing::ExitedWithCode(0), "");
	}
}
