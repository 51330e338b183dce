/*
 * Drives an InputWindow with clicks and keys and checks what reaches its target. Open creates the
 * window, waits until it is visible and clicks its field; a ReplyLooper takes the reply on its own
 * thread and keeps a count and the last value for the test to poll. After a confirmation the
 * window closes by itself, so the tests watch for its title on the desktop to disappear.
 */
#include <atomic>
#include <mutex>
#include <string>

#include <Button.h>
#include <InputWindow.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <TextControl.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const char kTitle[] = "Name";
const char kEnter[] = {B_ENTER, 0};

// Takes the replies on a looper of its own.
class ReplyLooper : public BLooper {
public:
	ReplyLooper() : BLooper("replies") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kInputWindowReply) {
			BLooper::MessageReceived(message);
			return;
		}
		// Value and count change under one lock, so a test that has seen the new count will not
		// read the value from before it.
		std::lock_guard<std::mutex> guard(fLock);
		fValue = message->GetString("value", "(none)");
		fReplies++;
	}

	int Replies()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fReplies;
	}

	std::string Value()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fValue;
	}

private:
	std::mutex fLock;
	int fReplies = 0;
	std::string fValue;
};

}


class InputWindowTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		replies = new ReplyLooper();
		replies->Run();
	}

	void TearDown() override
	{
		// Quit requires the lock and deletes the looper, so replies must not be used after this.
		if (replies->Lock())
			replies->Quit();
		DesktopFixture::TearDown();
	}

	bool InputWindowShows()
	{
		TestWindowInfo info;
		return desktop->FindWindow(kTitle, &info) && info.visible;
	}

	InputWindow* Open(BHandler* target)
	{
		InputWindow* window = new InputWindow(target, kTitle, B_TITLED_WINDOW, 0,
			B_CURRENT_WORKSPACE);
		// EXPECT rather than ASSERT, because ASSERT can only return from a void function. After a
		// failure Open still goes on to the click.
		EXPECT_TRUE(desktop->WaitFor([&] { return InputWindowShows(); }));
		desktop->Click(TestDesktop::ScreenCenterOf(window, "inputbar"));
		EXPECT_TRUE(desktop->WaitIdle());
		return window;
	}

	ReplyLooper* replies = NULL;
};


TEST_F(InputWindowTest, CentredWithItsFieldAndDefaultButton)
{
	InputWindow* window = Open(replies);
	Locked(window, [&] {
		// A BRect's width and height are one less than its pixel count, so 1023 by 767 is a screen
		// of 1024 by 768 pixels. The corner comes out at (361.5, 366).
		EXPECT_EQ(window->Frame().LeftTop(), BPoint((1023 - 300) * 0.5f, (767 - 35) * 0.5f));
		EXPECT_EQ(window->Bounds(), BRect(0, 0, 300, 35));
		BView* background = window->FindView("InputView");
		ASSERT_NE(background, nullptr);
		EXPECT_EQ(background->ViewColor(), make_color(240, 205, 0));
		BTextControl* field = dynamic_cast<BTextControl*>(window->FindView("inputbar"));
		ASSERT_NE(field, nullptr);
		EXPECT_EQ(field->Frame(), BRect(5, 5, 260, 30));
		EXPECT_STREQ(field->Label(), kTitle);
		EXPECT_EQ(field->Divider(), 75);
		EXPECT_TRUE(field->TextView()->IsFocus());
		BButton* button = dynamic_cast<BButton*>(window->FindView("setbut"));
		ASSERT_NE(button, nullptr);
		EXPECT_EQ(button->Frame(), BRect(270, 5, 295, 25));
		EXPECT_STREQ(button->Label(), "set");
		EXPECT_EQ(window->DefaultButton(), button);
	});
}


TEST_F(InputWindowTest, ConfirmingSendsTheTextAndCloses)
{
	struct Case {
		const char* name;
		const char* typed;
		bool enter;
	};
	const Case cases[] = {
		{"the set button", "Tamblet", false},
		{"an empty field", "", false},
		{"Enter in the field presses the default button", "entered", true},
	};
	// The looper counts across all cases, so each case expects exactly one reply more than the
	// last. Reading the count again afterwards keeps one failure from upsetting the next case.
	int sent = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		InputWindow* window = Open(replies);
		desktop->TypeText(c.typed);
		if (c.enter)
			desktop->PressKey(kEnter);
		else
			desktop->Click(TestDesktop::ScreenCenterOf(window, "setbut"));
		EXPECT_TRUE(desktop->WaitFor([&] { return replies->Replies() == sent + 1; }));
		sent = replies->Replies();
		EXPECT_EQ(replies->Value(), c.typed);
		EXPECT_TRUE(desktop->WaitFor([&] { return !InputWindowShows(); }));
		// Reached only when the wait above failed. A leftover window has the same title and would
		// make Open believe that the next one is already showing.
		if (InputWindowShows())
			desktop->CloseWindow(window);
	}
}


TEST_F(InputWindowTest, ClosingSendsNothing)
{
	InputWindow* window = Open(replies);
	desktop->TypeText("unsent");
	ASSERT_EQ(desktop->CloseWindow(window), B_OK);
	EXPECT_TRUE(desktop->WaitFor([&] { return !InputWindowShows(); }));
	// Gives a reply that is already under way time to arrive, as otherwise a count of zero would
	// prove little.
	EXPECT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(replies->Replies(), 0);
}


// The error shows in the field for two seconds, then the window closes anyway.
TEST_F(InputWindowTest, ATargetWithoutALooperShowsTheErrorAndCloses)
{
	// Never added to a looper, so there is no thread to deliver a reply to. It lives on the stack,
	// and the test waits for the window to close before it returns.
	BHandler loose("loose");
	InputWindow* window = Open(&loose);
	desktop->TypeText("lost");
	ASSERT_TRUE(desktop->WaitIdle());
	BRect field;
	Locked(window, [&] { field = window->FindView("inputbar")->Frame(); });
	// Takes the red values of one pixel row as a fingerprint of the text shown. With the frame (5,
	// 5, 260, 30) it reads x from 85 to 259 at y 17, to the right of the label, which ends at the
	// divider of 75.
	auto fieldRow = [&] {
		std::string row;
		for (float x = field.left + 80; x < field.right; x++) {
			const rgb_color pixel = desktop->WindowPixel(window, BPoint(x, field.top + 12));
			row += char(pixel.red);
		}
		return row;
	};
	const std::string typed = fieldRow();
	const bigtime_t confirmed = system_time();
	desktop->Click(TestDesktop::ScreenCenterOf(window, "setbut"));
	// The limit of one second is shorter than the time the error stays, so the row is compared
	// while the window is still open.
	EXPECT_TRUE(desktop->WaitFor([&] { return fieldRow() != typed; }, 1000000))
		<< "the error text shows at once";
	EXPECT_TRUE(desktop->WaitFor([&] { return !InputWindowShows(); }, 5000000));
	// The clock started before the click, so the span includes the whole delay; 1.9 seconds leaves
	// a tenth of a second for timer inaccuracy.
	EXPECT_GE(system_time() - confirmed, 1900000) << "after the two seconds";
	EXPECT_EQ(replies->Replies(), 0);
}


// The target's looper quits (and deletes itself with its handler) while the window is open.
TEST_F(InputWindowTest, ATargetGoneBeforeTheConfirmationGetsNothingAndTheWindowCloses)
{
	ReplyLooper* leaving = new ReplyLooper();
	leaving->Run();
	InputWindow* window = Open(leaving);
	desktop->TypeText("too late");
	ASSERT_TRUE(leaving->Lock());
	// Called from another thread, Quit returns after the looper's loop has ended, so the click
	// below finds the target already gone.
	leaving->Quit();
	desktop->Click(TestDesktop::ScreenCenterOf(window, "setbut"));
	EXPECT_TRUE(desktop->WaitFor([&] { return !InputWindowShows(); }, 5000000));
}
