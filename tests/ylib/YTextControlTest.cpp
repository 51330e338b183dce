#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include <Message.h>
#include <OS.h>
#include <String.h>
#include <YTextControl.h>
#include <YTextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// RecordingWindow counts this code alone, so a test that counts deliveries must give the control a
// message carrying it.
const uint32 kSent = 'sent';
const char kTab[] = {B_TAB, 0};
const char kEnter[] = {B_ENTER, 0};

// White is the field in an active window and black the frame's edge; the two greys are the outer
// and the inner shade line just inside the top and left edges.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kShadow = {180, 180, 180, 255};
const rgb_color kShade = {220, 220, 220, 255};

rgb_color
PanelGrey()
{
	// Asked for at each call, so the expected colour follows the system setting instead of being
	// fixed like the constants above.
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, const char* title)
		:
		BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		// Counted messages end here; the rest must go on to BWindow, or the window loses its
		// standard handling.
		if (message->what == kSent) {
			sent.fetch_add(1);
			return;
		}
		BWindow::MessageReceived(message);
	}

	// Atomic because the window's thread adds to it while the test's thread reads it, in places
	// without the window's lock.
	std::atomic<int> sent{0};
};

// The segment's colour: red 255, green 100, and a blue that cycles.
bool
IsSegmentColor(rgb_color color)
{
	// Blue is left out because it changes as the segment moves. The four fixed colours above have
	// equal red and green, so none of them can pass for the segment.
	return color.red == 255 && color.green == 100;
}

// Quit releases the lock and deletes the window, so there is nothing to unlock afterwards.
void
QuitWindow(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}

bool
AnimationThreadExists()
{
	// A negative result means no thread of that name. The lookup goes by name alone and cannot
	// tell which control a thread belongs to.
	return find_thread("FocusAnimation") >= 0;
}

}


class YTextControlTest : public DesktopFixture {
protected:
	// A window at (100, 100) holding the control at (10, 10) and, below it, a view that can
	// take the focus away from it.
	void ShowControl(BMessage* message = NULL)
	{
		// Each call opens a new window and overwrites the three members, so a test that calls this
		// in a loop has to get rid of the previous window first.
		window = new RecordingWindow(BRect(100, 100, 339, 179), "control");
		control = new YTextControl(BRect(10, 10, 210, 30), "CommandInput", NULL, "start",
			message, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, true, true);
		other = new BView(BRect(10, 50, 60, 70), "other", B_FOLLOW_NONE, B_NAVIGABLE);
		window->AddChild(control);
		window->AddChild(other);
		window->Show();
		Activate(window);
		Locked(window, [&] { control->MakeFocus(true); });
		ASSERT_TRUE(desktop->WaitIdle());
	}

	void Activate(BWindow* which)
	{
		const BRect frame = which->Frame();
		// Two pixels in from the bottom right corner. For the main window that is (337, 177) on
		// screen, or (237, 77) inside it, right of both the control and the other view, so the
		// click activates the window without hitting either.
		desktop->Click(BPoint(frame.right - 2, frame.bottom - 2));
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// A second window over the desktop's far corner, clicked so that it takes the activation.
	BWindow* ActivateAnother()
	{
		// This frame does not overlap the main window's, so the control's pixels can still be read
		// while its window is inactive. The caller has to pass the result to QuitWindow.
		BWindow* another = new BWindow(BRect(700, 600, 799, 699), "another", B_TITLED_WINDOW, 0);
		another->Show();
		Activate(another);
		return another;
	}

	// The control's frame in window coordinates, its outer edge pixels included.
	BRect ControlFrame()
	{
		// Read afresh each time, because the control may change the height it was given to suit
		// its text view.
		BRect frame;
		Locked(window, [&] { frame = control->Frame(); });
		return frame;
	}

	// Takes coordinates relative to the control's left top corner: (0, 0) is the window's pixel
	// (10, 10).
	rgb_color ControlPixel(float x, float y)
	{
		const BRect frame = ControlFrame();
		return desktop->WindowPixel(window, BPoint(frame.left + x, frame.top + y));
	}

	// Whether a coloured segment shows anywhere on the control's outer two rows and columns.
	bool SegmentShows()
	{
		// The segment may move between two pixel reads, so callers repeat this scan through
		// WaitFor or SegmentStaysAway instead of relying on a single result.
		const BRect frame = ControlFrame();
		for (float x = frame.left; x <= frame.right; x++) {
			for (float y : {frame.top, frame.top + 1, frame.bottom - 1, frame.bottom}) {
				if (IsSegmentColor(desktop->WindowPixel(window, BPoint(x, y))))
					return true;
			}
		}
		for (float y = frame.top; y <= frame.bottom; y++) {
			for (float x : {frame.left, frame.left + 1, frame.right - 1, frame.right}) {
				if (IsSegmentColor(desktop->WindowPixel(window, BPoint(x, y))))
					return true;
			}
		}
		return false;
	}

	// The blue of the segment's colour, which grows by one at every step (and wraps after 254);
	// -1 while no segment shows.
	int SegmentBlue()
	{
		const BRect frame = ControlFrame();
		for (float y = frame.top; y <= frame.bottom; y++) {
			for (float x = frame.left; x <= frame.right; x++) {
				const rgb_color color = desktop->WindowPixel(window, BPoint(x, y));
				if (IsSegmentColor(color))
					return color.blue;
			}
		}
		return -1;
	}

	// The segment's blue once it shows; a look may fall on the instant it is one pixel long at a
	// corner.
	int ShownSegmentBlue()
	{
		int blue = -1;
		// The lambda writes to the outer variable, so the last look survives the wait; after a
		// timeout it is still -1, which StepsDuring checks for.
		desktop->WaitFor([&] {
			blue = SegmentBlue();
			return blue >= 0;
		});
		return blue;
	}

	// How many steps the animation took during the given time, counted from the segment's
	// colour; -1 when no segment showed at either end.
	int StepsDuring(bigtime_t during)
	{
		const int before = ShownSegmentBlue();
		snooze(during);
		const int after = ShownSegmentBlue();
		if (before < 0 || after < 0)
			return -1;
		// Adding 255 undoes the wrap: from 250 to 20 gives (20 - 250 + 255) % 255 = 25 steps. A
		// full round of 255 steps would read as 0, so at 10 ms a step the time has to stay well
		// below 2.5 seconds.
		return (after - before + 255) % 255;
	}

	// Watches the frame for a while: true when no segment showed at any look.
	bool SegmentStaysAway(bigtime_t during = 150000)
	{
		// Times are in microseconds. The default of 150 ms would cover about 15 steps of a running
		// animation, enough for a segment that comes back to be seen.
		const bigtime_t end = system_time() + during;
		while (system_time() < end) {
			if (SegmentShows())
				return false;
			snooze(10000);
		}
		return true;
	}

	// Set by ShowControl. The window owns both views, so all three pointers are stale once it has
	// quit.
	RecordingWindow* window = NULL;
	YTextControl* control = NULL;
	BView* other = NULL;
};


TEST_F(YTextControlTest, ShowsNoLabelAndPlacesItsTextView)
{
	ShowControl();
	Locked(window, [&] {
		EXPECT_EQ(control->Label(), BString("")) << "the label is not used";
		EXPECT_STREQ(control->Text(), "start");
		YTextView* view = control->TextView();
		// On failure this returns from the lambda, so the lines below never use a null pointer.
		ASSERT_NE(view, nullptr);
		EXPECT_STREQ(view->Name(), "tviewchild");
		EXPECT_EQ(view->Parent(), control);
		// The offset of 3 leaves pixels 0 to 2 free for the edge line and the two shade lines.
		EXPECT_EQ(view->Frame().LeftTop(), BPoint(3, 3));
		EXPECT_EQ(view->Alignment(), B_ALIGN_LEFT);
		EXPECT_FALSE(view->DoesWordWrap());
		EXPECT_FALSE(view->IsStylable());
	});
}


TEST_F(YTextControlTest, HeightFollowsTheTextView)
{
	float viewHeight = 0;
	{
		// The text view's height depends on the font, so a throwaway control is asked for it
		// instead of writing a number down.
		YTextControl probe(BRect(0, 0, 200, 20), "probe", NULL, NULL, NULL, B_FOLLOW_LEFT_RIGHT,
			B_WILL_DRAW, true, true);
		viewHeight = probe.TextView()->Bounds().Height();
	}
	struct Case {
		const char* name;
		float height;
		float expected;
	};
	// If the text view were 18 high, a control of 20 would become 23, while one of 22 would stay
	// as it is, since 22 - 4 = 18.
	const Case cases[] = {
		{"a text view of another height makes the control 5 taller", 20, viewHeight + 5},
		{"a text view as high as the control minus 4 keeps the height", viewHeight + 4,
			viewHeight + 4},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		YTextControl control(BRect(0, 0, 200, c.height), "sized", NULL, NULL, NULL,
			B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW, true, true);
		EXPECT_FLOAT_EQ(control.Bounds().Height(), c.expected);
		EXPECT_FLOAT_EQ(control.Bounds().Width(), 200);
	}
}


TEST_F(YTextControlTest, DrawsTheShadedRoundedFrame)
{
	ShowControl();
	// With the focus gone the segment is erased; otherwise it could cover one of the pixels
	// sampled below.
	Locked(window, [&] { control->MakeFocus(false); });
	ASSERT_TRUE(desktop->WaitIdle());
	const BRect frame = ControlFrame();
	// The control's height follows its font and need not be whole; edges land on whole pixels.
	const float w = std::round(frame.Width());
	const float h = std::round(frame.Height());
	// Truncated so that the samples fall on a pixel and not between two: a height of 23 gives 11,
	// not 11.5. Both points are also far from the rounded corners.
	const float mid = float(int(w / 2));
	const float middle = float(int(h / 2));
	struct Case {
		const char* name;
		BPoint where;
		rgb_color color;
	};
	// Points count from the control's left top corner. The samples at 0, 1 and 2 step inwards
	// through the edge and both shades; the listed corners show the panel's grey because the
	// rounding leaves them out of the frame.
	const Case cases[] = {
		{"top edge", BPoint(mid, 0), kBlack},
		{"bottom edge", BPoint(mid, h), kBlack},
		{"left edge", BPoint(0, middle), kBlack},
		{"right edge", BPoint(w, middle), kBlack},
		{"outer shade under the top edge", BPoint(mid, 1), kShadow},
		{"outer shade inside the left edge", BPoint(1, middle), kShadow},
		{"inner shade under the top", BPoint(mid, 2), kShade},
		{"inner shade inside the left", BPoint(2, middle), kShade},
		{"right-top corner", BPoint(w, 0), PanelGrey()},
		{"left-bottom corner", BPoint(0, h), PanelGrey()},
		{"right-bottom corner", BPoint(w, h), PanelGrey()},
		{"the field inside", BPoint(w - 10, middle), kWhite},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(ControlPixel(c.where.x, c.where.y), c.color) << c.where;
	}
}


TEST_F(YTextControlTest, FollowsTheWindowsActivation)
{
	ShowControl();
	const BRect frame = ControlFrame();
	// Near the right end, clear of the left-aligned text, so the pixel shows the field's
	// background.
	const BPoint inside(frame.right - 10, frame.top + frame.Height() / 2);
	EXPECT_EQ(desktop->WindowPixel(window, inside), kWhite);

	BWindow* another = ActivateAnother();
	Locked(window, [&] {
		EXPECT_FALSE(control->TextView()->IsEditable());
		EXPECT_EQ(control->TextView()->ViewColor(), PanelGrey());
		EXPECT_EQ(control->ViewColor(), PanelGrey());
	});
	EXPECT_EQ(desktop->WindowPixel(window, inside), PanelGrey());

	// Done while the window is inactive, so that the activation that follows has a disabled state
	// to override.
	Locked(window, [&] { control->SetEnabled(false); });
	Activate(window);
	Locked(window, [&] {
		EXPECT_TRUE(control->TextView()->IsEditable()) << "activation overrides SetEnabled";
		EXPECT_EQ(control->TextView()->ViewColor(), kWhite);
		EXPECT_TRUE(control->IsEnabled()) << "the platform control's state never changes";
	});
	EXPECT_EQ(desktop->WindowPixel(window, inside), kWhite);
	QuitWindow(another);
}


TEST_F(YTextControlTest, MessageIsTheOneSetOrInvokedLast)
{
	ShowControl(new BMessage('frst'));
	BMessage invoked(kSent);
	Locked(window, [&] {
		EXPECT_EQ(control->Message()->what, uint32('frst'));
		control->SetMessage(new BMessage('scnd'));
		// Both setters write the same slot: this replaces 'scnd', and the two getters then return
		// one pointer.
		control->SetModificationMessage(new BMessage(kSent));
		EXPECT_EQ(control->Message()->what, kSent);
		EXPECT_EQ(control->ModificationMessage(), control->Message());

		control->Invoke(&invoked);
		EXPECT_EQ(control->Message(), &invoked);
		// Through this pointer the base class's own Message() answers, which lets the two stores
		// be compared: the control points at the caller's message, the invoker at another one with
		// the same code.
		BInvoker* invoker = control;
		EXPECT_EQ(invoker->Message()->what, kSent) << "the invoker keeps its own message";
		EXPECT_NE(invoker->Message(), &invoked);
		// Replaces the pointer to the message on the stack, which would otherwise dangle in the
		// control once the test returns.
		control->SetMessage(new BMessage(kSent));
	});
}


TEST_F(YTextControlTest, TabSendsTheMessageTwiceAndEnterOnce)
{
	struct Case {
		const char* name;
		const char* key;
		int sent;
	};
	const Case cases[] = {
		{"Tab: from the text view and from the control", kTab, 2},
		{"Enter", kEnter, 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// A new window for each case keeps the focus change caused by Tab from deciding where the
		// next key goes.
		ShowControl(new BMessage(kSent));
		// Taken after the control is shown, so that only messages caused by the key count.
		const int before = window->sent.load();
		desktop->PressKey(c.key);
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] {
			EXPECT_EQ(window->sent.load() - before, c.sent);
			EXPECT_STREQ(control->Text(), "start") << "no tab or line break inserted";
		});
		QuitWindow(window);
	}
}


TEST_F(YTextControlTest, NoMessageSendsNothing)
{
	ShowControl();
	desktop->PressKey(kTab);
	desktop->PressKey(kEnter);
	ASSERT_TRUE(desktop->WaitIdle());
	// Compared with zero directly, since showing the control must not send anything either.
	EXPECT_EQ(window->sent.load(), 0);
}


TEST_F(YTextControlTest, AppendLeavesTheCaretAtTheEndAndPrependAtTheStart)
{
	ShowControl();
	Locked(window, [&] {
		int32 start, finish;
		control->SetText(BString("middle"));
		control->AppendText(" end");
		control->TextView()->GetSelection(&start, &finish);
		EXPECT_STREQ(control->Text(), "middle end");
		// The 6 bytes of "middle" and the 4 of " end" put the caret at offset 10.
		EXPECT_EQ(start, 10);
		EXPECT_EQ(finish, 10);
		control->PrependText(BString("start "));
		control->TextView()->GetSelection(&start, &finish);
		EXPECT_STREQ(control->Text(), "start middle end");
		EXPECT_EQ(start, 0);
		EXPECT_EQ(finish, 0);
		control->SetText(static_cast<const char*>(NULL));
		EXPECT_STREQ(control->Text(), "");
	});
}


TEST_F(YTextControlTest, AlignsTheTextByTheSecondAlignment)
{
	ShowControl();
	struct Case {
		alignment label;
		alignment text;
	};
	// The two alignments differ in both pairs, so a control that applied the first one would fail.
	const Case cases[] = {{B_ALIGN_RIGHT, B_ALIGN_LEFT}, {B_ALIGN_LEFT, B_ALIGN_RIGHT}};
	for (const Case& c : cases) {
		SCOPED_TRACE(int(c.text));
		Locked(window, [&] {
			control->SetAlignment(c.label, c.text);
			EXPECT_EQ(control->TextView()->Alignment(), c.text);
		});
	}
}


TEST_F(YTextControlTest, ForwardsTheCompletionList)
{
	ShowControl();
	Locked(window, [&] {
		control->AddAutoText(new BString("make clean"));
		control->AddAutoText(new BString("make install"), 0);
		// Clears "start", which would otherwise stay in the text and keep it from matching an
		// entry.
		control->SetText("");
	});
	desktop->TypeText("make i");
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(control->Text(), "make install");
		control->RemoveAutoItem(0);
		control->SetAutoComplete(false);
		EXPECT_FALSE(control->IsAutoComplete());
		EXPECT_FALSE(control->TextView()->IsAutoComplete());
	});
}


TEST_F(YTextControlTest, SegmentRunsOnlyWhileFocusedInAnActiveWindow)
{
	ShowControl();
	EXPECT_TRUE(desktop->WaitFor([&] { return SegmentShows(); }))
		<< "a focused field in an active window shows the segment";

	Locked(window, [&] { other->MakeFocus(true); });
	EXPECT_TRUE(desktop->WaitFor([&] { return !SegmentShows(); }));
	// WaitFor is content with the first look that finds no segment; this makes sure that it does
	// not come back.
	EXPECT_TRUE(SegmentStaysAway()) << "the segment is erased while the field lacks the focus";

	Locked(window, [&] { control->MakeFocus(true); });
	EXPECT_TRUE(desktop->WaitFor([&] { return SegmentShows(); }));

	BWindow* another = ActivateAnother();
	EXPECT_TRUE(desktop->WaitFor([&] { return !SegmentShows(); }));
	EXPECT_TRUE(SegmentStaysAway()) << "nothing is drawn in an inactive window";
	EXPECT_EQ(ControlPixel(ControlFrame().Width() / 2, 0), kBlack) << "the frame is whole again";
	QuitWindow(another);
}


// The field asks for no window pulse: its caret blinks on the text view's own timer.
TEST_F(YTextControlTest, CaretBlinksInTheFocusedField)
{
	ShowControl();
	Locked(window, [&] { control->TextView()->Select(5, 5); });
	ASSERT_TRUE(desktop->WaitIdle());
	// The dark pixels inside the frame: the text, and the caret while it shows.
	auto ink = [&] {
		const BRect frame = ControlFrame();
		int dark = 0;
		for (float y = frame.top + 3; y <= frame.bottom - 3; y++) {
			for (float x = frame.left + 3; x <= frame.right - 3; x++)
				dark += desktop->WindowPixel(window, BPoint(x, y)).red < 128 ? 1 : 0;
		}
		return dark;
	};
	const int first = ink();
	EXPECT_TRUE(desktop->WaitFor([&] { return ink() != first; }, 3000000)) << "the caret blinked";
}


// The thread sleeps while its window is inactive; activating the window must wake it, and the
// segment must go on at about one step every 10 ms. The bound is loose: a busy machine may
// delay steps, but a thread that slept through its wake-up or polled slowly stays far below.
TEST_F(YTextControlTest, AnimationKeepsItsStepAndResumesAfterReactivation)
{
	ShowControl();
	ASSERT_TRUE(desktop->WaitFor([&] { return SegmentShows(); }));
	// The -1 for a missing segment fails this bound too.
	EXPECT_GE(StepsDuring(300000), 6) << "about 30 steps are due in 300 ms";

	// Twice, to catch a wake-up that works only the first time.
	for (int round = 0; round < 2; round++) {
		SCOPED_TRACE(round);
		BWindow* another = ActivateAnother();
		EXPECT_TRUE(desktop->WaitFor([&] { return !SegmentShows(); }));
		EXPECT_TRUE(SegmentStaysAway());
		Activate(window);
		EXPECT_TRUE(desktop->WaitFor([&] { return SegmentShows(); }))
			<< "the animation resumes when its window is active again";
		EXPECT_GE(StepsDuring(300000), 6);
		QuitWindow(another);
	}
}


// The destructor runs with the window locked and waits for the animation, which must not be
// left waiting for that lock.
TEST_F(YTextControlTest, DestroyedWhileItsWindowIsBusy)
{
	ShowControl();
	ASSERT_TRUE(desktop->WaitFor([&] { return SegmentShows(); }));
	// Runs in a thread of its own so that wait_for below can put a time limit on the destructor.
	auto destroyed = std::async(std::launch::async, [&] {
		ASSERT_TRUE(window->Lock());
		snooze(100000);  // the animation keeps trying for the lock meanwhile
		// Once removed, the control belongs to the test; left in the window, it would be deleted
		// again along with it.
		control->RemoveSelf();
		delete control;
		window->Unlock();
	});
	ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(5)), std::future_status::ready)
		<< "the destructor deadlocked with the animation";
	destroyed.get();
	// Checked without polling, because the destructor has already waited for the thread to end.
	EXPECT_FALSE(AnimationThreadExists());
}


TEST_F(YTextControlTest, WindowClosedWhileTheAnimationRuns)
{
	struct Case {
		const char* name;
		bool focused;
	};
	const Case cases[] = {{"drawing the segment", true}, {"erasing it", false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ShowControl();
		if (!c.focused)
			Locked(window, [&] { other->MakeFocus(true); });
		// Time for about five steps, so that the close meets an animation under way.
		snooze(50000);
		ASSERT_EQ(desktop->CloseWindow(window), B_OK);
		// Polled for up to 5 seconds. It also keeps this case's thread from being taken for the
		// next one's.
		EXPECT_TRUE(desktop->WaitFor([] { return !AnimationThreadExists(); }, 5000000))
			<< "the animation thread outlived its window";
	}
}


TEST_F(YTextControlTest, AControlNeverAttachedHasNoThread)
{
	{
		// Without a window there is nothing to animate. The second check, after the scope, covers
		// a destructor that has no thread to wait for.
		YTextControl control(BRect(0, 0, 100, 20), "loose", NULL, NULL, NULL,
			B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW, true, true);
		EXPECT_FALSE(AnimationThreadExists());
	}
	EXPECT_FALSE(AnimationThreadExists());
}
