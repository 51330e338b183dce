#include <algorithm>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include "Preferences.h"
#include "ShellWindow.h"
#include "Tamblet.h"
#include "support/EngineFixture.h"

namespace {

typedef std::vector<std::string> Labels;

// PressKey is given a string, so the arrow's character code needs a terminating zero.
const char kDown[] = {B_DOWN_ARROW, 0};

class HistoryTest : public EngineFixture {
protected:
	void Remember(ShellWindow* shell, const char* command)
	{
		Locked(shell, [&] { shell->UpdateHistory(command); });
	}

	// The entries share one name and are read by index until FindString fails, which keeps the
	// order of the file.
	Labels StoredHistory()
	{
		Labels stored;
		std::unique_ptr<Preferences> settings = ReadSettings();
		const char* text;
		for (int32 index = 0; settings->FindString("history", index, &text) == B_OK; index++)
			stored.push_back(text);
		return stored;
	}

	// What Down shows in the command input, pressed once per entry and once more: the
	// completion list from its end back to its start, wherever the stepping began.
	Labels CompletionCycle(ShellWindow* shell, size_t entries)
	{
		// Each press waits for the text to change, so neighbouring entries must differ and a list
		// of one entry would time out. The function returns a value, which rules out the ASSERT
		// macros and leaves EXPECT.
		Labels shown;
		desktop->Click(TestDesktop::ScreenCenterOf(shell, "CommandInput"));
		EXPECT_TRUE(desktop->WaitFor([&] {
			bool focused = false;
			Locked(shell, [&] {
				focused = shell->IsActive() && shell->CurrentFocus() != nullptr;
			});
			return focused;
		}));
		std::string previous = CommandText(shell).String();
		// One press more than there are entries: with four entries the fifth text must equal the
		// first, which shows that the cycle has closed.
		for (size_t press = 0; press <= entries; press++) {
			desktop->PressKey(kDown);
			EXPECT_TRUE(desktop->WaitFor([&] { return previous != CommandText(shell).String(); }));
			previous = CommandText(shell).String();
			shown.push_back(previous);
		}
		return shown;
	}
};

TEST_F(HistoryTest, MostRecentFirstWithoutDuplicates)
{
	StartWith();
	for (const char* command : {"ls", "pwd", "ls", "ls ", "LS"})
		Remember(window, command);
	// Only an exact repeat counts as a duplicate: the second "ls" moves to the front of "pwd",
	// while "ls " with a blank and "LS" become entries of their own.
	const Labels expected = {"LS", "ls ", "ls", "pwd"};
	EXPECT_EQ(HistoryLabels(window), expected);
	EXPECT_EQ(ShortcutLabels(window), Labels{"LS"}) << "only the newest item has Command+L";
	EXPECT_EQ(StoredHistory(), expected);

	// Down walks the completion list backwards, cyclically; it must hold the menu's order.
	Labels cycle = CompletionCycle(window, expected.size());
	EXPECT_EQ(cycle.front(), cycle.back()) << "the list holds exactly the menu's entries";
	for (size_t step = 1; step < cycle.size(); step++) {
		auto at = std::find(expected.begin(), expected.end(), cycle[step - 1]);
		ASSERT_NE(at, expected.end()) << cycle[step - 1];
		// Adding the size before subtracting one keeps the unsigned value from wrapping below
		// zero. With four entries, "LS" at 0 gives (0 + 4 - 1) % 4 = 3, which is "pwd", and "pwd"
		// at 3 gives 2, which is "ls".
		size_t previous = (at - expected.begin() + expected.size() - 1) % expected.size();
		EXPECT_EQ(cycle[step], expected[previous]);
	}
}

TEST_F(HistoryTest, MaximumTrimsTheOldest)
{
	StartWith([](Preferences& settings) { settings.SetInt32("maxhistory", 3); });
	for (const char* command : {"a", "b", "c", "d"})
		Remember(window, command);
	EXPECT_EQ(HistoryLabels(window), (Labels{"d", "c", "b"}));

	// Lowering the maximum takes effect at once: "b" leaves the menu and the file without a new
	// command being added.
	Locked(window, [&] { window->UpdateMaxHist(2); });
	EXPECT_EQ(HistoryLabels(window), (Labels{"d", "c"}));
	EXPECT_EQ(StoredHistory(), (Labels{"d", "c"}));
	int32 maximum = 0;
	EXPECT_EQ(ReadSettings()->FindInt32("maxhistory", &maximum), B_OK);
	EXPECT_EQ(maximum, 2);

	// Clearing as the preferences window does: nothing, then the maximum again.
	Locked(window, [&] {
		window->UpdateMaxHist(0);
		window->UpdateMaxHist(2);
	});
	// Raising the maximum from 0 to 2 brings no old entry back, but the next command must be kept
	// again.
	EXPECT_TRUE(HistoryLabels(window).empty());
	EXPECT_TRUE(StoredHistory().empty());
	Remember(window, "e");
	EXPECT_EQ(HistoryLabels(window), Labels{"e"});
	EXPECT_EQ(ShortcutLabels(window), Labels{"e"});
}

// A long history comes in whole and in order, cut to the maximum, each item carrying its text.
TEST_F(HistoryTest, ALongHistoryLoadsInOrderUpToTheMaximum)
{
	const int32 stored = 5000;
	const int32 maximum = 4000;
	StartWith([&](Preferences& settings) {
		settings.SetInt32("maxhistory", maximum);
		for (int32 index = 0; index < stored; index++)
			settings.AddString("history", ("command " + std::to_string(index)).c_str());
	});
	Labels expected;
	// The file holds the newest entry first, so the cut keeps "command 0" to "command 3999" and
	// drops the last thousand.
	for (int32 index = 0; index < maximum; index++)
		expected.push_back("command " + std::to_string(index));
	EXPECT_EQ(HistoryLabels(window), expected);
	Locked(window, [&] {
		BMenu* menu = HistoryMenu(window);
		for (int32 index = 0; index < menu->CountItems(); index++) {
			const char* text = nullptr;
			// A failing ASSERT leaves only this lambda, not the whole test.
			ASSERT_EQ(menu->ItemAt(index)->Message()->FindString("history", &text), B_OK);
			ASSERT_EQ(std::string(text), expected[size_t(index)]);
		}
	});
}

// A window fills its history lists after it is on screen. A command that reaches a new window
// before then goes in front of the stored history, which is kept whole, in the lists and in the
// file.
TEST_F(HistoryTest, ACommandReachingANewWindowAtOnceGoesBeforeItsStoredHistory)
{
	StartWith([](Preferences& settings) {
		for (const char* stored : {"z", "y"})
			settings.AddString("history", stored);
	});
	Labels expected{"z", "y"};
	for (int32 round = 0; round < 8; round++) {
		const std::string command = "echo " + std::to_string(round);
		ASSERT_TRUE(app->Lock());
		ShellWindow* fresh = app->NewShellWindow();
		Remember(fresh, command.c_str());
		app->Unlock();
		expected.insert(expected.begin(), command);
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_EQ(HistoryLabels(fresh), expected) << "round " << round;
		EXPECT_EQ(StoredHistory(), expected) << "round " << round;
	}
}

TEST_F(HistoryTest, UpdateStoresLastCommandAndWorkDir)
{
	StartWith();
	const std::string folder = MakeFolder("here");
	OnWindow([&](ShellWindow* shell) { return shell->WorkDirCheckSet(folder.c_str(), true); });
	Remember(window, "make");
	std::unique_ptr<Preferences> settings = ReadSettings();
	EXPECT_STREQ(settings->GetString("lastcommand", "?"), "make");
	EXPECT_STREQ(settings->GetString("lastworkdir", "?"), folder.c_str());

	// An empty command still overwrites "lastcommand", although the history stays as it was.
	Remember(window, "");
	EXPECT_EQ(HistoryLabels(window), Labels{"make"}) << "an empty command is no entry";
	EXPECT_STREQ(ReadSettings()->GetString("lastcommand", "?"), "");

	Locked(window, [&] { window->UpdateSaveWDir(false); });
	OnWindow([&](ShellWindow* shell) { return shell->WorkDirCheckSet(home.c_str(), true); });
	Remember(window, "ls");
	EXPECT_STREQ(ReadSettings()->GetString("lastworkdir", "?"), folder.c_str())
		<< "without saveworkdir the stored work directory stays";
}

TEST_F(HistoryTest, EveryWindowGetsEachCommandAndNewWindowsStartFromTheFile)
{
	// The cut comes before the empty entries are skipped: of "z", "", "y", "x" the first three are
	// taken, and dropping the blank one leaves "z" and "y". The other order would have let "x" in.
	StartWith([](Preferences& settings) {
		settings.SetInt32("maxhistory", 3);
		for (const char* stored : {"z", "", "y", "x"})
			settings.AddString("history", stored);
	});
	EXPECT_EQ(HistoryLabels(window), (Labels{"z", "y"}))
		<< "a stored list is cut to the maximum when loaded, empty entries skipped";
	EXPECT_EQ(ShortcutLabels(window), Labels{"z"});

	app->PostMessage('nwin');
	ASSERT_TRUE(desktop->WaitFor([&] { return CountShellWindows() == 2; }));
	ASSERT_TRUE(desktop->WaitIdle());
	ShellWindow* second = ShellWindowAt(1);
	EXPECT_EQ(HistoryLabels(second), (Labels{"z", "y"}));

	// With two windows open the dispatcher hands the command to the application.
	Locked(window, [&] { window->UpdateShowOut(false); });
	Enter("true");
	EXPECT_EQ(HistoryLabels(window), (Labels{"true", "z", "y"}));
	EXPECT_EQ(HistoryLabels(second), (Labels{"true", "z", "y"}));

	ASSERT_TRUE(QuitProgram());
	ASSERT_TRUE(StartProgram());
	// The earlier pointer belonged to the run that has ended, so the window is looked up again.
	window = ShellWindowAt(0);
	EXPECT_EQ(HistoryLabels(window), (Labels{"true", "z", "y"})) << "the next run starts with it";
}

}
