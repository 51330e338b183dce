// The application object with its shell windows: start-up alerts, numbering and placement,
// documents from other programs, options kept in step, and what the next start finds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include <Alert.h>
#include <AppDefs.h>
#include <OS.h>
#include <Application.h>
#include <Entry.h>
#include <KeyCodes.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "Preferences.h"
#include "SettingsCheck.h"
#include "ShellWindow.h"
#include "Tamblet.h"
#include "support/ProgramFixture.h"

namespace {

// Adds steps for the two phases of a start. AnswerAlert belongs between StartProgram(false) and
// AwaitConstructed, while the alert holds up the program. OpenAnother needs the running message
// loop.
class ProgramTest : public ProgramFixture {
protected:
	// Waits for the start-up alert, checks its text and closes it with Enter.
	void AnswerAlert(const char* text)
	{
		// The application's loop is not running yet, so its idle probe cannot answer: poll.
		BAlert* alert = nullptr;
		// Up to 500 polls of 10 ms wait about five seconds. The desktop is asked for visibility
		// first, so Enter is not pressed before the alert is on the screen.
		for (int32 tries = 0; alert == nullptr && tries < 500; tries++) {
			TestWindowInfo info;
			if (desktop->FindWindow("alert", &info) && info.visible)
				alert = FindAlert();
			else
				snooze(10000);
		}
		ASSERT_NE(alert, nullptr);
		EXPECT_STREQ(alert->Text(), text);
		// The alert comes before the first shell window, so none may exist until it is answered.
		EXPECT_EQ(CountShellWindows(), 0);
		snooze(100000);
		desktop->PressKey("\n", 0);
	}

	BAlert* FindAlert()
	{
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
			if (BAlert* alert = dynamic_cast<BAlert*>(window))
				return alert;
		}
		return nullptr;
	}

	// Counts first and waits for exactly one more. The new window comes last in the order of
	// ShellWindowAt, so the old count is its index: with one window open, the new one is at 1.
	ShellWindow* OpenAnother()
	{
		int32 before = CountShellWindows();
		app->PostMessage('nwin');
		EXPECT_TRUE(WaitUntil([&] { return CountShellWindows() == before + 1; }));
		EXPECT_TRUE(Settle());
		return ShellWindowAt(before);
	}
};


TEST_F(ProgramTest, FirstRunShowsTheWelcomeThenWindowOneAndTheEndWritesTheMarkers)
{
	// No settings are written beforehand, which makes this a first run. The false argument returns
	// control while the alert is still waiting for its answer.
	ASSERT_TRUE(StartProgram(false));
	AnswerAlert(SettingsCheck::kWelcomeText);
	ASSERT_TRUE(AwaitConstructed());
	ShellWindow* window = ShellWindowAt(0);
	EXPECT_EQ(window->WindowNumber(), 1u);
	EXPECT_EQ(FrameOf(window), BRect(30, 30, 350, 100));
	ASSERT_TRUE(QuitProgram());

	// The markers are read after the program has ended, since the end is what writes them.
	std::unique_ptr<Preferences> settings = ReadSettings();
	bool marker = false;
	EXPECT_EQ(settings->FindBool("settings", &marker), B_OK);
	EXPECT_TRUE(marker);
	const char* version = "";
	EXPECT_EQ(settings->FindString("version", &version), B_OK);
	EXPECT_STREQ(version, SettingsCheck::kVersion);
}


TEST_F(ProgramTest, SettingsOfAnotherVersionWarnAndOpenAtTheDefaultFrame)
{
	WriteSettings([](Preferences& settings) {
		settings.SetString("version", "0.9 Beta");
		settings.SetRect("winsize", BRect(200, 200, 600, 270));
	});
	ASSERT_TRUE(StartProgram(false));
	AnswerAlert(SettingsCheck::VersionText().c_str());
	ASSERT_TRUE(AwaitConstructed());
	// The stored rectangle is 400 wide and starts at (200, 200). Opening at (30, 30) with a width
	// of 320 shows that the settings of the other version were not applied.
	EXPECT_EQ(FrameOf(ShellWindowAt(0)), BRect(30, 30, 350, 100));
	BRect kept;
	// Ignoring the stored frame must not erase it: the file still holds the old rectangle while
	// the program runs.
	ASSERT_EQ(ReadSettings()->FindRect("winsize", &kept), B_OK);
	EXPECT_EQ(kept, BRect(200, 200, 600, 270));
}


// The start-up check drops the frame from the application's store only: the first window starts
// from the whole record, and what it saves keeps the frame.
TEST_F(ProgramTest, AfterAVersionWarningTheFirstWindowStillHasTheWholeRecord)
{
	WriteSettings([](Preferences& settings) {
		settings.SetString("version", "0.9 Beta");
		settings.SetRect("winsize", BRect(200, 200, 600, 270));
		settings.SetString("lastcommand", "echo old");
		settings.AddString("history", "echo old");
	});
	ASSERT_TRUE(StartProgram(false));
	AnswerAlert(SettingsCheck::VersionText().c_str());
	ASSERT_TRUE(AwaitConstructed());
	ShellWindow* window = ShellWindowAt(0);
	EXPECT_EQ(FrameOf(window), BRect(30, 30, 350, 100));
	EXPECT_EQ(CommandText(window), BString("echo old"));
	Locked(window, [&] { window->UpdateHistory("echo new"); });

	std::unique_ptr<Preferences> settings = ReadSettings();
	BRect kept;
	ASSERT_EQ(settings->FindRect("winsize", &kept), B_OK);
	EXPECT_EQ(kept, BRect(200, 200, 600, 270));
	const char* entry = "";
	ASSERT_EQ(settings->FindString("history", 1, &entry), B_OK);
	EXPECT_STREQ(entry, "echo old");
}


TEST_F(ProgramTest, NewWindowsStepDownRightWithNumbersNeverReused)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	ShellWindow* first = ShellWindowAt(0);
	ShellWindow* second = OpenAnother();
	ASSERT_NE(second, nullptr);
	// Each new window is moved by 15 in both directions: 30, 45, 60. The size stays 320 by 70.
	EXPECT_EQ(FrameOf(second), BRect(45, 45, 365, 115));
	EXPECT_EQ(Title(second), BString("Tamblet  [2]  ") << desktop->Home().c_str());

	// The relaunch of a running single-launch program arrives as this message.
	app->PostMessage(B_SILENT_RELAUNCH);
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 3; }));
	ASSERT_TRUE(Settle());
	ShellWindow* third = ShellWindowAt(2);
	EXPECT_EQ(FrameOf(third), BRect(60, 60, 380, 130));
	EXPECT_EQ(third->WindowNumber(), 3u);

	ASSERT_EQ(desktop->CloseWindow(third), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	ShellWindow* fourth = OpenAnother();
	ASSERT_NE(fourth, nullptr);
	// Number and place follow different rules. After window 3 has closed, the next one is number
	// 4, yet it takes the free place at (60, 60), one step from window 2.
	EXPECT_EQ(fourth->WindowNumber(), 4u);
	EXPECT_EQ(FrameOf(fourth), BRect(60, 60, 380, 130));
	EXPECT_EQ(first->WindowNumber(), 1u);
}


TEST_F(ProgramTest, DocumentsFromOtherProgramsGoToTheOnlyWindowOrToANewOne)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	std::string folder = desktop->Home() + "/docs";
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	// The file is only named, not created. The reference alone has to be enough to put the quoted
	// path into the command.
	entry_ref ref((folder + "/a.txt").c_str());

	BMessage refs(B_REFS_RECEIVED);
	refs.AddRef("refs", &ref);
	app->PostMessage(&refs);
	ASSERT_TRUE(Settle());
	EXPECT_EQ(CountShellWindows(), 1);
	EXPECT_EQ(CommandText(ShellWindowAt(0)), BString("\"") << ref.Path() << "\"");

	// With two windows open there is no single obvious receiver, so the folder has to open a third
	// window instead of changing one of these.
	OpenAnother();
	BMessage dir(B_REFS_RECEIVED);
	entry_ref folderRef(folder.c_str());
	dir.AddRef("dirref", &folderRef);
	app->PostMessage(&dir);
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 3; }));
	ASSERT_TRUE(Settle());
	ShellWindow* receiver = ShellWindowAt(2);
	EXPECT_EQ(receiver->WorkDir(), BString(folder.c_str()));
	// The window that was already open keeps its own work directory.
	EXPECT_EQ(ShellWindowAt(1)->WorkDir(), BString(desktop->Home().c_str()));
}


TEST_F(ProgramTest, AnOptionMessageChangesThatOptionInEveryShellWindow)
{
	struct Case {
		uint32 what;
		const char* field;
		bool value;
		const char* label;
	};
	// Each value is the opposite of the default, so an ignored message would leave the old mark
	// and show up.
	const Case cases[] = {
		{'upso', "stdout", false, "Show stdout"},
		{'upst', "stayontop", true, "Stay On Top"},
		{'upac', "autoclose", true, "Auto Close"},
	};
	const char* labels[] = {"Show stdout", "Stay On Top", "Auto Close"};
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	OpenAnother();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.label);
		// The marks are recorded again before each message because the changes add up: by the
		// second case "Show stdout" is already off in both windows. Only the option named by the
		// message may then differ from the record.
		bool before[2][3];
		for (int32 w = 0; w < 2; w++) {
			for (int32 l = 0; l < 3; l++)
				before[w][l] = ItemMarked(ShellWindowAt(w), labels[l]);
		}
		BMessage option(test.what);
		option.AddBool(test.field, test.value);
		app->PostMessage(&option);
		ASSERT_TRUE(Settle());
		for (int32 w = 0; w < 2; w++) {
			for (int32 l = 0; l < 3; l++) {
				bool expected = labels[l] == test.label ? test.value : before[w][l];
				EXPECT_EQ(ItemMarked(ShellWindowAt(w), labels[l]), expected)
					<< "window " << w << ", " << labels[l];
			}
		}
	}

	BMessage title('uwdt');
	title.AddBool("wdirtitle", false);
	app->PostMessage(&title);
	BMessage look('upwl');
	look.AddString("windowlook", "Borderless");
	app->PostMessage(&look);
	ASSERT_TRUE(Settle());
	for (int32 w = 0; w < 2; w++) {
		ShellWindow* window = ShellWindowAt(w);
		EXPECT_EQ(Title(window), BString("Tamblet  [") << (w + 1) << "]");
		Locked(window, [&] {
			EXPECT_EQ(window->Look(), B_BORDERED_WINDOW_LOOK);
			// "Stay On Top" was switched on in the loop above, and changing the look afterwards
			// must not take the floating feel away.
			EXPECT_EQ(window->Feel(), B_FLOATING_ALL_WINDOW_FEEL);
		});
	}
}


// The options that show nowhere in a window: each message reaches every window, under its own
// field.
TEST_F(ProgramTest, TheUnseenOptionsReachEveryShellWindow)
{
	struct Case {
		uint32 what;
		const char* field;
		bool (ShellWindow::*value)() const;
	};
	const Case cases[] = {
		{'upaa', "upamper", &ShellWindow::AddAmper},
		{'uoti', "stdouttitle", &ShellWindow::StdoutTitle},
		{'usad', "saveworkdir", &ShellWindow::SaveWorkDir},
	};
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	OpenAnother();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.field);
		for (bool on : {true, false}) {
			BMessage option(test.what);
			option.AddBool(test.field, on);
			app->PostMessage(&option);
			ASSERT_TRUE(Settle());
			for (int32 w = 0; w < 2; w++) {
				ShellWindow* window = ShellWindowAt(w);
				Locked(window, [&] { EXPECT_EQ((window->*test.value)(), on) << "window " << w; });
			}
		}
	}
}


TEST_F(ProgramTest, TheNextStartHasTheFrameOptionsAndHistoryBack)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	ShellWindow* window = ShellWindowAt(0);
	Locked(window, [&] {
		window->MoveTo(300, 400);
		window->ResizeTo(500, 70);
		window->UpdateHistory("echo one");
		window->UpdateHistory("echo two");
	});
	PostAndSettle(window, 'stot');
	ASSERT_EQ(desktop->CloseWindow(window), B_OK);
	// The settings count as complete once the program has ended. The second start below writes
	// none of its own, so it sees just what the first run left.
	ASSERT_TRUE(WaitProgramEnded());

	ASSERT_TRUE(StartProgram());
	window = ShellWindowAt(0);
	// The right and bottom edges follow from position plus size: 300 + 500 = 800 and 400 + 70 =
	// 470.
	EXPECT_EQ(FrameOf(window), BRect(300, 400, 800, 470)) << FrameOf(window);
	EXPECT_TRUE(ItemMarked(window, "Stay On Top"));
	// The command used last is offered again, and it also heads the history, newest first.
	EXPECT_EQ(CommandText(window), BString("echo two"));
	Locked(window, [&] {
		BMenu* history = static_cast<BMenuField*>(window->FindView("HistoryPopUp"))->Menu();
		ASSERT_EQ(history->CountItems(), 2);
		EXPECT_STREQ(history->ItemAt(0)->Label(), "echo two");
		EXPECT_STREQ(history->ItemAt(1)->Label(), "echo one");
	});
}

}
