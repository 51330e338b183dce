/*
 * Shows the settings panel in a window on the test desktop, drives it with pointer and keys, and
 * checks what arrives in the three variables it was given pointers to. Input is followed by
 * WaitIdle, so that the window has handled it before anything is compared. Values are mostly read
 * inside Locked, because the panel writes them from the window's thread. The last test goes the
 * long way round: Nocturo builds the panel itself, and the result is read back with SaveState.
 */
#include <string>

#include <CheckBox.h>
#include <Message.h>
#include <String.h>
#include <StringView.h>
#include <YTextControl.h>

#include <ConfigView.h>
#include <Nocturo.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// PressKey takes the key as a string, so the byte needs a closing zero.
const char kEnter[] = {B_ENTER, 0};

// Quit releases the lock and deletes the window, so there is nothing to unlock afterwards.
void
QuitWindow(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}

}


// The module's panel in a window of 400 x 300 at (100, 100), as a host shows it, with the
// module's fields it edits.
class ConfigViewTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		// BRect's edges are inclusive: 100 to 499 is 400 pixels, 100 to 399 is 300.
		window = new BWindow(BRect(100, 100, 499, 399), "panel", B_TITLED_WINDOW, 0);
		// The panel writes through these pointers, so the fields must outlive it; TearDown quits
		// the window, and the view with it, before the fixture goes.
		view = new ConfigView(window->Bounds(), "configview", &command, &blackScreen, &repeat);
		window->AddChild(view);
		ShowAndSettle(window);
		Activate();
	}

	void TearDown() override
	{
		QuitWindow(window);
		DesktopFixture::TearDown();
	}

	// By default a click on an inactive window only activates it, so one is spent here, at (380,
	// 280) inside the window, before a test clicks a control.
	void Activate()
	{
		desktop->Click(BPoint(480, 380));
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// Returns void because ASSERT_TRUE leaves the function without a value when it fails.
	void Click(const char* viewName)
	{
		desktop->Click(TestDesktop::ScreenCenterOf(window, viewName));
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// Presses on the panel's background and moves by (50, 30) in steps, each one handled before
	// the next, as a user's hand gives them.
	void DragBackground()
	{
		const BPoint grab(450, 350);
		desktop->MovePointer(grab);
		desktop->PressButtons();
		ASSERT_TRUE(desktop->WaitIdle());
		for (int step = 1; step <= 5; step++) {
			// The last of the five steps reaches (10 * 5, 6 * 5) = (50, 30).
			desktop->MovePointer(grab + BPoint(10 * step, 6 * step));
			ASSERT_TRUE(desktop->WaitIdle());
		}
		desktop->ReleaseButtons();
		ASSERT_TRUE(desktop->WaitIdle());
	}

	BPoint LeftTop()
	{
		BPoint where;
		Locked(window, [&] { where = window->Frame().LeftTop(); });
		return where;
	}

	void TypeCommand(const char* text)
	{
		Click("commbar");
		// Clears the old text directly, so that the typed text replaces it instead of being
		// inserted into it. With an empty text nothing is typed and the field stays empty.
		Locked(window, [&] {
			static_cast<YTextControl*>(window->FindView("commbar"))->SetText("");
		});
		desktop->TypeText(text);
		ASSERT_TRUE(desktop->WaitIdle());
	}

	BString command = "fortune";
	bool blackScreen = true;
	bool repeat = false;
	BWindow* window = NULL;
	ConfigView* view = NULL;
};


TEST_F(ConfigViewTest, ShowsTheTextsAndTheModulesValues)
{
	struct Case {
		const char* name;
		const char* text;
	};
	const Case boxes[] = {
		{"nokill_cb", "Wait for program-exit when stopping Saver"},
		{"repeat_cb", "Repeatedly execute while ScreenSaver runs"},
		{"black_cb", "Black screen background (else white)"},
	};
	Locked(window, [&] {
		EXPECT_STREQ(static_cast<YTextControl*>(window->FindView("commbar"))->Text(), "fortune");
		BStringView* warning = static_cast<BStringView*>(window->FindView("warn"));
		// A failure leaves the lambda here, before the null pointer is used.
		ASSERT_NE(warning, nullptr);
		EXPECT_STREQ(warning->Text(), "WARNING: Alpha software, use with caution!");
		EXPECT_EQ(warning->HighColor(), make_color(220, 0, 70));
		for (const Case& c : boxes) {
			SCOPED_TRACE(c.name);
			BCheckBox* box = static_cast<BCheckBox*>(window->FindView(c.name));
			ASSERT_NE(box, nullptr);
			EXPECT_STREQ(box->Label(), c.text);
		}
		EXPECT_EQ(static_cast<BCheckBox*>(window->FindView("repeat_cb"))->Value(), B_CONTROL_OFF);
		EXPECT_EQ(static_cast<BCheckBox*>(window->FindView("black_cb"))->Value(), B_CONTROL_ON);
		EXPECT_EQ(view->ViewColor(), ui_color(B_PANEL_BACKGROUND_COLOR));
	});
}


TEST_F(ConfigViewTest, EnterOrLeavingTheFieldSetsTheCommand)
{
	struct Case {
		const char* name;
		const char* typed;
		bool pressEnter;
	};
	// The cases share one window, so each starts from the command the one before it left:
	// "fortune", "ls -l", "uptime". The last case therefore has a value to clear.
	const Case cases[] = {
		{"Enter", "ls -l", true},
		{"the panel takes the focus", "uptime", false},
		{"left empty", "", true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TypeCommand(c.typed);
		if (c.pressEnter) {
			desktop->PressKey(kEnter);
			ASSERT_TRUE(desktop->WaitIdle());
		} else {
			EXPECT_STRNE(command.String(), c.typed) << "typing alone sets nothing";
			desktop->Click(BPoint(450, 350));
			ASSERT_TRUE(desktop->WaitIdle());
		}
		Locked(window, [&] { EXPECT_STREQ(command.String(), c.typed); });
	}
}


TEST_F(ConfigViewTest, EachClickFlipsItsFlagAndTheFixedBoxStays)
{
	Click("repeat_cb");
	Locked(window, [&] { EXPECT_TRUE(repeat); });
	Click("repeat_cb");
	Locked(window, [&] { EXPECT_FALSE(repeat); });
	Click("black_cb");
	Locked(window, [&] { EXPECT_FALSE(blackScreen); });
	// The box is on and disabled, so this click must change neither it nor the two flags, both
	// false by now.
	Click("nokill_cb");
	Locked(window, [&] {
		BCheckBox* noKill = static_cast<BCheckBox*>(window->FindView("nokill_cb"));
		EXPECT_EQ(noKill->Value(), B_CONTROL_ON);
		EXPECT_FALSE(noKill->IsEnabled());
		EXPECT_FALSE(repeat);
		EXPECT_FALSE(blackScreen);
	});
}


TEST_F(ConfigViewTest, ThePanelsBackgroundDragsTheWindow)
{
	DragBackground();
	// The window started at (100, 100). The pointer ends at (500, 380), which is again (350, 250)
	// from the window's corner, as at the press.
	EXPECT_EQ(LeftTop(), BPoint(150, 130)) << "the grab point stays under the pointer";
}


// The module's panel edits the module: what it set is what the module saves.
TEST_F(ConfigViewTest, TheModulesPanelWritesIntoTheModule)
{
	// Lives until after the panel is quit, since the panel's controls write into it.
	Nocturo module(NULL, 0);
	// Starts at y 450, below the fixture's window, which ends at 399, so neither covers the
	// other's controls.
	BWindow* panel = new BWindow(BRect(100, 450, 499, 749), "module panel", B_TITLED_WINDOW, 0);
	BView* holder = new BView(panel->Bounds(), "holder", B_FOLLOW_ALL, 0);
	panel->AddChild(holder);
	Locked(panel, [&] { module.StartConfig(holder); });
	ShowAndSettle(panel);
	desktop->Click(BPoint(480, 730));
	desktop->Click(TestDesktop::ScreenCenterOf(panel, "repeat_cb"));
	ASSERT_TRUE(desktop->WaitIdle());
	BMessage saved;
	Locked(panel, [&] {
		EXPECT_NE(panel->FindView("configview"), nullptr);
		module.SaveState(&saved);
	});
	// The fallback is false, so a missing field fails as well as a wrong one.
	EXPECT_TRUE(saved.GetBool("repeat", false));
	QuitWindow(panel);
}
