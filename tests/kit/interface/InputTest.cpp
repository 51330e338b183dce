#include <Button.h>
#include <Message.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// Keeps what the pointer and the keyboard did to it.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, bool holdsPointer = false)
		:
		BView(frame, name, B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE),
		fHoldsPointer(holdsPointer)
	{
	}

	void MouseDown(BPoint where) override
	{
		downs.push_back(where);
		// Asked for during a press, this mask lasts until the buttons are released, so later moves
		// reach this view even outside it.
		if (fHoldsPointer)
			SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	}

	void MouseUp(BPoint where) override { ups.push_back(where); }

	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		moves.push_back(where);
		transits.push_back(transit);
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		// The bytes are taken by count, not as a null-terminated string. The base class still gets
		// the key, so its default handling runs.
		keys.push_back(std::string(bytes, numBytes));
		BView::KeyDown(bytes, numBytes);
	}

	void WindowActivated(bool active) override { activations.push_back(active); }

	std::vector<BPoint> downs;
	std::vector<BPoint> ups;
	std::vector<BPoint> moves;
	std::vector<uint32> transits;
	std::vector<std::string> keys;
	std::vector<bool> activations;

private:
	bool fHoldsPointer;
};

// Counts how often it is drawn.
class CountingButton : public BButton {
public:
	using BButton::BButton;

	void Draw(BRect updateRect) override
	{
		draws++;
		BButton::Draw(updateRect);
	}

	int draws = 0;
};

// Counts the messages it gets and can refuse to close.
class TestWindow : public BWindow {
public:
	TestWindow(BRect frame, const char* title)
		:
		BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}

	bool QuitRequested() override
	{
		// Counted even when refused, so a test can tell a declined request from one that did not
		// come.
		quitRequests++;
		return allowQuit;
	}

	void MessageReceived(BMessage* message) override
	{
		// Buttons without another target send their message to the window, so a button's press
		// shows up here by its code.
		received.push_back(message->what);
		BWindow::MessageReceived(message);
	}

	void WindowActivated(bool active) override { activations.push_back(active); }

	bool allowQuit = true;
	int quitRequests = 0;
	std::vector<uint32> received;
	std::vector<bool> activations;
};

class InputTest : public DesktopFixture {};

TEST_F(InputTest, TransitCodesFollowThePointer)
{
	// The window's content starts at (100, 100); the view covers (120, 120) to (169, 169).
	BWindow* window = new BWindow(BRect(100, 100, 299, 299), "transit", B_TITLED_WINDOW, 0);
	RecordingView* view = new RecordingView(BRect(20, 20, 69, 69), "view");
	window->AddChild(view);
	ShowAndSettle(window);
	// The first and last points go unrecorded: (110, 110) comes before the view is entered, and
	// (190, 190) after the exit at (180, 180) has been reported. That leaves three moves, the exit
	// with a point outside the view: 180 - 120 = 60.
	for (BPoint where : {BPoint(110, 110), BPoint(130, 130), BPoint(140, 145),
			BPoint(180, 180), BPoint(190, 190)})
		desktop->MovePointer(where);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(view->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW,
			B_EXITED_VIEW}));
		ASSERT_EQ(view->moves.size(), 3u);
		EXPECT_EQ(view->moves[0], BPoint(10, 10));
		EXPECT_EQ(view->moves[1], BPoint(20, 25));
		EXPECT_EQ(view->moves[2], BPoint(60, 60));
	});
}

TEST_F(InputTest, PointerHolderGetsMovesOutsideUntilRelease)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 299), "holder", B_TITLED_WINDOW, 0);
	// On the screen the holder covers 120 to 169 both ways, the other view 200 to 249 across.
	RecordingView* holder = new RecordingView(BRect(20, 20, 69, 69), "holder", true);
	RecordingView* other = new RecordingView(BRect(100, 20, 149, 69), "other");
	window->AddChild(holder);
	window->AddChild(other);
	ShowAndSettle(window);
	desktop->MovePointer(BPoint(130, 130));
	// The press starts the hold. (230, 130) then leaves the holder, (500, 500) is a move from
	// outside to outside, (140, 140) enters again and (400, 130) leaves. The release ends the
	// hold, so (450, 140) is not recorded: one move before the press and four during it make five.
	desktop->PressButtons();
	desktop->MovePointer(BPoint(230, 130));		// over the other view
	desktop->MovePointer(BPoint(500, 500));		// beyond the window
	desktop->MovePointer(BPoint(140, 140));		// back inside
	desktop->MovePointer(BPoint(400, 130));
	desktop->ReleaseButtons();
	desktop->MovePointer(BPoint(450, 140));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(holder->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW,
			B_OUTSIDE_VIEW, B_ENTERED_VIEW, B_EXITED_VIEW}));
		ASSERT_EQ(holder->moves.size(), 5u);
		EXPECT_EQ(holder->moves[2], BPoint(380, 380));
		ASSERT_EQ(holder->ups.size(), 1u);
		EXPECT_EQ(holder->ups[0], BPoint(280, 10));
		EXPECT_TRUE(other->moves.empty()) << "the holder takes every pointer event";
	});
}

TEST_F(InputTest, KeysGoToTheFocusView)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 299), "keys", B_TITLED_WINDOW, 0);
	RecordingView* first = new RecordingView(BRect(0, 0, 49, 49), "first");
	RecordingView* second = new RecordingView(BRect(50, 0, 99, 49), "second");
	window->AddChild(first);
	window->AddChild(second);
	second->MakeFocus(true);
	ShowAndSettle(window);
	// Hits the window's background, away from both views, so the window becomes active without
	// either view seeing a press.
	desktop->Click(BPoint(250, 250));
	desktop->TypeText("ab");
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_TRUE(first->keys.empty());
		EXPECT_EQ(second->keys, (std::vector<std::string>{"a", "b"}));
		EXPECT_EQ(window->CurrentFocus(), second);
	});
	// Tab moves the focus on among the navigable views, wrapping around.
	const char tab[] = {B_TAB, 0};
	// second was added last, so the step forward wraps to first; with Shift the step back wraps to
	// second again.
	desktop->PressKey(tab);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(window->CurrentFocus(), first); });
	desktop->PressKey(tab, 0, B_SHIFT_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(window->CurrentFocus(), second); });
}

TEST_F(InputTest, EnterPressesTheDefaultButton)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 299, 299), "enter");
	BButton* button = new BButton(BRect(10, 10, 80, 40), "ok", "OK", new BMessage('doit'));
	button->MakeDefault(true);
	RecordingView* field = new RecordingView(BRect(10, 60, 100, 80), "field");
	window->AddChild(field);
	window->AddChild(button);
	field->MakeFocus(true);
	ShowAndSettle(window);
	Locked(window, [&] {
		EXPECT_EQ(window->DefaultButton(), button);
		EXPECT_TRUE(button->IsDefault());
	});
	desktop->Click(BPoint(250, 250));
	const char enter[] = {B_ENTER, 0};
	desktop->PressKey(enter);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_TRUE(field->keys.empty()) << "the default button takes Enter before the focus view";
		EXPECT_EQ(std::count(window->received.begin(), window->received.end(), 'doit'), 1);
		// Emptied so that the counts below start from zero.
		window->received.clear();
		// A disabled default button takes nothing.
		button->SetEnabled(false);
	});
	desktop->PressKey(enter);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(std::count(window->received.begin(), window->received.end(), 'doit'), 0);
		EXPECT_EQ(field->keys, (std::vector<std::string>{enter}))
			<< "with the default button disabled, the focus view gets Enter";
		button->SetEnabled(true);
	});
	// A click invokes on release over the button, not when released elsewhere.
	desktop->Click(BPoint(130, 120));
	// Pressed on the button but released outside it, so this adds no message; the click before
	// accounts for the one expected.
	desktop->Drag(BPoint(130, 120), BPoint(250, 250));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(std::count(window->received.begin(), window->received.end(), 'doit'), 1);
		EXPECT_EQ(button->Value(), B_CONTROL_OFF);
	});
}

TEST_F(InputTest, EnterInvokesTheDefaultButtonWithoutRedrawingIt)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 299, 299), "enter");
	CountingButton* button
		= new CountingButton(BRect(10, 10, 80, 40), "ok", "OK", new BMessage('doit'));
	button->MakeDefault(true);
	window->AddChild(button);
	ShowAndSettle(window);
	Locked(window, [&] { button->draws = 0; });
	const char enter[] = {B_ENTER, 0};
	desktop->PressKey(enter);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(std::count(window->received.begin(), window->received.end(), 'doit'), 1);
		EXPECT_EQ(button->Value(), B_CONTROL_OFF);
		EXPECT_EQ(button->draws, 0)
			<< "pressed and released within one message, it looks as before";
	});
}

TEST_F(InputTest, ActivationReachesWindowAndViews)
{
	TestWindow* first = new TestWindow(BRect(50, 50, 149, 149), "first");
	RecordingView* view = new RecordingView(BRect(0, 0, 49, 49), "view");
	first->AddChild(view);
	TestWindow* second = new TestWindow(BRect(300, 50, 399, 149), "second");
	ShowAndSettle(first);
	ShowAndSettle(second);
	desktop->Click(BPoint(100, 100));
	ASSERT_TRUE(desktop->WaitIdle());
	desktop->Click(BPoint(350, 100));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(first, [&] {
		ASSERT_FALSE(first->activations.empty());
		EXPECT_FALSE(first->activations.back());
		EXPECT_FALSE(first->IsActive());
		ASSERT_GE(first->activations.size(), 2u);
		// Looks at the last two entries because showing the windows may already have caused
		// activations: the click on first gave true, the click on second false.
		EXPECT_TRUE(first->activations[first->activations.size() - 2]);
		EXPECT_EQ(view->activations, first->activations);
	});
	Locked(second, [&] {
		ASSERT_FALSE(second->activations.empty());
		EXPECT_TRUE(second->activations.back());
		EXPECT_TRUE(second->IsActive());
	});
}

TEST_F(InputTest, RefusedQuitKeepsTheWindow)
{
	TestWindow* window = new TestWindow(BRect(100, 100, 199, 199), "refuses");
	window->allowQuit = false;
	ShowAndSettle(window);
	// B_OK tells that the request was made, not that the window agreed to close.
	ASSERT_EQ(desktop->CloseWindow(window), B_OK);
	ASSERT_TRUE(desktop->WaitIdle());
	TestWindowInfo info;
	EXPECT_TRUE(desktop->FindWindow("refuses", &info));
	EXPECT_TRUE(info.visible);
	EXPECT_EQ(desktop->Application()->CountWindows(), 1);
	Locked(window, [&] {
		EXPECT_EQ(window->quitRequests, 1);
		window->allowQuit = true;
	});
	ASSERT_EQ(desktop->CloseWindow(window), B_OK);
	// A window that agrees to quit deletes itself, so its pointer must not be used from here on
	// and the test asks the application instead. Closing runs on the window's thread, hence the
	// wait.
	EXPECT_TRUE(desktop->WaitFor([&] { return desktop->Application()->CountWindows() == 0; }));
	EXPECT_FALSE(desktop->FindWindow("refuses", &info));
}

TEST_F(InputTest, DroppedFilesReachTheViewUnderThePoint)
{
	class DropView : public BView {
	public:
		DropView()
			:
			BView(BRect(20, 20, 69, 69), "drop", B_FOLLOW_LEFT_TOP, 0)
		{
		}

		// Takes dropped file messages and passes other messages on. The drop point comes in screen
		// coordinates and is turned into the view's; the path is copied out of the message, which
		// may not outlast the call.
		void MessageReceived(BMessage* message) override
		{
			if (message->what == B_SIMPLE_DATA && message->WasDropped()) {
				drops++;
				dropPoint = ConvertFromScreen(message->DropPoint());
				entry_ref ref;
				if (message->FindRef("refs", &ref) == B_OK)
					firstPath = ref.Path();
				modifiers = message->GetInt32("modifiers", 0);
				return;
			}
			BView::MessageReceived(message);
		}

		int drops = 0;
		BPoint dropPoint;
		BString firstPath;
		int32 modifiers = 0;
	};
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "drops", B_TITLED_WINDOW, 0);
	DropView* view = new DropView();
	window->AddChild(view);
	ShowAndSettle(window);
	ASSERT_EQ(desktop->DropFiles({"/tmp/one file"}, BPoint(130, 135), B_SHIFT_KEY), B_OK);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(view->drops, 1);
		// 130 - 100 - 20 = 10 across and 135 - 100 - 20 = 15 down.
		EXPECT_EQ(view->dropPoint, BPoint(10, 15));
		EXPECT_STREQ(view->firstPath.String(), "/tmp/one file");
		EXPECT_NE(view->modifiers & B_SHIFT_KEY, 0);
	});
}

}
