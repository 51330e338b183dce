/*
 * Types and moves the focus in a BTextControl and checks its text and the messages it sends. Each
 * test calls ShowControl first, then sends keys through desktop, waits for idle and inspects the
 * controls under the window's lock. The messages arrive at RecordingWindow, which keeps their
 * codes in order for Count to tally.
 */
#include <algorithm>
#include <vector>

#include <Message.h>
#include <TextControl.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const uint32 kEntered = 'entr';
const uint32 kModified = 'modi';

class RecordingWindow : public BWindow {
public:
	RecordingWindow()
		:
		BWindow(BRect(100, 100, 399, 199), "control", B_TITLED_WINDOW, 0)
	{
	}

	// The two codes under test are stored and stop here; everything else goes on to BWindow, which
	// the window needs to keep working.
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kEntered || message->what == kModified) {
			received.push_back(message->what);
			return;
		}
		BWindow::MessageReceived(message);
	}

	int Count(uint32 what) const { return int(std::count(received.begin(), received.end(), what)); }

	// Filled while the window handles its messages, so the tests call Count only under the
	// window's lock.
	std::vector<uint32> received;
};

}


class TextControlTest : public DesktopFixture {
protected:
	// Stays NULL-pointered until this runs, as SetUp does not call it. A failed ASSERT_TRUE in
	// here ends only this method and not the calling test.
	void ShowControl()
	{
		window = new RecordingWindow();
		control = new BTextControl(BRect(10, 10, 250, 30), "name", "Name:", "start",
			new BMessage(kEntered), B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE);
		other = new BTextControl(BRect(10, 50, 250, 70), "other", NULL, NULL, NULL,
			B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE);
		window->AddChild(control);
		window->AddChild(other);
		control->MakeFocus(true);
		window->Show();
		// Screen point (105, 195) is (5, 95) in the window, left of and below both controls, so
		// the click meets the window without touching either field.
		desktop->Click(BPoint(105, 195));
		ASSERT_TRUE(desktop->WaitIdle());
	}

	RecordingWindow* window = NULL;
	BTextControl* control = NULL;
	BTextControl* other = NULL;
};


TEST_F(TextControlTest, EnterSendsTheMessage)
{
	ShowControl();
	Locked(window, [&] {
		EXPECT_STREQ(control->Text(), "start");
		// The focus given to the control ends up on the text view inside it, so that is the view
		// to ask.
		EXPECT_TRUE(control->TextView()->IsFocus());
		EXPECT_GT(control->Divider(), 0);
		EXPECT_GT(control->TextView()->Frame().left, control->Divider());
	});
	desktop->TypeText("new");
	const char enter[] = {B_ENTER, 0};
	desktop->PressKey(enter);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(control->Text(), "new") << "focusing selected all, typing replaced it";
		EXPECT_EQ(window->Count(kEntered), 1);
		EXPECT_EQ(control->TextView()->CountLines(), 1) << "no line break in a text control";
	});
}


TEST_F(TextControlTest, LosingTheFocusSendsOnlyAfterAChange)
{
	ShowControl();
	const char tab[] = {B_TAB, 0};
	desktop->PressKey(tab);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_TRUE(other->TextView()->IsFocus());
		EXPECT_EQ(window->Count(kEntered), 0) << "nothing changed";
		// Set only now, so the count of kModified starts with the edit below.
		control->SetModificationMessage(new BMessage(kModified));
		// Taking the focus selects "start" again. Typing x then makes two changes, a deletion and
		// an insertion, while the Tab that follows sends kEntered once for the whole edit.
		control->MakeFocus(true);
	});
	desktop->TypeText("x");
	desktop->PressKey(tab);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_EQ(window->Count(kEntered), 1);
		EXPECT_EQ(window->Count(kModified), 2) << "the selection deleted, then x inserted";
		EXPECT_STREQ(control->Text(), "x");
	});
}


TEST_F(TextControlTest, DisabledFieldIsNotEditable)
{
	ShowControl();
	Locked(window, [&] {
		control->SetEnabled(false);
		EXPECT_FALSE(control->TextView()->IsEditable());
		EXPECT_FALSE(control->TextView()->IsSelectable());
		EXPECT_NE(control->TextView()->ViewColor(), ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	});
	// The control had the focus when it was disabled, so these keys test that the field itself
	// refuses them.
	desktop->TypeText("typed");
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(control->Text(), "start");
		control->SetEnabled(true);
		EXPECT_TRUE(control->TextView()->IsEditable());
	});
}
