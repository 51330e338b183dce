/*
 * Enters command lines in a shell window and tells by the status line, the work dir, the Tracker
 * calls and the history which recogniser took each one. The setup makes a folder with a subfolder
 * and a file and starts the program there, so that short relative names have known targets.
 * Commands can move the work dir, so the case tables set it back before each entry.
 */
#include <string>
#include <vector>

#include <Button.h>
#include <MenuField.h>

#include "Colors.h"
#include "ShellWindow.h"
#include "YTextControl.h"
#include "YTextView.h"
#include "support/EngineFixture.h"

namespace {

typedef std::vector<std::string> Labels;

class DispatcherTest : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		base = MakeFolder("base");
		MakeFolder("base/sub");
		MakeFile("base/notes.txt");
		// The folder has to exist before the program starts with it as the last work dir.
		StartWith([&](Preferences& settings) { settings.SetString("lastworkdir", base.c_str()); });
	}

	bool ControlsEnabled()
	{
		bool enabled = false;
		Locked(window, [&] {
			YTextControl* input = static_cast<YTextControl*>(window->FindView("CommandInput"));
			enabled = input->TextView()->IsEditable()
				&& static_cast<BMenuField*>(window->FindView("HistoryPopUp"))->IsEnabled()
				&& window->DefaultButton()->IsEnabled();
		});
		return enabled;
	}

	std::string base;
};

TEST_F(DispatcherTest, RecognisersTakeTheirCommandsInOrder)
{
	struct Case {
		std::string command;
		std::string status;
		std::string workDir;
		size_t trackerCalls;
	} cases[] = {
		// cd comes first, even for a folder that the folder recogniser would take.
		{"cd sub", "Work Dir changed.", base + "/sub", 0},
		// A URL is tried before a folder or file of the same name.
		{"www.nowhere", "Error launching http URL: UNKNOWN ERROR. There could be a problem with "
			"the desktop's MIME associations.", base, 0},
		{"sub", "Tracker folder opened, workdir changed.", base + "/sub", 1},
		{"notes.txt", "Launching file with preferred app.", base, 0},
		// The form with a semicolon moves and then runs the whole line in the shell.
		{"cd sub; true", "Shell command executed, returned 0", base + "/sub", 0},
		{"false", "Shell command executed, returned 1", base, 0},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		OnWindow([&](ShellWindow* shell) { return shell->WorkDirCheckSet(base.c_str(), true); });
		// Calls add up over the cases, so each case compares with the count before it. After "sub"
		// has made one call, "notes.txt" expects 1 + 0, and a further call would show.
		const size_t before = TrackerCalls().size();
		Enter(test.command.c_str());
		EXPECT_EQ(StatusText(window), test.status.c_str());
		EXPECT_EQ(WorkDir(), test.workDir.c_str());
		EXPECT_EQ(TrackerCalls(before + test.trackerCalls).size(), before + test.trackerCalls);
		EXPECT_EQ(HistoryLabels(window).front(), test.command);
		EXPECT_TRUE(ControlsEnabled());
		EXPECT_EQ(CommandText(window), test.command.c_str()) << "the command stays for editing";
	}
}

TEST_F(DispatcherTest, EmptyInputIsRefusedAndNotRemembered)
{
	Enter("");
	EXPECT_EQ(StatusText(window), "Error: No command given.");
	EXPECT_TRUE(SameColor(StatusColor(window), redCol));
	EXPECT_TRUE(HistoryLabels(window).empty());
	EXPECT_TRUE(ControlsEnabled());

	// The history then holds this entry alone, which also shows that the empty line before it was
	// not added.
	Enter(" ");
	EXPECT_EQ(HistoryLabels(window), Labels{" "}) << "blanks are a command";
}

TEST_F(DispatcherTest, TildeStandsForHomeAndComesBackInTheHistory)
{
	// With this folder in home, "cd ~/tmp" has a real target, while "cd ~tmp" must still leave the
	// work dir at the base.
	MakeFolder("tmp");
	// A typed home path is kept as it is in "cd", followed by home and "/tmp", where no tilde was
	// typed. In the "true" line, which has a tilde too, the home path comes back shortened as
	// "~/x".
	struct Case {
		std::string typed;
		std::string remembered;
		std::string workDir;
	} cases[] = {
		{"cd ~/tmp", "cd ~/tmp", home + "/tmp"},
		{"cd ~", "cd ~", home},
		{"cd " + home + "/tmp", "cd " + home + "/tmp", home + "/tmp"},
		{"true ~ " + home + "/x", "true ~ ~/x", base},
		{"cd ~tmp", "cd ~tmp", base},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.typed);
		OnWindow([&](ShellWindow* shell) { return shell->WorkDirCheckSet(base.c_str(), true); });
		Enter(test.typed.c_str());
		EXPECT_EQ(HistoryLabels(window).front(), test.remembered);
		EXPECT_EQ(WorkDir(), test.workDir.c_str());
	}
}

TEST_F(DispatcherTest, AutoCloseClosesTheLastWindowAndEndsTheProgram)
{
	// The window belongs to its own thread, so the setting is changed under its lock.
	Locked(window, [&] { window->UpdateAutoClose(true); });
	Enter("true");
	EXPECT_TRUE(WaitProgramEnded());
	// The window is gone by now, so the command is looked up in the saved settings. The fallback
	// "?" differs from the expected value, so a missing entry fails.
	EXPECT_EQ(ReadSettings()->GetString("lastcommand", "?"), std::string("true"));
}

}
