/*
 * Checks on rendered pixels that the text view inside a StatusView keeps a visible border once
 * text has been set. The fixture puts the view along the bottom of a shown window; the test then
 * reads the presented pixels along the text view's four edges and one pixel inside it.
 */
#include <Window.h>

#include "Colors.h"
#include "StatusView.h"
#include "kit/interface/support/DesktopFixture.h"

namespace {

// The status line as the shell window lays it out: 13 pixels high along a window's bottom.
class StatusViewTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new BWindow(BRect(100, 100, 420, 170), "status", B_TITLED_WINDOW, 0);
		BRect bounds = window->Bounds();
		status = new StatusView(BRect(0, bounds.bottom - 13, bounds.right, bounds.bottom),
			"statusView", yelCol);
		window->AddChild(status);
		Locked(window, [&] { status->NewText(" ..."); });
		ShowAndSettle(window);
	}

	BWindow* window;
	StatusView* status;
};

TEST_F(StatusViewTest, TextViewKeepsItsFrameUnderTheText)
{
	BRect text;
	Locked(window, [&] {
		BView* view = window->FindView("statusTextView");
		ASSERT_NE(view, nullptr);
		text = view->ConvertToScreen(view->Bounds());
	});
	// The window's content starts at (100, 100) on the screen, so this turns screen coordinates
	// into the window coordinates that WindowPixel takes. Moving the window in SetUp means
	// changing this offset too.
	text.OffsetBy(-100, -100);
	// The rounded corners leave the two pixels next to each corner.
	for (float x = text.left + 2; x <= text.right - 2; x++) {
		EXPECT_EQ(desktop->WindowPixel(window, BPoint(x, text.top)), greyColShade) << x;
		EXPECT_EQ(desktop->WindowPixel(window, BPoint(x, text.bottom)), greyColShade) << x;
	}
	for (float y = text.top + 2; y <= text.bottom - 2; y++) {
		EXPECT_EQ(desktop->WindowPixel(window, BPoint(text.left, y)), greyColShade) << y;
		EXPECT_EQ(desktop->WindowPixel(window, BPoint(text.right, y)), greyColShade) << y;
	}
	EXPECT_EQ(desktop->WindowPixel(window, BPoint(text.right - 4, text.top + 6)), greyDawn)
		<< "the inside is the text view's background";
}

}
