/*
 * Tests alerts through a test desktop that supplies the pointer, the keys and a view of the open
 * windows. Go blocks until a button is pressed, so it runs on a second thread that hands its
 * result back through a future, while the test thread waits for the window and sends input. An
 * alert that has run Go closes and deletes itself, so what a test needs from the object is read
 * before that. Alerts built just to be measured are locked and quit by the test.
 */
#include <future>
#include <string>
#include <thread>

#include <Alert.h>
#include <Button.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

class AlertTest : public DesktopFixture {
protected:
	// Builds the alert on the test's thread and runs Go on another, as a caller would wait. The
	// waiting thread is detached, so an alert that never answers fails the test instead of
	// hanging it.
	std::future<int32> GoAsync(BAlert* alert)
	{
		// Shared between this function and the thread, so the promise outlives a test that gave up
		// waiting while Go was still blocked.
		auto answer = std::make_shared<std::promise<int32>>();
		std::future<int32> pressed = answer->get_future();
		std::thread([alert, answer] { answer->set_value(alert->Go()); }).detach();
		return pressed;
	}

	// Waits for the window to be active as well as visible, since the tests send key presses right
	// after this.
	bool WaitShown(const char* title)
	{
		return desktop->WaitFor([&] {
			TestWindowInfo info;
			return desktop->FindWindow(title, &info) && info.visible && info.active;
		});
	}
};

TEST_F(AlertTest, GoReturnsThePressedButton)
{
	struct Case {
		const char* name;
		// Gets the first button's centre in screen coordinates; the keyboard cases ignore it.
		std::function<void(BPoint buttonCenter)> answer;
		int32 expected;
	};
	const Case cases[] = {
		{"a click on the first button",
			[&](BPoint center) {
				desktop->MovePointer(center);
				desktop->PressButtons();
				desktop->WaitIdle();
				desktop->ReleaseButtons();
			},
			0},
		{"Enter presses the default, last, button", [&](BPoint) { desktop->PressKey("\n"); }, 2},
		{"Escape, the second button's shortcut", [&](BPoint) { desktop->PressKey("\x1b"); }, 1},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BAlert* alert = new BAlert("question", "Which one?", "Web", "Email", "OK");
		alert->SetShortcut(1, B_ESCAPE);
		// Read now because the alert runs on another thread once Go is called and is deleted after
		// the answer.
		BRect frame = alert->ButtonAt(0)->Frame();
		EXPECT_TRUE(alert->ButtonAt(2)->IsDefault());
		std::future<int32> pressed = GoAsync(alert);
		ASSERT_TRUE(WaitShown("question"));
		TestWindowInfo info;
		ASSERT_TRUE(desktop->FindWindow("question", &info));
		// The button's frame is relative to the window, so the window's position is added. A
		// button from 10 to 90 in a window whose left edge is at 400 has its centre at 50 + 400 =
		// 450.
		BPoint center((frame.left + frame.right) / 2 + info.frame.left,
			(frame.top + frame.bottom) / 2 + info.frame.top);
		ASSERT_TRUE(desktop->WaitIdle());
		test.answer(center);
		// The bounded wait comes first because get alone would block for ever if no button was
		// pressed.
		ASSERT_EQ(pressed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
		EXPECT_EQ(pressed.get(), test.expected);
		// The answer can arrive before the window is gone, so its disappearance is waited for too.
		EXPECT_TRUE(desktop->WaitFor([&] {
			TestWindowInfo gone;
			return !desktop->FindWindow("question", &gone);
		})) << "the alert closes and deletes itself";
	}
}

// Here one thread both builds the alert and runs Go, unlike GoAsync, where the two are split.
// Enter presses the last of the two buttons, hence the answer 1.
TEST_F(AlertTest, GoOnTheThreadThatBuiltIt)
{
	auto answer = std::make_shared<std::promise<int32>>();
	std::future<int32> pressed = answer->get_future();
	std::thread([answer] {
		BAlert* alert = new BAlert("own thread", "Built and run here.", "Cancel", "OK");
		answer->set_value(alert->Go());
	}).detach();
	ASSERT_TRUE(WaitShown("own thread"));
	desktop->PressKey("\n");
	ASSERT_EQ(pressed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
	EXPECT_EQ(pressed.get(), 1);
}

TEST_F(AlertTest, ButtonWidthModes)
{
	BAlert* usual = new BAlert("usual", "text", "A", "A much longer label", "OK");
	BAlert* fromLabel = new BAlert("label", "text", "A", "A much longer label", "OK",
		B_WIDTH_FROM_LABEL);
	float shortWidth = fromLabel->ButtonAt(0)->Frame().Width();
	float longWidth = fromLabel->ButtonAt(1)->Frame().Width();
	EXPECT_LT(shortWidth, longWidth) << "each button as wide as its own label";
	for (int32 i = 0; i < 3; i++)
		EXPECT_EQ(usual->ButtonAt(i)->Frame().Width(), longWidth) << "all as the widest";
	BAlert* narrow = new BAlert("narrow", "text", "A", "B", NULL);
	// Width is right minus left, one less than the number of pixels covered, so a button 75 pixels
	// wide reports 74.
	EXPECT_GE(narrow->ButtonAt(0)->Frame().Width() + 1, 75) << "never below the usual width";
	EXPECT_EQ(narrow->ButtonAt(0)->Frame().Width(), narrow->ButtonAt(1)->Frame().Width());
	EXPECT_GT(narrow->ButtonAt(1)->Frame().left, narrow->ButtonAt(0)->Frame().right)
		<< "the buttons run left to right, the last at the right";
	// Go was not called on these alerts, so they do not delete themselves. Quit does it, and needs
	// the window locked first.
	for (BAlert* alert : {usual, fromLabel, narrow}) {
		alert->Lock();
		alert->Quit();
	}
}

TEST_F(AlertTest, SizesToItsTextAndSitsAThirdDown)
{
	BAlert* shortText = new BAlert("short", "One line.", "OK");
	std::string longText;
	for (int32 i = 0; i < 40; i++)
		longText += "many words ";
	// Forty times eleven characters make 440, far more than fits on one line at the alert's fixed
	// width.
	BAlert* longer = new BAlert("long", longText.c_str(), "OK");
	EXPECT_GT(longer->Bounds().Height(), shortText->Bounds().Height() + 30)
		<< "the long text wraps onto several lines";
	EXPECT_EQ(longer->Bounds().Width(), shortText->Bounds().Width()) << "at a fixed width";
	BRect frame = longer->Frame();
	// The screen is 1024 by 768, so its last coordinates are 1023 and 767 and the middle lies at
	// 511.5. An alert of height 167 should have its top at (767 - 167) / 3 = 200.
	EXPECT_NEAR((frame.left + frame.right) / 2, 1023 / 2.0, 1);
	EXPECT_NEAR(frame.top, (767 - frame.Height()) / 3, 1);
	for (BAlert* alert : {shortText, longer}) {
		alert->Lock();
		alert->Quit();
	}
}


TEST_F(AlertTest, TextViewIsAWrappedReadOnlyTextThatCanBeStyled)
{
	std::string text = "Tamblet 1.0 FirstRelease\n\n";
	for (int32 i = 0; i < 30; i++)
		text += "licence words ";
	// Same text and buttons as the styled alert, measured before any style is set, to give the
	// height to compare with.
	BAlert* plain = new BAlert("plain", text.c_str(), "Web", "Email", "OK");
	float plainHeight = plain->Bounds().Height();
	plain->Lock();
	plain->Quit();
	BAlert* styled = new BAlert("about", text.c_str(), "Web", "Email", "OK");
	BTextView* textView = styled->TextView();
	ASSERT_NE(textView, nullptr);
	EXPECT_STREQ(textView->Text(), text.c_str());
	EXPECT_FALSE(textView->IsEditable());
	EXPECT_TRUE(textView->DoesWordWrap());
	// The heading and the empty line are two lines, so more than three means the paragraph takes
	// at least two.
	EXPECT_GT(textView->CountLines(), 3) << "the long paragraph wraps";
	for (int32 line = 0; line < textView->CountLines(); line++)
		EXPECT_LE(textView->LineWidth(line), textView->Bounds().Width() + 1) << "line " << line;
	EXPECT_GT(styled->ButtonAt(0)->Frame().top, textView->Frame().bottom)
		<< "the buttons sit under the text";

	// Must come before the style is set: a text view that is not stylable gives its whole text a
	// single style.
	textView->SetStylable(true);
	BFont big(be_bold_font);
	big.SetSize(18);
	const rgb_color blue = {0, 90, 130, 255};
	// Offsets 0 to 7 cover the seven letters of "Tamblet". Offset 8, checked below, is the "1"
	// after the space and must keep the plain font.
	textView->SetFontAndColor(0, 7, &big, B_FONT_ALL, &blue);
	BFont font;
	rgb_color color;
	textView->GetFontAndColor(0, &font, &color);
	EXPECT_EQ(font.Size(), 18);
	EXPECT_EQ(color, blue);
	textView->GetFontAndColor(8, &font, &color);
	EXPECT_EQ(font.Size(), be_plain_font->Size()) << "the rest keeps the usual style";

	std::future<int32> pressed = GoAsync(styled);
	ASSERT_TRUE(WaitShown("about"));
	TestWindowInfo info;
	ASSERT_TRUE(desktop->FindWindow("about", &info));
	// Measured on the shown window, since the style was changed after the alert had been built and
	// laid out.
	EXPECT_GT(info.frame.Height(), plainHeight) << "the alert grows to the bigger first line";
	EXPECT_NEAR(info.frame.top, (767 - info.frame.Height()) / 3, 1) << "and stays a third down";
	desktop->PressKey("\n");
	ASSERT_EQ(pressed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
	EXPECT_EQ(pressed.get(), 2);
}

}
