#include <atomic>
#include <future>
#include <thread>

#include <Application.h>
#include <CheckBox.h>
#include <Message.h>
#include <Screen.h>
#include <StringView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

class WindowTest : public DesktopFixture {};

TEST_F(WindowTest, DesktopShowsTheWindowAsSet)
{
	BWindow* window = new BWindow(BRect(30, 30, 349, 99), "Tamblet", B_DOCUMENT_WINDOW,
		B_NOT_V_RESIZABLE | B_ASYNCHRONOUS_CONTROLS);
	// The application knows the window from its construction on, before it is shown.
	EXPECT_EQ(desktop->Application()->CountWindows(), 1);
	EXPECT_EQ(desktop->Application()->WindowAt(0), window);
	ShowAndSettle(window);
	TestWindowInfo info;
	ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
	EXPECT_EQ(info.title, "Tamblet");
	EXPECT_EQ(info.frame, BRect(30, 30, 349, 99));
	EXPECT_TRUE(info.visible);
	// The constructor was given a window type, which reaches the desktop split into a look and a
	// feel.
	EXPECT_EQ(info.look, ServerLook::kDocument);
	EXPECT_EQ(info.feel, ServerFeel::kNormal);
	Locked(window, [&] {
		window->SetTitle("renamed");
		window->SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
		window->Minimize(true);
		// The window's own state changes at once, while the desktop is asked only after the wait
		// below.
		EXPECT_TRUE(window->IsMinimized());
	});
	ASSERT_TRUE(desktop->WaitIdle());
	ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
	EXPECT_EQ(info.title, "renamed");
	EXPECT_EQ(info.feel, ServerFeel::kFloatingAll);
	EXPECT_TRUE(info.minimized);
	// Edges are inclusive, so this is a screen of 1024 x 768. The zoom test builds on the same
	// right edge.
	EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), BRect(0, 0, 1023, 767));
}

TEST_F(WindowTest, TypeSetsLookAndFeelTogether)
{
	BWindow* window = new BWindow(BRect(30, 30, 349, 99), "types", B_DOCUMENT_WINDOW, 0);
	Locked(window, [&] {
		window->SetLook(B_FLOATING_WINDOW_LOOK);
		window->SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
		EXPECT_EQ(window->Look(), B_FLOATING_WINDOW_LOOK);
		EXPECT_EQ(window->Feel(), B_FLOATING_ALL_WINDOW_FEEL) << "a look leaves the feel";
		window->SetType(B_DOCUMENT_WINDOW);
		EXPECT_EQ(window->Type(), B_DOCUMENT_WINDOW);
		EXPECT_EQ(window->Look(), B_DOCUMENT_WINDOW_LOOK);
		EXPECT_EQ(window->Feel(), B_NORMAL_WINDOW_FEEL) << "a type resets the feel";
		window->SetType(B_MODAL_WINDOW);
		// The feel follows from the type and is not simply set back to normal.
		EXPECT_EQ(window->Feel(), B_MODAL_APP_WINDOW_FEEL);
	});
	// Shown only now, so the window also has to come up properly after its type was changed
	// beforehand.
	ShowAndSettle(window);
}

TEST_F(WindowTest, HelpBubbleWindowsAreToolTipsOfTheDisplay)
{
	struct Case {
		const char* name;
		window_look look;
		window_feel feel;
		uint32 flags;
		bool toolTip;
	};
	const uint32 pinned = B_NOT_MOVABLE | B_AVOID_FOCUS;
	const Case cases[] = {
		{"bordered bubble", B_BORDERED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, pinned, true},
		{"borderless bubble", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, pinned, true},
		{"movable", B_BORDERED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, B_AVOID_FOCUS, false},
		{"takes the focus", B_BORDERED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE,
			false},
		{"titled", B_FLOATING_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, pinned, false},
		{"floats over its application only", B_BORDERED_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL,
			pinned, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BWindow* window
			= new BWindow(BRect(10, 10, 59, 39), test.name, test.look, test.feel, test.flags);
		ShowAndSettle(window);
		TestWindowInfo info;
		ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
		EXPECT_EQ((info.flags & kServerToolTip) != 0, test.toolTip);
		// Flags set later keep the window what it is.
		Locked(window, [&] { window->SetFlags(test.flags | B_NOT_CLOSABLE); });
		ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
		EXPECT_EQ((info.flags & kServerToolTip) != 0, test.toolTip);
		QuitLocked(window);
	}
}

TEST_F(WindowTest, ZoomTogglesWithThePreviousFrame)
{
	// The shell window's case: only the width may change.
	BWindow* window
		= new BWindow(BRect(30, 40, 349, 110), "zoom", B_DOCUMENT_WINDOW, B_NOT_V_RESIZABLE);
	Locked(window, [&] { window->SetSizeLimits(200, 32768, 70, 70); });
	ShowAndSettle(window);
	const BRect before(30, 40, 349, 110);
	for (BRect expected : {BRect(0, 0, 1023, 70), before, BRect(0, 0, 1023, 70)}) {
		Locked(window, [&] { window->Zoom(); });
		ASSERT_TRUE(desktop->WaitIdle());
		TestWindowInfo info;
		ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
		EXPECT_EQ(info.frame, expected);
	}
}

// Records the presses its view gets.
class PressView : public BView {
public:
	PressView()
		:
		BView(BRect(0, 0, 99, 99), "press", B_FOLLOW_ALL, B_WILL_DRAW)
	{
	}

	void MouseDown(BPoint) override { presses++; }

	int32 presses = 0;
};

TEST_F(WindowTest, FirstClickOnlyActivatesUnlessTheWindowTakesIt)
{
	struct Case {
		const char* name;
		uint32 flags;
		int32 presses;
	};
	const Case cases[] = {
		{"plain", 0, 1},
		{"accepts the first click", B_WILL_ACCEPT_FIRST_CLICK, 2},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BWindow* window
			= new BWindow(BRect(100, 100, 199, 199), "back", B_TITLED_WINDOW, test.flags);
		PressView* view = new PressView();
		window->AddChild(view);
		ShowAndSettle(window);
		BWindow* front = new BWindow(BRect(300, 100, 399, 199), "front", B_TITLED_WINDOW, 0);
		ShowAndSettle(front);
		desktop->Click(BPoint(150, 150));
		desktop->Click(BPoint(150, 180));
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] {
			EXPECT_TRUE(window->IsActive());
			EXPECT_EQ(view->presses, test.presses);
		});
		QuitLocked(front);
		QuitLocked(window);
	}
}

TEST_F(WindowTest, SizeLimitsHoldTheFrame)
{
	class ResizeWatcher : public BWindow {
	public:
		ResizeWatcher()
			:
			BWindow(BRect(30, 30, 349, 99), "limits", B_DOCUMENT_WINDOW, B_NOT_V_RESIZABLE)
		{
		}

		// Called in the window's thread with the window locked, so the test looks at the sizes
		// under the lock.
		void FrameResized(float width, float height) override
		{
			sizes.push_back(BPoint(width, height));
		}

		std::vector<BPoint> sizes;
	};
	ResizeWatcher* window = new ResizeWatcher();
	Locked(window, [&] {
		float minWidth, maxWidth, minHeight, maxHeight;
		window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		// Only the maximum width is handed back as it was read; the other three limits are
		// replaced.
		window->SetSizeLimits(200, maxWidth, 70, 70);
	});
	ShowAndSettle(window);
	Locked(window, [&] { window->ResizeTo(100, 100); });
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		// The request breaks two limits: a width of 100 is raised to 200, and a height of 100 is
		// cut to 70.
		EXPECT_EQ(window->Bounds(), BRect(0, 0, 200, 70));
		ASSERT_FALSE(window->sizes.empty());
		// Only the last report is compared, so it does not matter how many came before. It carries
		// the limited size, not the requested one.
		EXPECT_EQ(window->sizes.back(), BPoint(200, 70));
		window->MoveTo(50, 60);
		// Moving keeps the size: 50 + 200 is 250, and 60 + 70 is 130.
		EXPECT_EQ(window->Frame(), BRect(50, 60, 250, 130));
	});
	ASSERT_TRUE(desktop->WaitIdle());
	TestWindowInfo info;
	ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
	EXPECT_EQ(info.frame, BRect(50, 60, 250, 130));
	EXPECT_EQ(info.minWidth, 200);
	EXPECT_EQ(info.maxHeight, 70);
}

// Counts the messages of one code it gets.
class CountingWindow : public BWindow {
public:
	CountingWindow(uint32 what)
		:
		BWindow(BRect(100, 100, 199, 199), "counting", B_TITLED_WINDOW, 0),
		fWhat(what)
	{
	}

	// Messages with the counted code end here. Everything else goes on to BWindow, which would
	// otherwise miss messages it handles itself.
	void MessageReceived(BMessage* message) override
	{
		if (message->what == fWhat)
			count++;
		else
			BWindow::MessageReceived(message);
	}

	// Raised in the window's thread and read by the tests without the lock.
	std::atomic<int> count{0};

private:
	uint32 fWhat;
};

TEST_F(WindowTest, CommandShortcutsSendTheirMessage)
{
	CountingWindow* window = new CountingWindow('nwin');
	window->AddShortcut('N', 0, new BMessage('nwin'));
	// The same key with Shift is a shortcut of its own. Its message has another code, so mixing up
	// the two would leave the count at 0.
	window->AddShortcut('N', B_SHIFT_KEY, new BMessage('othr'));
	ShowAndSettle(window);
	// Keys go to the active window, so a click inside this one comes first.
	desktop->Click(BPoint(150, 150));
	// The Command key is implied by AddShortcut, which was given no modifiers. The bare "n" that
	// follows must not fire, so the count stays at 1.
	desktop->PressKey("n", 0, B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	desktop->PressKey("n");
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(window->count.load(), 1);
	Locked(window, [&] {
		// Case does not matter: the shortcut was added as 'N' and is found and removed as 'n'.
		EXPECT_TRUE(window->HasShortcut('n', 0));
		window->RemoveShortcut('n', 0);
		EXPECT_FALSE(window->HasShortcut('n', 0));
	});
	desktop->PressKey("n", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(window->count.load(), 1);
}

TEST_F(WindowTest, PulseReachesViewsThatNeedIt)
{
	class PulseView : public BView {
	public:
		PulseView(uint32 flags)
			:
			BView(BRect(0, 0, 9, 9), "pulse", B_FOLLOW_NONE, flags)
		{
		}

		void Pulse() override { pulses++; }

		std::atomic<int> pulses{0};
	};
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "pulse", B_TITLED_WINDOW, 0);
	// The rate is in microseconds, so a pulse is due every 10 milliseconds.
	window->SetPulseRate(10000);
	PulseView* wanting = new PulseView(B_PULSE_NEEDED);
	PulseView* other = new PulseView(0);
	window->AddChild(wanting);
	window->AddChild(other);
	window->Show();
	// Waiting for three pulses also gives the view without the flag three chances to get one,
	// which is what makes its zero meaningful.
	EXPECT_TRUE(desktop->WaitFor([&] { return wanting->pulses.load() >= 3; }));
	EXPECT_EQ(other->pulses.load(), 0);
}

TEST_F(WindowTest, FloodOfInvalidationsCoalesces)
{
	class FloodView : public BView {
	public:
		FloodView()
			:
			BView(BRect(0, 0, 49, 49), "flood", B_FOLLOW_NONE, B_WILL_DRAW)
		{
		}

		void MessageReceived(BMessage* message) override
		{
			if (message->what == 'inva') {
				handled++;
				// Each message dirties the same small square, so updates that are still pending
				// can merge into one.
				Invalidate(BRect(0, 0, 4, 4));
				return;
			}
			BView::MessageReceived(message);
		}

		void Draw(BRect) override { draws++; }

		int handled = 0;
		int draws = 0;
	};
	const int kMessages = 2000;
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "flood", B_TITLED_WINDOW, 0);
	FloodView* view = new FloodView();
	window->AddChild(view);
	ShowAndSettle(window);
	// The window cannot handle a message while the test holds its lock, so the whole flood is
	// queued before the first one is dealt with. The draw from showing the window is taken out of
	// the count first.
	Locked(window, [&] {
		view->draws = 0;
		for (int i = 0; i < kMessages; i++)
			window->PostMessage('inva', view);
	});
	ASSERT_TRUE(desktop->WaitIdle(10000000));
	Locked(window, [&] {
		EXPECT_EQ(view->handled, kMessages);
		EXPECT_GE(view->draws, 1) << "the last state is drawn";
		// The exact number depends on timing, so only bounds are checked: at least one draw and
		// fewer than 200 for 2000 messages.
		EXPECT_LT(view->draws, kMessages / 10) << "a busy queue does not draw after every message";
	});
}

TEST_F(WindowTest, CheckBoxTogglesAndInvokesTheWindow)
{
	CountingWindow* window = new CountingWindow('chck');
	// The frame is only 2 high, too low for a label. The box has to grow when it is added, before
	// the window is shown.
	BCheckBox* box = new BCheckBox(BRect(10, 10, 90, 12), "box", "Check", new BMessage('chck'));
	window->AddChild(box);
	Locked(window, [&] { EXPECT_GT(box->Frame().Height(), 2) << "grown to the font"; });
	ShowAndSettle(window);
	// The label is drawn in the high colour beside the box.
	int dark = 0;
	// Starts 20 pixels right of the box's left edge, so that the mark is not taken for label ink.
	for (int32 y = 10; y < 30; y++) {
		for (int32 x = 30; x < 90; x++)
			dark += desktop->WindowPixel(window, BPoint(x, y)).red < 100 ? 1 : 0;
	}
	EXPECT_GT(dark, 10) << "no label ink";
	// Asked for only now, because the box no longer has the frame it was constructed with.
	BPoint center = TestDesktop::ScreenCenterOf(window, "box");
	desktop->Click(center);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(box->Value(), B_CONTROL_ON); });
	// Each click sends one message, whichever way the value flips.
	EXPECT_EQ(window->count.load(), 1);
	desktop->Click(center);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(box->Value(), B_CONTROL_OFF); });
	EXPECT_EQ(window->count.load(), 2);
}

TEST_F(WindowTest, StringViewAlignsItsText)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 159), "align", B_TITLED_WINDOW, 0);
	const alignment alignments[] = {B_ALIGN_LEFT, B_ALIGN_CENTER, B_ALIGN_RIGHT};
	std::vector<BStringView*> views;
	for (int i = 0; i < 3; i++) {
		BStringView* view = new BStringView(BRect(0, i * 20, 199, i * 20 + 19), "text", "iii");
		// A white ground keeps everything but the text above the threshold of 128 used below.
		view->SetViewColor(make_color(255, 255, 255));
		view->SetAlignment(alignments[i]);
		window->AddChild(view);
		views.push_back(view);
	}
	ShowAndSettle(window);
	float width = 0;
	Locked(window, [&] { width = views[0]->StringWidth("iii"); });
	// Ink of each row lies where its alignment puts the text.
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		// Starts with the edges crossed over. A row without ink leaves right below left, and the
		// assertion after the scan stops the test.
		float left = 200, right = -1;
		for (int32 y = i * 20; y < i * 20 + 20; y++) {
			for (int32 x = 0; x < 200; x++) {
				if (desktop->WindowPixel(window, BPoint(x, y)).red < 128) {
					left = std::min<float>(left, x);
					right = std::max<float>(right, x);
				}
			}
		}
		ASSERT_GE(right, left);
		// The space left over is 199 - width, and none, half or all of it lies before the text. A
		// width of 9 would give 0, 95 and 190.
		float expectedLeft = i == 0 ? 0 : i == 1 ? (199 - width) / 2 : 199 - width;
		// Ink need not start exactly where the text does, hence the slack of two pixels.
		EXPECT_NEAR(left, expectedLeft, 2);
		EXPECT_LE(right, expectedLeft + width + 1);
	}
}

// A view whose deletion takes a while, as a window's views may when they stop threads of their own.
class SlowToDeleteView : public BView {
public:
	explicit SlowToDeleteView(std::atomic<bool>* deleted)
		:
		BView(BRect(0, 0, 20, 20), "slow", B_FOLLOW_NONE, 0),
		fDeleted(deleted)
	{
	}

	~SlowToDeleteView() override
	{
		snooze(200000);
		fDeleted->store(true);
	}

private:
	std::atomic<bool>* fDeleted;
};

// The process ends when the application's run returns, and must not end under a window's thread
// still deleting its views.
TEST(WindowEndTest, TheApplicationRunsUntilAWindowThatClosedItselfHasDeletedItsViews)
{
	TestDesktop desktop;
	std::atomic<bool> viewsDeleted{false};
	bool deletedWhenRunReturned = false;
	std::promise<BWindow*> shown;
	std::thread program([&] {
		BApplication application("application/x-vnd.kit-window-end-test");
		BWindow* window = new BWindow(BRect(40, 40, 140, 90), "ending", B_TITLED_WINDOW,
			B_QUIT_ON_WINDOW_CLOSE);
		window->AddChild(new SlowToDeleteView(&viewsDeleted));
		window->Show();
		shown.set_value(window);
		application.Run();
		deletedWhenRunReturned = viewsDeleted.load();
	});
	BWindow* window = shown.get_future().get();
	EXPECT_TRUE(desktop.WaitIdle());
	EXPECT_EQ(desktop.CloseWindow(window), B_OK);
	program.join();
	EXPECT_TRUE(deletedWhenRunReturned);
}

}
