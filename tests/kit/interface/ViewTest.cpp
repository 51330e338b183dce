/*
 * Tests how views are placed, clipped, redrawn and told of being attached, inside windows on the
 * headless desktop. The drawing and resizing tests build a window with a few children, show it
 * through ShowAndSettle, change it under Locked and then look at the views under the lock again.
 * Clipping is judged by pixels read back from the desktop, while redraws and attach hooks are
 * judged by what small BView subclasses record. Drawing happens in the window's own thread, so a
 * test waits for the desktop to go idle before it counts updates.
 */
#include <atomic>
#include <mutex>
#include <vector>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};
// What the clipping test expects wherever no view covers the window.
const rgb_color kPanel = {216, 216, 216, 255};

class ViewTest : public DesktopFixture {};

struct ResizeCase {
	const char* name;
	uint32 mode;
	// The frame after the window has grown. Edges are inclusive, so 10 to 49 is 40 pixels wide.
	BRect expected;
};

// A child at (10, 10, 49, 29) in a window that grows by 40 x 20.
const ResizeCase kResizeCases[] = {
	{"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 49, 29)},
	{"none", B_FOLLOW_NONE, BRect(10, 10, 49, 29)},
	{"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(50, 10, 89, 29)},
	{"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 89, 29)},
	{"left right alone", B_FOLLOW_LEFT_RIGHT, BRect(10, 10, 89, 29)},
	{"h center", B_FOLLOW_H_CENTER | B_FOLLOW_TOP, BRect(30, 10, 69, 29)},
	{"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 30, 49, 49)},
	{"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 49, 49)},
	{"v center", B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, BRect(10, 20, 49, 39)},
	{"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 89, 49)},
	{"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 10, 89, 49)},
};

TEST_F(ViewTest, ResizingModesFollowTheWindow)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "resize", B_TITLED_WINDOW, 0);
	std::vector<BView*> views;
	for (const ResizeCase& test : kResizeCases) {
		BView* view = new BView(BRect(10, 10, 49, 29), test.name, test.mode, 0);
		window->AddChild(view);
		// Kept in table order, because the loop below pairs view i with case i.
		views.push_back(view);
	}
	ShowAndSettle(window);
	Locked(window, [&] { window->ResizeBy(40, 20); });
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(window->Bounds(), BRect(0, 0, 239, 119));
		for (size_t i = 0; i < views.size(); i++) {
			SCOPED_TRACE(kResizeCases[i].name);
			EXPECT_EQ(views[i]->Frame(), kResizeCases[i].expected);
			// Following moves or stretches a view but leaves its bounds starting at 0, 0. The
			// "right" case has a frame of 50 to 89 and bounds of 0 to 39.
			EXPECT_EQ(views[i]->Bounds(), kResizeCases[i].expected.OffsetToCopy(B_ORIGIN));
		}
	});
}

TEST_F(ViewTest, NestedViewsFollowTheirParent)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "nested", B_TITLED_WINDOW, 0);
	BView* parent = new BView(BRect(0, 0, 199, 49), "parent", B_FOLLOW_LEFT_RIGHT, 0);
	BView* child = new BView(BRect(150, 5, 190, 20), "child", B_FOLLOW_RIGHT, 0);
	// The child joins while the parent has no window yet, so adding the parent below attaches both
	// at once.
	parent->AddChild(child);
	window->AddChild(parent);
	ShowAndSettle(window);
	Locked(window, [&] { window->ResizeBy(50, 0); });
	Locked(window, [&] {
		EXPECT_EQ(parent->Frame(), BRect(0, 0, 249, 49));
		// The child keeps its distance of 9 to the parent's right edge: that edge goes from 199 to
		// 249, so the child's goes from 190 to 240.
		EXPECT_EQ(child->Frame(), BRect(200, 5, 240, 20));
		// The sum of the corners on the way up: window 100, 100, parent 0, 0 and child 200, 5.
		EXPECT_EQ(child->ConvertToScreen(BPoint(0, 0)), BPoint(300, 105));
		EXPECT_EQ(child->ConvertFromScreen(BPoint(300, 105)), BPoint(0, 0));
		EXPECT_EQ(child->Parent(), parent);
		// A view added straight to a window reports no parent, so a walk up the Parent chain ends
		// here.
		EXPECT_EQ(parent->Parent(), nullptr);
		EXPECT_EQ(window->FindView("child"), child);
		// The point lies in both views, and the innermost one is found.
		EXPECT_EQ(window->FindView(BPoint(210, 10)), child);
		EXPECT_EQ(window->FindView(BPoint(10, 10)), parent);
	});
}

TEST_F(ViewTest, ChildIsClippedToItsParent)
{
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "clip", B_TITLED_WINDOW, 0);
	BView* parent = new SolidView(BRect(10, 10, 59, 59), "parent", kRed);
	// The child's frame counts from the parent's corner, so it covers 40 to 99 in the window, of
	// which only 40 to 59 lies inside the parent.
	parent->AddChild(new SolidView(BRect(30, 30, 89, 89), "child", kBlue));
	window->AddChild(parent);
	ShowAndSettle(window);

	struct PixelCase {
		BPoint where;
		rgb_color expected;
	};
	const PixelCase cases[] = {
		{BPoint(9, 9), kPanel},		// outside the parent
		{BPoint(10, 10), kRed},		// the parent's corner
		{BPoint(39, 39), kRed},		// just before the child
		{BPoint(40, 40), kBlue},	// the child's corner
		{BPoint(59, 59), kBlue},	// the parent's last pixel, covered by the child
		{BPoint(60, 60), kPanel},	// child area beyond the parent: clipped away
		{BPoint(60, 45), kPanel},
		{BPoint(45, 60), kPanel},
	};
	for (const PixelCase& test : cases) {
		SCOPED_TRACE(testing::Message() << test.where);
		EXPECT_PRED2(SameColor, desktop->WindowPixel(window, test.where), test.expected)
			<< desktop->WindowPixel(window, test.where);
	}
}

// Counts its Draw calls and keeps the update rectangles.
class CountingView : public BView {
public:
	CountingView(BRect frame, const char* name)
		:
		BView(frame, name, B_FOLLOW_LEFT_TOP, B_WILL_DRAW)
	{
	}

	// Runs in the window's thread, so tests read and clear the list only with the window locked.
	void Draw(BRect update) override { updates.push_back(update); }

	std::vector<BRect> updates;
};

TEST_F(ViewTest, InvalidateRedrawsOnlyWhatItMust)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "invalidate", B_TITLED_WINDOW, 0);
	CountingView* left = new CountingView(BRect(0, 0, 49, 49), "left");
	CountingView* right = new CountingView(BRect(100, 0, 149, 49), "right");
	window->AddChild(left);
	window->AddChild(right);
	ShowAndSettle(window);
	Locked(window, [&] {
		EXPECT_EQ(left->updates.size(), 1u);
		EXPECT_EQ(right->updates.size(), 1u);
		left->updates.clear();
		right->updates.clear();
		// Two invalidations before the window gets to draw come as one update.
		left->Invalidate(BRect(2, 2, 5, 5));
		left->Invalidate(BRect(10, 2, 12, 4));
	});
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		ASSERT_EQ(left->updates.size(), 1u);
		// The smallest rectangle around both: the right edge is the larger of 5 and 12, the bottom
		// the larger of 5 and 4.
		EXPECT_EQ(left->updates[0], BRect(2, 2, 12, 5));
		EXPECT_TRUE(right->updates.empty());
		left->updates.clear();
		// A rectangle partly outside the view is cut to it.
		right->Invalidate(BRect(40, 40, 80, 80));
	});
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_TRUE(left->updates.empty());
		ASSERT_EQ(right->updates.size(), 1u);
		// Updates come in the view's own coordinates, where its bounds are 0 to 49, so 80 becomes
		// 49 on both axes.
		EXPECT_EQ(right->updates[0], BRect(40, 40, 49, 49));
		right->updates.clear();
		// Hidden views draw nothing, even when invalidated.
		right->Hide();
		right->Invalidate();
	});
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_TRUE(right->updates.empty()); });
}

// Records its attach hooks in order, into a shared log.
class HookView : public BView {
public:
	HookView(const char* name, std::vector<std::string>* log)
		:
		BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0),
		fLog(log)
	{
	}

	void AttachedToWindow() override { fLog->push_back(std::string("attached ") + Name()); }
	void AllAttached() override { fLog->push_back(std::string("all attached ") + Name()); }
	void DetachedFromWindow() override { fLog->push_back(std::string("detached ") + Name()); }
	void AllDetached() override { fLog->push_back(std::string("all detached ") + Name()); }

private:
	// Belongs to the test and must outlive the view, since the detach hooks still write to it.
	std::vector<std::string>* fLog;
};

TEST_F(ViewTest, AttachHooksRunParentsFirstAndChildrenFirst)
{
	std::vector<std::string> log;
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "hooks", B_TITLED_WINDOW, 0);
	HookView* parent = new HookView("parent", &log);
	parent->AddChild(new HookView("child", &log));
	window->AddChild(parent);
	// The first round goes down the tree and the second comes back up, so a view's AllAttached can
	// count on its children being attached. The hooks have run by the time AddChild returns, so
	// there is nothing to wait for.
	EXPECT_EQ(log, (std::vector<std::string>{"attached parent", "attached child",
		"all attached child", "all attached parent"}));
	log.clear();
	window->RemoveChild(parent);
	EXPECT_EQ(log, (std::vector<std::string>{"detached parent", "detached child",
		"all detached child", "all detached parent"}));
	EXPECT_EQ(parent->Window(), nullptr);
	// A removed view belongs to the caller again. Deleting the parent deletes its child too.
	delete parent;
	window->Quit();
}

}
