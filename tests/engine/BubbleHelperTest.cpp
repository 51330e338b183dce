#include <memory>
#include <string>

#include <Screen.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"
#include "BubbleHelper.h"

namespace {

// Polls fast, so that resting and timing out take milliseconds.
const bigtime_t kInterval = 5000;

class BubbleHelperTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		// The interval is set before the helper exists, so that its polling starts with the short
		// value.
		BubbleHelper::SetPollInterval(kInterval);
		helper = std::make_unique<BubbleHelper>();
		// The bubble window may appear only after the constructor has returned, and the methods
		// below use it without a null check.
		ASSERT_TRUE(desktop->WaitFor([&] { return helper->BubbleWindow() != NULL; }));
	}

	void TearDown() override
	{
		// The helper has to go while the desktop it works on is still there. The interval is
		// shared by the whole class, not held by one helper, so it is set back for later tests.
		helper.reset();
		BubbleHelper::SetPollInterval(100000);
		DesktopFixture::TearDown();
	}

	// A shown window holding one view that fills it.
	BView* ViewIn(BRect frame, const char* name = "target")
	{
		BWindow* window = new BWindow(frame, name, B_TITLED_WINDOW, 0);
		BView* view = new SolidView(window->Bounds(), name, {200, 200, 200, 255}, B_FOLLOW_ALL);
		window->AddChild(view);
		window->Show();
		// The window has to be on the screen before a test moves the pointer onto it.
		EXPECT_TRUE(desktop->WaitIdle());
		return view;
	}

	bool BubbleShown()
	{
		TestWindowInfo info;
		return desktop->GetWindowInfo(helper->BubbleWindow(), &info) && info.visible;
	}

	BRect BubbleFrame()
	{
		TestWindowInfo info;
		desktop->GetWindowInfo(helper->BubbleWindow(), &info);
		return info.frame;
	}

	std::string BubbleText()
	{
		BWindow* bubble = helper->BubbleWindow();
		std::string text;
		// The text is copied under the bubble's lock, since the view belongs to that window. A
		// failed lock gives an empty text. The unchecked cast relies on the text view being the
		// first child.
		if (bubble->Lock()) {
			text = static_cast<BTextView*>(bubble->ChildAt(0))->Text();
			bubble->Unlock();
		}
		return text;
	}

	// Returns as soon as the state matches, which can be at once, and false when the timeout in
	// microseconds has passed.
	bool WaitForBubble(bool shown, bigtime_t timeout = 3000000)
	{
		bigtime_t end = system_time() + timeout;
		while (BubbleShown() != shown) {
			if (system_time() > end)
				return false;
			snooze(1000);
		}
		return true;
	}

	// How long the bubble stays while the pointer rests, as seen from here.
	bigtime_t ShownFor()
	{
		if (!WaitForBubble(true))
			return 0;
		// The clock starts when the bubble is noticed, so the result can fall a little short of
		// the real time. The tests leave room for that: they ask for 15 passes of 21, and for 40
		// of 45. A bubble that never comes or never goes gives 0, which fails both.
		bigtime_t start = system_time();
		if (!WaitForBubble(false))
			return 0;
		return system_time() - start;
	}

	std::unique_ptr<BubbleHelper> helper;
};

TEST_F(BubbleHelperTest, RegistrationsReplaceAndRemove)
{
	BView* view = ViewIn(BRect(100, 100, 300, 200));
	helper->SetHelp(view, "first");
	helper->SetHelp(view, "second");
	EXPECT_STREQ(helper->GetHelp(view), "second");
	helper->SetHelp(view, NULL);
	EXPECT_EQ(helper->GetHelp(view), nullptr);
	helper->SetHelp(NULL, "nobody");
	EXPECT_EQ(helper->GetHelp(NULL), nullptr);
}

TEST_F(BubbleHelperTest, BubbleSitsBelowThePointerAndInsideTheScreen)
{
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	struct Case {
		const char* name;
		BRect window;
		BPoint pointer;
		bool above;
		bool pushedLeft;
	} cases[] = {
		{"middle", BRect(100, 100, 400, 300), BPoint(200, 200), false, false},
		{"bottom", BRect(100, 650, 400, 760), BPoint(200, 755), true, false},
		{"right", BRect(800, 100, 1020, 300), BPoint(1015, 200), false, true},
		{"bottom right corner", BRect(800, 650, 1020, 760), BPoint(1015, 755), true, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BView* view = ViewIn(test.window, test.name);
		helper->SetHelp(view, "A help text of some width");
		desktop->MovePointer(test.pointer);
		ASSERT_TRUE(WaitForBubble(true));
		EXPECT_EQ(BubbleText(), "A help text of some width");

		BRect frame = BubbleFrame();
		float width = frame.Width();
		float height = frame.Height();
		EXPECT_GT(width, 20);
		// Below the pointer the bubble starts 20 pixels down, so y 200 gives a top of 220. Above
		// it, the lower edge keeps 4 pixels off: y 755 and a height of 16 give a top of 735.
		EXPECT_EQ(frame.top, test.above ? test.pointer.y - height - 4 : test.pointer.y + 20);
		// The left edge follows the pointer unless the bubble would leave the screen; then its
		// right edge meets the screen's.
		EXPECT_EQ(frame.left, test.pushedLeft ? screen.right - width : test.pointer.x);

		// The old bubble must be gone before the next case, or the wait for the new one would be
		// met by it.
		desktop->MovePointer(BPoint(2, 2));
		ASSERT_TRUE(WaitForBubble(false));
	}
}

TEST_F(BubbleHelperTest, ChildViewShowsTheTextOfItsNearestRegisteredAncestor)
{
	BView* parent = ViewIn(BRect(100, 100, 400, 300));
	BView* child = new BView(BRect(10, 10, 100, 50), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	// The window is already shown and runs in its own thread, so its views may only be changed
	// under its lock.
	ASSERT_TRUE(parent->Window()->Lock());
	parent->AddChild(child);
	parent->Window()->Unlock();
	helper->SetHelp(parent, "parent text");

	// The child covers 110 to 200 across and 110 to 150 down on the screen, so this point lies on
	// the child and not on the bare parent.
	desktop->MovePointer(BPoint(130, 130));
	ASSERT_TRUE(WaitForBubble(true));
	EXPECT_EQ(BubbleText(), "parent text");
}

TEST_F(BubbleHelperTest, TimedOutBubbleReturnsOnlyAfterThePointerMoved)
{
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	helper->SetHelp(view, "Hi");
	desktop->MovePointer(BPoint(200, 200));
	EXPECT_GE(ShownFor(), 15 * kInterval) << "a short text stays for 21 passes";

	snooze(40 * kInterval);
	EXPECT_FALSE(BubbleShown()) << "a pointer that keeps resting gets no second bubble";

	desktop->MovePointer(BPoint(201, 200));
	EXPECT_TRUE(WaitForBubble(true)) << "moving by one pixel and resting again shows it";
}

TEST_F(BubbleHelperTest, BubbleReturnsAfterThePointerLeftEveryWindowAndCameBack)
{
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	helper->SetHelp(view, "Hi");
	for (int32 round = 0; round < 2; round++) {
		SCOPED_TRACE(round);
		desktop->MovePointer(BPoint(200, 200));
		ASSERT_TRUE(WaitForBubble(true));
		desktop->MovePointer(BPoint(2, 2));
		ASSERT_TRUE(WaitForBubble(false));
		snooze(20 * kInterval);
	}

	// Back at the same point before the rest was complete: the time away counts as a move.
	desktop->MovePointer(BPoint(200, 200));
	snooze(3 * kInterval);
	desktop->MovePointer(BPoint(2, 2));
	snooze(20 * kInterval);
	const bigtime_t back = system_time();
	desktop->MovePointer(BPoint(200, 200));
	ASSERT_TRUE(WaitForBubble(true));
	EXPECT_GE(system_time() - back, 6 * kInterval) << "a whole rest after coming back";
}

TEST_F(BubbleHelperTest, LongTextStaysLonger)
{
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	const std::string text(45, 'x');
	helper->SetHelp(view, text.c_str());
	desktop->MovePointer(BPoint(200, 200));
	EXPECT_GE(ShownFor(), 40 * kInterval) << "one pass per byte of a text above 20 bytes";
}

TEST_F(BubbleHelperTest, ButtonHidesTheBubbleAndKeepsNewOnesAway)
{
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	// 200 bytes keep the bubble up for 200 passes of 5 ms, about a second, so that it still shows
	// when the button is pressed.
	helper->SetHelp(view, std::string(200, 'y').c_str());
	desktop->MovePointer(BPoint(200, 200));
	ASSERT_TRUE(WaitForBubble(true));
	desktop->PressButtons();
	EXPECT_TRUE(WaitForBubble(false, 20 * kInterval + 1000000));

	desktop->MovePointer(BPoint(210, 210));
	snooze(40 * kInterval);
	EXPECT_FALSE(BubbleShown()) << "a held button restarts the wait on every pass";
	// The pointer moved while the button was held, so releasing the button is enough to let the
	// bubble come.
	desktop->ReleaseButtons();
	EXPECT_TRUE(WaitForBubble(true));
}

TEST_F(BubbleHelperTest, PointerThatKeepsMovingNeverGetsABubble)
{
	// Slower passes leave room for the test's own timing: a bubble needs seven of them at rest.
	const bigtime_t interval = 20000;
	BubbleHelper::SetPollInterval(interval);
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	helper->SetHelp(view, "text");
	for (int32 step = 0; step < 20; step++) {
		// The position alternates between x 200 and 201 and holds for about one pass each time.
		desktop->MovePointer(BPoint(200 + step % 2, 200));
		snooze(interval);
		ASSERT_FALSE(BubbleShown()) << "a one-pixel move restarts the wait, step " << step;
	}
	EXPECT_TRUE(WaitForBubble(true)) << "once the pointer rests the bubble comes";
}

TEST_F(BubbleHelperTest, DisabledHelpShowsNoBubble)
{
	BView* view = ViewIn(BRect(100, 100, 400, 300));
	helper->SetHelp(view, "text");
	helper->EnableHelp(false);
	desktop->MovePointer(BPoint(200, 200));
	snooze(40 * kInterval);
	EXPECT_FALSE(BubbleShown());
	// The pointer has not moved since help was disabled; enabling it again is enough.
	helper->EnableHelp(true);
	EXPECT_TRUE(WaitForBubble(true));
}

TEST_F(BubbleHelperTest, ViewWithoutTextAnywhereShowsNothing)
{
	ViewIn(BRect(100, 100, 400, 300));
	desktop->MovePointer(BPoint(200, 200));
	snooze(40 * kInterval);
	EXPECT_FALSE(BubbleShown());
}

// This test goes without the fixture, whose own helper would already be the first instance.
TEST(BubbleHelperDeathTest, SecondInstanceStopsInTheDebugger)
{
	// This style starts the test program anew for the child process. A bare fork would carry over
	// just the calling thread.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
		{
			BubbleHelper first;
			BubbleHelper second;
		},
		"only one BubbleHelper instance allowed/necessary");
}

}
