#include <atomic>

#include <Bitmap.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};

class DrawingTest : public DesktopFixture {
protected:
	// Shows a window whose one view fills it and draws with the given call.
	template<typename DrawCall>
	BWindow* ShowDrawing(DrawCall draw, BView** viewOut = nullptr)
	{
		// Keeps its own copy of the callable, since Draw may run again after ShowDrawing has
		// returned. A lambda that captures by reference still points at the test's locals, which
		// must therefore outlive the drawing.
		class DrawingView : public BView {
		public:
			DrawingView(DrawCall call)
				:
				BView(BRect(0, 0, 99, 79), "drawing", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
				fCall(call)
			{
				SetViewColor(kWhite);
			}

			void Draw(BRect) override { fCall(this); }

		private:
			DrawCall fCall;
		};
		BWindow* window = new BWindow(BRect(50, 50, 149, 129), "drawing", B_TITLED_WINDOW, 0);
		BView* view = new DrawingView(draw);
		window->AddChild(view);
		if (viewOut != nullptr)
			*viewOut = view;
		window->Show();
		// ASSERT_TRUE cannot be used in a function that returns a value, so a failed wait is
		// reported and the window returned all the same.
		EXPECT_TRUE(desktop->WaitIdle());
		return window;
	}

	// The point is in the window's content coordinates, which are the view's own while it sits
	// unscrolled at the corner.
	struct PixelCase {
		const char* what;
		BPoint where;
		rgb_color expected;
	};

	void ExpectPixels(BWindow* window, const std::vector<PixelCase>& cases)
	{
		for (const PixelCase& test : cases) {
			SCOPED_TRACE(testing::Message() << test.what << " at " << test.where);
			rgb_color seen = desktop->WindowPixel(window, test.where);
			EXPECT_PRED2(SameColor, seen, test.expected) << seen;
		}
	}
};

TEST_F(DrawingTest, LinesAndRectanglesCoverTheirEdgePixels)
{
	// Both ends belong to a shape: the filled rectangle from (30, 10) to (32, 11) is three pixels
	// by two. The one-point StrokeLine starts at the pen, here (2, 5).
	BWindow* window = ShowDrawing([](BView* view) {
		view->SetHighColor(kBlack);
		view->StrokeLine(BPoint(2, 3), BPoint(8, 3));
		view->MovePenTo(BPoint(2, 5));
		view->StrokeLine(BPoint(2, 9));
		view->StrokeRect(BRect(10, 10, 20, 15));
		view->FillRect(BRect(30, 10, 32, 11));
	});
	ExpectPixels(window, {
		{"line start", BPoint(2, 3), kBlack},
		{"line end", BPoint(8, 3), kBlack},
		{"before the line", BPoint(1, 3), kWhite},
		{"after the line", BPoint(9, 3), kWhite},
		{"line below", BPoint(5, 4), kWhite},
		{"pen line from the pen", BPoint(2, 5), kBlack},
		{"pen line end", BPoint(2, 9), kBlack},
		{"pen line beyond", BPoint(2, 10), kWhite},
		{"rect left top", BPoint(10, 10), kBlack},
		{"rect right bottom", BPoint(20, 15), kBlack},
		{"rect right edge", BPoint(20, 12), kBlack},
		{"rect inside", BPoint(11, 11), kWhite},
		{"rect outside right", BPoint(21, 12), kWhite},
		{"rect outside below", BPoint(15, 16), kWhite},
		{"fill first", BPoint(30, 10), kBlack},
		{"fill last", BPoint(32, 11), kBlack},
		{"fill beyond right", BPoint(33, 10), kWhite},
		{"fill beyond below", BPoint(30, 12), kWhite},
	});
}

TEST_F(DrawingTest, RoundRectangleHasRoundedCorners)
{
	// The corner pixel (10, 10) lies about 8.5 from the arc's centre near (16, 16), beyond the
	// radius of 6, so it stays white.
	BWindow* window = ShowDrawing([](BView* view) {
		view->SetHighColor(kBlack);
		view->FillRoundRect(BRect(10, 10, 39, 29), 6, 6);
		view->StrokeRoundRect(BRect(50, 10, 79, 29), 6, 6);
	});
	ExpectPixels(window, {
		{"fill corner cut", BPoint(10, 10), kWhite},
		{"fill right bottom corner cut", BPoint(39, 29), kWhite},
		{"fill top edge middle", BPoint(25, 10), kBlack},
		{"fill left edge middle", BPoint(10, 20), kBlack},
		{"fill right edge middle", BPoint(39, 20), kBlack},
		{"fill bottom edge middle", BPoint(25, 29), kBlack},
		{"fill centre", BPoint(25, 20), kBlack},
		{"fill beyond", BPoint(40, 20), kWhite},
		{"stroke corner cut", BPoint(50, 10), kWhite},
		{"stroke top edge", BPoint(65, 10), kBlack},
		{"stroke left edge", BPoint(50, 20), kBlack},
		{"stroke hollow", BPoint(65, 20), kWhite},
	});
}

TEST_F(DrawingTest, TiledColourMapBitmapFillsTheView)
{
	// The drag bar's tile: index 27 with one index-29 pixel per row on a rising diagonal.
	BBitmap tile(BRect(0, 0, 7, 7), B_CMAP8);
	uint8* bits = (uint8*)tile.Bits();
	for (int32 y = 0; y < 8; y++) {
		for (int32 x = 0; x < 8; x++)
			bits[y * tile.BytesPerRow() + x] = x == 7 - y ? 29 : 27;
	}
	BView* view = nullptr;
	BWindow* window = ShowDrawing([](BView*) {}, &view);
	Locked(window, [&] { view->SetViewBitmap(&tile, B_FOLLOW_LEFT_TOP, B_TILE_BITMAP); });
	ASSERT_TRUE(desktop->WaitIdle());
	const rgb_color stripe = system_colors()[29];
	const rgb_color ground = system_colors()[27];
	std::vector<PixelCase> cases;
	// A pixel is on the stripe when x mod 8 equals 7 - y mod 8. For (99, 76) that is 3 and 7 - 4 =
	// 3; for (99, 79) it is 3 against 0, so that one is ground.
	for (BPoint where : {BPoint(7, 0), BPoint(0, 7), BPoint(15, 0), BPoint(8, 7),
			BPoint(23, 16), BPoint(99, 76)})
		cases.push_back({"stripe", where, stripe});
	for (BPoint where : {BPoint(0, 0), BPoint(6, 0), BPoint(8, 0), BPoint(9, 7),
			BPoint(50, 50), BPoint(99, 79)})
		cases.push_back({"ground", where, ground});
	ExpectPixels(window, cases);
}

TEST_F(DrawingTest, TextInksWhereItsMetricsSay)
{
	const char* text = "Hamburgefonts";
	const BPoint baseline(10, 40);
	BView* view = nullptr;
	BWindow* window = ShowDrawing([&](BView* self) {
		self->SetHighColor(kBlack);
		self->DrawString(text, baseline);
	}, &view);
	font_height height;
	float width = 0;
	BPoint pen;
	Locked(window, [&] {
		view->GetFontHeight(&height);
		width = view->StringWidth(text);
		pen = view->PenLocation();
	});
	// Drawing the string leaves the pen at its end, one string width right of the start.
	EXPECT_FLOAT_EQ(pen.x, baseline.x + width);
	// Grows to the box around the dark pixels. A new BRect is invalid, so the first such pixel
	// sets it and later ones are joined to it; pale antialiased edges with red of 128 or more are
	// left out.
	BRect ink;
	for (int32 y = 0; y < 80; y++) {
		for (int32 x = 0; x < 100; x++) {
			rgb_color color = desktop->WindowPixel(window, BPoint(x, y));
			if (color.red < 128)
				ink = ink.IsValid() ? ink | BRect(x, y, x, y) : BRect(x, y, x, y);
		}
	}
	ASSERT_TRUE(ink.IsValid()) << "no text was drawn";
	// One pixel of slack on each side covers rounding to whole pixels.
	EXPECT_GE(ink.left, baseline.x - 1);
	EXPECT_LE(ink.right, baseline.x + width + 1);
	EXPECT_GE(ink.top, baseline.y - height.ascent - 1);
	EXPECT_LE(ink.bottom, baseline.y + height.descent + 1);
	// Capitals reach well above the baseline, "g" below it.
	EXPECT_LE(ink.top, baseline.y - height.ascent / 2);
	EXPECT_GT(ink.bottom, baseline.y);
}

TEST_F(DrawingTest, DrawingOutsideDrawShowsAfterTheMessage)
{
	BView* view = nullptr;
	BWindow* window = ShowDrawing([](BView*) {}, &view);
	Locked(window, [&] {
		view->SetHighColor(kBlack);
		view->FillRect(BRect(5, 5, 9, 9));
	});
	ASSERT_TRUE(desktop->WaitIdle());
	ExpectPixels(window, {
		{"drawn", BPoint(5, 5), kBlack},
		{"drawn end", BPoint(9, 9), kBlack},
		{"untouched", BPoint(10, 10), kWhite},
	});
}

TEST_F(DrawingTest, ScrollingMovesTheBoundsAndTheDrawing)
{
	BView* view = nullptr;
	BWindow* window = ShowDrawing([](BView* self) {
		self->SetHighColor(kBlack);
		self->FillRect(BRect(10, 10, 11, 11));
	}, &view);
	Locked(window, [&] {
		// The bounds move to start at (5, 6) while the frame stays. A view point shows at its
		// position minus the scroll offset, so (10, 10) lands at (5, 4).
		view->ScrollTo(5, 6);
		EXPECT_EQ(view->Bounds(), BRect(5, 6, 104, 85));
		EXPECT_EQ(view->Frame(), BRect(0, 0, 99, 79));
		EXPECT_EQ(view->ConvertToParent(BPoint(10, 10)), BPoint(5, 4));
	});
	ASSERT_TRUE(desktop->WaitIdle());
	ExpectPixels(window, {
		{"moved square", BPoint(5, 4), kBlack},
		{"moved square end", BPoint(6, 5), kBlack},
		{"old place", BPoint(10, 10), kWhite},
	});
}

TEST_F(DrawingTest, DirectDrawFromAnotherThreadShowsAtSync)
{
	// As a hover effect or an animation thread does: lock, draw outside Draw, Sync, unlock.
	class LabelView : public BView {
	public:
		LabelView()
			:
			BView(BRect(0, 0, 99, 79), "label", B_FOLLOW_NONE, B_WILL_DRAW)
		{
			SetViewColor(kWhite);
		}

		// Sets no colour, so it paints in the view's current high colour: black by default, blue
		// once the test has set it.
		void Draw(BRect) override { FillRect(BRect(20, 20, 29, 29)); }
	};
	BWindow* window = new BWindow(BRect(50, 50, 149, 129), "direct", B_TITLED_WINDOW, 0);
	LabelView* view = new LabelView();
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(desktop->WaitIdle());
	ExpectPixels(window, {{"first draw in black", BPoint(25, 25), kBlack}});
	const rgb_color blue = make_color(0, 90, 130);
	ASSERT_TRUE(view->LockLooper());
	view->SetHighColor(blue);
	view->Draw(view->Bounds());
	view->Sync();
	// Checked with the looper still locked, so the window's thread cannot have presented the
	// pixel; Sync must have done it.
	ExpectPixels(window, {{"shown at Sync", BPoint(25, 25), blue}});
	view->UnlockLooper();
}

TEST_F(DrawingTest, DrawingFromAnotherThreadReachesTheScreenWithoutWakingTheWindowForNothing)
{
	class CountingWindow : public BWindow {
	public:
		CountingWindow()
			:
			BWindow(BRect(50, 50, 149, 129), "counting", B_TITLED_WINDOW, 0)
		{
		}

		void DispatchMessage(BMessage* message, BHandler* target) override
		{
			// The test desktop's idle probes are the only other messages this window gets.
			if (message->what != _KIT_IDLE_PROBE_)
				dispatched++;
			BWindow::DispatchMessage(message, target);
		}

		// Atomic because the window's thread counts while the test reads it without the lock.
		std::atomic<int32> dispatched{0};
	};
	CountingWindow* window = new CountingWindow();
	BView* view = new BView(BRect(0, 0, 99, 79), "view", B_FOLLOW_NONE, B_WILL_DRAW);
	view->SetViewColor(kWhite);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(desktop->WaitIdle());
	const rgb_color blue = make_color(0, 90, 130);
	const rgb_color green = make_color(0, 130, 60);
	// Taken once the window has settled, so messages from showing it do not count.
	const int32 before = window->dispatched.load();
	// Presented by the drawing thread itself: the window's thread has nothing to do.
	ASSERT_TRUE(view->LockLooper());
	view->SetHighColor(blue);
	view->FillRect(BRect(10, 10, 19, 19));
	view->Sync();
	view->UnlockLooper();
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(window->dispatched.load(), before);
	ExpectPixels(window, {{"synced", BPoint(15, 15), blue}});
	// Left unpresented: the window's thread shows it once the drawing thread lets go.
	ASSERT_TRUE(view->LockLooper());
	// The second lock nests in the first. The first unlock therefore still leaves the looper held
	// and the pixel white; the last one lets the window's thread present the green.
	ASSERT_TRUE(view->LockLooper());
	view->SetHighColor(green);
	view->FillRect(BRect(30, 10, 39, 19));
	view->UnlockLooper();
	ExpectPixels(window, {{"still held", BPoint(35, 15), kWhite}});
	view->UnlockLooper();
	ASSERT_TRUE(desktop->WaitIdle());
	ExpectPixels(window, {{"shown after the unlock", BPoint(35, 15), green}});
}

TEST_F(DrawingTest, ClippingRegionLeavesOutChildrenAndHiddenViews)
{
	BWindow* window = new BWindow(BRect(50, 50, 149, 129), "clipping", B_TITLED_WINDOW, 0);
	BView* parent = new BView(BRect(0, 0, 49, 49), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(10, 10, 19, 19), "child", B_FOLLOW_NONE, 0);
	parent->AddChild(child);
	window->AddChild(parent);
	window->Show();
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		// Regions are in the view's own coordinates. The parent's leaves out (15, 15), which the
		// child covers, and (50, 5), just past its right edge at 49.
		BRegion region;
		parent->GetClippingRegion(&region);
		EXPECT_TRUE(region.Contains(BPoint(5, 5)));
		EXPECT_FALSE(region.Contains(BPoint(15, 15)));
		EXPECT_FALSE(region.Contains(BPoint(50, 5)));
		child->GetClippingRegion(&region);
		EXPECT_TRUE(region.Contains(BPoint(0, 0)));
		EXPECT_EQ(region.Frame(), BRect(0, 0, 9, 9));
		BRegion limit(BRect(0, 0, 4, 4));
		child->ConstrainClippingRegion(&limit);
		child->GetClippingRegion(&region);
		EXPECT_EQ(region.Frame(), BRect(0, 0, 4, 4));
		// Hiding the parent hides the child too, so nothing of the child is left to draw in.
		parent->Hide();
		child->GetClippingRegion(&region);
		EXPECT_EQ(region.CountRects(), 0);
	});
}

// What a view draws over its children is limited to the view's own part of the update, not to
// the part of the child drawn last.
TEST_F(DrawingTest, DrawingOverChildrenCoversTheWholeView)
{
	class Overlay : public BView {
	public:
		Overlay()
			:
			BView(BRect(0, 0, 59, 59), "overlay", B_FOLLOW_NONE, B_WILL_DRAW | B_DRAW_ON_CHILDREN)
		{
			SetViewColor(kWhite);
		}

		void DrawAfterChildren(BRect) override
		{
			SetHighColor(kBlack);
			StrokeRect(Bounds());
		}
	};
	BWindow* window = new BWindow(BRect(50, 50, 149, 129), "overlay", B_TITLED_WINDOW, 0);
	BView* overlay = new Overlay();
	BView* child = new BView(BRect(20, 20, 29, 29), "child", B_FOLLOW_NONE, 0);
	child->SetViewColor(kWhite);
	overlay->AddChild(child);
	window->AddChild(overlay);
	window->Show();
	ASSERT_TRUE(desktop->WaitIdle());
	ExpectPixels(window, {
		{"left top corner", BPoint(0, 0), kBlack},
		{"right bottom corner", BPoint(59, 59), kBlack},
		{"inside", BPoint(10, 10), kWhite},
		{"child", BPoint(25, 25), kWhite},
	});
}

}
