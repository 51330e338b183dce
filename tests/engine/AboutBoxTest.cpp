// The About box: its styled text, and the launches of its buttons through the active window.
#include <regex>
#include <string>

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <Font.h>
#include <KeyCodes.h>
#include <TextView.h>

#include "AboutBox.h"
#include "Colors.h"
#include "ShellWindow.h"
#include "Tamblet.h"
#include "support/EngineFixture.h"
#include "support/PinnedHandlers.h"

namespace {

// Mail has a desktop handler; web pages have none.
PinnedHandlers* const handlers = PinnedHandlers::Install([](RecordingDesktop& desktop) {
	desktop.AddHandler("mailto", "%u", {"x-scheme-handler/mailto"});
});

class AboutBoxTest : public EngineFixture {
protected:
	// Posts the request and looks for the box up to 500 times with 10 ms between tries, so for at
	// least five seconds. ADD_FAILURE marks the test as failed but does not end it, so callers
	// must check for null before they use the result.
	BAlert* OpenAbout()
	{
		app->PostMessage(B_ABOUT_REQUESTED);
		// The application waits for the alert, so its loop never goes idle: poll.
		for (int32 tries = 0; tries < 500; tries++) {
			TestWindowInfo info;
			BAlert* alert = FindAlert();
			// Being in the application's window list is not enough: the box must also be visible
			// on the desktop, because the tests then send it keys and clicks there.
			if (alert != nullptr && desktop->GetWindowInfo(alert, &info) && info.visible)
				return alert;
			snooze(10000);
		}
		ADD_FAILURE() << "no About box";
		return nullptr;
	}

	BAlert* FindAlert()
	{
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
			if (BAlert* alert = dynamic_cast<BAlert*>(window))
				return alert;
		}
		return nullptr;
	}

	void Press(BAlert* alert, int32 index)
	{
		BPoint center;
		// The button is read under the alert's lock, but the click is sent after the lock is
		// released, so that the alert's own thread is free to handle it.
		Locked(alert, [&] {
			BButton* button = alert->ButtonAt(index);
			BRect frame = button->ConvertToScreen(button->Bounds());
			// Halves are cut to whole pixels: edges at 10 and 85 give 47.
			center = BPoint((int32)((frame.left + frame.right) / 2),
				(int32)((frame.top + frame.bottom) / 2));
		});
		desktop->Click(center);
	}
};


TEST_F(AboutBoxTest, FirstLineIsLargeAndBoldWithTheVersionInBlue)
{
	BString text = AboutBox::Text();
	const std::string expected = "Tamblet 1.0 FirstRelease\n\nBuilt on ";
	ASSERT_EQ(std::string(text.String()).substr(0, expected.size()), expected);
	std::smatch build;
	std::string whole(text.String());
	ASSERT_TRUE(std::regex_search(whole, build,
		std::regex("\nBuilt on ([A-Z][a-z]{2} [1-9][0-9]? [0-9]{4})"
			" for Linux [0-9]+\\.[0-9]+ \\S+\n")))
		<< whole;
	EXPECT_EQ(build[1].str(), AboutBox::BuildDate().String());
	EXPECT_EQ(whole.find("BeOS"), std::string::npos);

	BAlert* alert = AboutBox::Build();
	EXPECT_STREQ(alert->Title(), "Tamblet");
	EXPECT_EQ(alert->Type(), B_INFO_ALERT);
	EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Web");
	EXPECT_STREQ(alert->ButtonAt(1)->Label(), "Email");
	EXPECT_STREQ(alert->ButtonAt(2)->Label(), "OK");
	EXPECT_EQ(alert->Shortcut(2), B_ESCAPE);

	struct Case {
		int32 offset;
		float size;
		bool bold;
		rgb_color colour;
	};
	BTextView* view = alert->TextView();
	BFont usual;
	rgb_color usualColour;
	view->GetFontAndColor(whole.find("Built"), &usual, &usualColour);
	const Case cases[] = {
		{0, 18, true, usualColour},  // "Tamblet"
		{7, 18, true, usualColour},  // the blank after it
		{8, 16, true, blueCol},  // the version
		{23, 16, true, blueCol},  // its last letter
		{24, usual.Size(), false, usualColour},  // the line break after the version
	};
	EXPECT_TRUE(view->IsStylable());
	EXPECT_EQ(usual.Face() & B_BOLD_FACE, 0);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.offset);
		BFont font;
		rgb_color colour;
		view->GetFontAndColor(test.offset, &font, &colour);
		EXPECT_EQ(font.Size(), test.size);
		EXPECT_EQ((font.Face() & B_BOLD_FACE) != 0, test.bold);
		EXPECT_TRUE(SameColor(colour, test.colour)) << colour;
	}
	alert->Quit();
}


TEST_F(AboutBoxTest, EscapeClosesItAndLaunchesNothing)
{
	StartWith();
	// Taken before the box opens, so that an equal text after Escape shows that no launch was
	// reported.
	BString status = StatusText(window);
	BAlert* alert = OpenAbout();
	ASSERT_NE(alert, nullptr);
	desktop->PressKey("\x1b", 0);
	ASSERT_TRUE(WaitUntil([&] { return FindAlert() == nullptr; }));
	EXPECT_EQ(StatusText(window), status);
	EXPECT_TRUE(PinnedHandlers::Desktop().Calls("mailto").empty());
}


TEST_F(AboutBoxTest, ButtonsLaunchThroughTheActiveShellWindow)
{
	struct Case {
		int32 button;
		const char* status;
		rgb_color colour;
		const char* handler;
	};
	const Case cases[] = {
		{AboutBox::kWeb, "Error launching http URL: UNKNOWN ERROR. There could be a problem with "
			"the desktop's MIME associations.", redCol, nullptr},
		{AboutBox::kEmail, "Launching URL: email", greenCol, "mailto"},
	};
	// One window serves both cases. Their status texts differ, so the wait in the second case
	// cannot be met by what the first one left behind.
	StartWith();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.status);
		BAlert* alert = OpenAbout();
		ASSERT_NE(alert, nullptr);
		Press(alert, test.button);
		ASSERT_TRUE(WaitUntil([&] { return StatusText(window) == test.status; }))
			<< StatusText(window).String();
		EXPECT_TRUE(SameColor(StatusColor(window), test.colour));
		if (test.handler != nullptr) {
			auto calls = PinnedHandlers::Desktop().WaitForCalls(test.handler, 1, 10000000);
			ASSERT_EQ(calls.size(), 1u);
			EXPECT_EQ(calls[0], RecordingDesktop::Call{TambletApp::kEmail});
		}
	}
}

}
