#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <Button.h>
#include <MenuField.h>
#include <Window.h>

#include "Colors.h"
#include "Tamblet.h"
#include "TextWindow.h"
#include "ShellWindow.h"
#include "YTextControl.h"
#include "YTextView.h"
#include "support/EngineFixture.h"

namespace {

// Longer than any wait here: a command still there at the end of a test was never ended.
const char* const kForever = "sleep 300";
// Generous, for machines loaded by the sanitizers: every wait ends as soon as its condition holds.
const bigtime_t kEnded = 10000000;

// Whether a process of the group still runs; zombies left to a reaper do not count.
bool
GroupRuns(pid_t group)
{
	// If /proc cannot be opened, the loop does not start and the answer is false.
	DIR* processes = opendir("/proc");
	bool runs = false;
	while (dirent* entry = processes != nullptr ? readdir(processes) : nullptr) {
		// Processes appear in /proc as folders named by their id; other entries are passed over.
		// The cast is needed because isdigit is undefined for negative values.
		if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
			continue;
		// A process can end between the listing and this read. The line then stays empty, no
		// parenthesis is found and the entry does not count.
		std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
		std::string line;
		std::getline(stat, line);
		// The program name stands in parentheses and may itself hold blanks or parentheses, so the
		// fields are counted from the last one. In "123 (a) b) S 1 120" the rest gives state S,
		// parent 1 and group 120.
		const size_t nameEnd = line.rfind(')');
		char state = 0;
		int parent = 0;
		int memberGroup = 0;
		if (nameEnd != std::string::npos
			&& std::sscanf(line.c_str() + nameEnd + 1, " %c %d %d", &state, &parent,
				&memberGroup) == 3
			&& memberGroup == group && state != 'Z')
			runs = true;
	}
	if (processes != nullptr)
		closedir(processes);
	return runs;
}


class CommandLifetimeTest : public EngineFixture {
protected:
	void TearDown() override
	{
		// A negative id addresses the whole group, so children of the shell are killed too. For
		// groups that have already ended the call merely fails.
		for (pid_t group : fGroups)
			kill(-group, SIGKILL);
		EngineFixture::TearDown();
	}

	// Starts the command without waiting for the dispatch to end, as Enter would.
	void Submit(ShellWindow* shell, const std::string& command)
	{
		Locked(shell, [&] {
			static_cast<YTextControl*>(shell->FindView("CommandInput"))->SetText(command.c_str());
		});
		shell->PostMessage('doit');
	}

	// Runs the command behind a line that tells the shell's id, which leads the command's group.
	pid_t SubmitGroup(ShellWindow* shell, const std::string& command)
	{
		const std::string pidFile = home + "/group";
		// A file left by an earlier call would end the wait at once with an old id.
		unlink(pidFile.c_str());
		// The id is written before the command starts, so it is known even if the command never
		// returns.
		Submit(shell, "echo $$ > '" + pidFile + "'; echo started; " + command);
		pid_t group = 0;
		EXPECT_TRUE(desktop->WaitFor([&] {
			// The file is opened anew on each try. As long as it is absent or empty, the group
			// stays 0 and the wait goes on.
			std::ifstream(pidFile) >> group;
			return group > 0;
		}, kEnded));
		// A 0 must not get into the list: in TearDown it would make kill signal the test's own
		// process group.
		if (group > 0)
			fGroups.push_back(group);
		return group;
	}

	bool InputEnabled(ShellWindow* shell)
	{
		bool enabled = false;
		Locked(shell, [&] {
			YTextControl* input = static_cast<YTextControl*>(shell->FindView("CommandInput"));
			// The field, the pop-up and the default button must all be enabled, so false means
			// that at least one of them is not.
			enabled = input->TextView()->IsEditable()
				&& static_cast<BMenuField*>(shell->FindView("HistoryPopUp"))->IsEnabled()
				&& shell->DefaultButton()->IsEnabled();
		});
		return enabled;
	}

	// The dispatch has ended: the pop-up and OK are enabled again. The command field is left
	// out, as it also follows the window's activation, which an output window takes away.
	bool DispatchEnded(ShellWindow* shell)
	{
		bool ended = false;
		Locked(shell, [&] {
			ended = static_cast<BMenuField*>(shell->FindView("HistoryPopUp"))->IsEnabled()
				&& shell->DefaultButton()->IsEnabled();
		});
		return ended;
	}

	BWindow* OutputWindow()
	{
		for (int32 index = 0; BWindow* each = app->WindowAt(index); index++) {
			if (dynamic_cast<TextWin*>(each) != nullptr)
				return each;
		}
		return nullptr;
	}

	std::vector<pid_t> fGroups;
};


TEST_F(CommandLifetimeTest, ClosingOrQuittingEndsARunningCommandAndReportsNothing)
{
	enum class Way { kCloseShell, kCloseOutput, kQuitApp };
	struct Case {
		const char* name;
		bool showStdout;
		const char* command;
		Way way;
	};
	// An ignored signal stays ignored in the programs a shell starts, so the sleep is deaf to TERM
	// as well, and it takes a signal such as KILL to end the group. The string has its own
	// variable because the cases keep just a pointer to its characters.
	const std::string ignoresTerm = std::string("trap '' TERM; ") + kForever;
	// The stopped case halts its own shell. A stopped process does not act on TERM until it is
	// continued, whereas KILL ends it right away.
	const Case cases[] = {
		{"silent, window closed", false, kForever, Way::kCloseShell},
		{"silent, quit app", false, kForever, Way::kQuitApp},
		{"silent, deaf to TERM, quit app", false, ignoresTerm.c_str(), Way::kQuitApp},
		{"shown, output window closed", true, kForever, Way::kCloseOutput},
		{"shown, quit app", true, kForever, Way::kQuitApp},
		{"shown and stopped, output window closed", true, "kill -STOP $$", Way::kCloseOutput},
		{"shown, deaf to TERM, output window closed", true, ignoresTerm.c_str(),
			Way::kCloseOutput},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		StartWith([&](Preferences& settings) { settings.SetBool("showstdout", test.showStdout); });
		const pid_t group = SubmitGroup(window, test.command);
		ASSERT_GT(group, 0);
		if (test.showStdout)
			ASSERT_TRUE(desktop->WaitFor([&] { return OutputWindow() != nullptr; }, kEnded));
		else {
			EXPECT_TRUE(WaitUntil([&] { return StatusText(window) == "Working..."; }));
			EXPECT_FALSE(InputEnabled(window)) << "disabled while the command runs";
		}
		switch (test.way) {
			case Way::kCloseShell:
				ASSERT_EQ(desktop->CloseWindow(window), B_OK);
				break;
			case Way::kCloseOutput:
				ASSERT_EQ(desktop->CloseWindow(OutputWindow()), B_OK);
				break;
			case Way::kQuitApp:
				window->PostMessage('quia');
				break;
		}
		// This waits for the whole group, so a sleep that survived its shell would still count as
		// running.
		EXPECT_TRUE(desktop->WaitFor([&] { return !GroupRuns(group); }, kEnded));
		// Closing the output window leaves the shell window open, so the program has to be quit
		// before the next case starts it again. The other two ways end the program by themselves.
		if (test.way == Way::kCloseOutput) {
			ASSERT_TRUE(WaitUntil([&] { return OutputWindow() == nullptr; }));
			EXPECT_EQ(StatusText(window), "Working...") << "an ended command reports nothing";
			ASSERT_TRUE(QuitProgram());
		} else
			EXPECT_TRUE(WaitProgramEnded(kEnded)) << "the program ends with the command";
	}
}


TEST_F(CommandLifetimeTest, BackgroundCommandsOutliveTheProgram)
{
	const struct {
		const char* name;
		bool showStdout;
		bool addAmper;
		const char* command;
	} cases[] = {
		{"typed &, silent", false, false, "sleep 300 &"},
		{"addamper, silent", false, true, "sleep 300"},
		{"typed &, shown", true, false, "sleep 300 &"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		StartWith([&](Preferences& settings) {
			settings.SetBool("showstdout", test.showStdout);
			settings.SetBool("addamper", test.addAmper);
		});
		// The shell itself does not wait for a background command, but its id goes on naming the
		// group as long as the sleep belongs to it.
		const pid_t group = SubmitGroup(window, test.command);
		ASSERT_GT(group, 0);
		// Quitting has to wait for the end of the dispatch. Before that, the command would still
		// count as the window's running one, which quitting ends.
		ASSERT_TRUE(WaitUntil([&] { return DispatchEnded(window); }, kEnded));
		window->PostMessage('quia');
		ASSERT_TRUE(WaitProgramEnded(kEnded));
		// A signal sent by mistake gets 200 ms to take effect; without the pause the group might
		// be seen alive just before it dies.
		snooze(200000);
		EXPECT_TRUE(GroupRuns(group)) << "a background command is not the window's to end";
	}
}


TEST_F(CommandLifetimeTest, OneWindowsLongCommandLeavesTheOthersFree)
{
	StartWith();
	const pid_t group = SubmitGroup(window, kForever);
	ASSERT_GT(group, 0);
	ASSERT_TRUE(WaitUntil([&] { return StatusText(window) == "Working..."; }));
	ShellWindow* first = window;
	app->PostMessage('nwin');
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	// Enter is not told which window to use, so the member has to point to the new one. The busy
	// window stays reachable through the other pointer.
	window = ShellWindowAt(1);
	// Enter waits, within its patience, until the dispatch has enabled the controls again.
	Enter("true");
	EXPECT_EQ(StatusText(window), "Shell command executed, returned 0");
	EXPECT_TRUE(InputEnabled(window));
	EXPECT_FALSE(InputEnabled(first)) << "the first window still waits for its command";
	EXPECT_EQ(HistoryLabels(first).front(), "true") << "the busy window took the history too";

	// The busy window still handles what it is sent.
	PostAndSettle(first, 'sout');
	EXPECT_TRUE(ItemMarked(first, "Show stdout"));
}


TEST_F(CommandLifetimeTest, ALongCommandReportsWhenItEndsAndEnablesTheInput)
{
	StartWith();
	const std::string go = home + "/go";
	// The command loops until the test creates the file, so the test decides when it ends and can
	// look at the busy state first without a race.
	SubmitGroup(window, "while [ ! -e '" + go + "' ]; do sleep 0.02; done; exit 3");
	ASSERT_TRUE(WaitUntil([&] { return StatusText(window) == "Working..."; }));
	EXPECT_FALSE(InputEnabled(window));
	// Opening the stream creates the file, and its existence is all the loop asks for.
	std::ofstream(go) << "";
	// The enabled controls mark the end of the dispatch; the final status is read after that.
	ASSERT_TRUE(WaitUntil([&] { return InputEnabled(window); }));
	EXPECT_EQ(StatusText(window), "Shell command executed, returned 3");
	EXPECT_TRUE(SameColor(StatusColor(window), redCol));
}


TEST_F(CommandLifetimeTest, AWorkDirThatCannotBeEnteredRunsNothing)
{
	if (geteuid() == 0)
		GTEST_SKIP() << "the superuser enters every folder";
	for (bool showStdout : {false, true}) {
		SCOPED_TRACE(showStdout ? "shown" : "silent");
		const std::string locked = MakeFolder("locked");
		StartWith([&](Preferences& settings) {
			settings.SetBool("showstdout", showStdout);
			settings.SetString("lastworkdir", locked.c_str());
		});
		ASSERT_EQ(chmod(locked.c_str(), 0), 0);
		Enter("pwd > out");
		EXPECT_EQ(StatusText(window),
			"Current workdir is invalid: cancelling command and resetting to homedir.");
		EXPECT_TRUE(SameColor(StatusColor(window), redCol));
		EXPECT_EQ(WorkDir(), BString(home.c_str()));
		char start[1024];
		ASSERT_NE(getcwd(start, sizeof(start)), nullptr);
		EXPECT_NE(access((std::string(start) + "/out").c_str(), F_OK), 0)
			<< "ran in the start folder";
		EXPECT_NE(access((home + "/out").c_str(), F_OK), 0);
		chmod(locked.c_str(), 0700);
		ASSERT_TRUE(QuitProgram());
	}
}

}
