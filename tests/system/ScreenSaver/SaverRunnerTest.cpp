/*
 * Lets SaverRunner draw Nocturo with commands that end or never end, and measures what Stop does
 * to them. Run builds the module, its window and the runner, in that order, and starts the runner.
 * The tests then poll the shown text until the output they need has arrived, and time Stop with
 * system_time.
 */
#include <csignal>
#include <string>

#include <Message.h>
#include <OS.h>
#include <TextView.h>

#include <Nocturo.h>
#include <SaverRunner.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// Quit releases the lock and deletes the window, so there is nothing to unlock afterwards.
void
QuitWindow(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}

bool
ProcessExists(pid_t pid)
{
	// Signal 0 sends nothing and only checks the process. One that has ended but was not yet
	// collected by its parent still counts, so callers poll.
	return kill(pid, 0) == 0;
}

}


// Nocturo run by the host's runner in a window of the headless desktop.
class SaverRunnerTest : public DesktopFixture {
protected:
	void TearDown() override
	{
		// The runner was given plain pointers to the module and the view, so it goes before both.
		runner.reset();
		if (window != NULL)
			QuitWindow(window);
		saver.reset();
		DesktopFixture::TearDown();
	}

	void Run(const char* command, bool repeat = false)
	{
		BMessage state;
		state.AddString("command", command);
		state.AddBool("repeat", repeat);
		saver = std::make_unique<Nocturo>(&state, 0);
		window = new BWindow(BRect(0, 0, 399, 299), "saver", B_NO_BORDER_WINDOW_LOOK,
			B_NORMAL_WINDOW_FEEL, 0);
		view = new BView(window->Bounds(), "saver view", B_FOLLOW_ALL, B_WILL_DRAW);
		window->AddChild(view);
		ShowAndSettle(window);
		runner = std::make_unique<SaverRunner>(saver.get(), view, false);
		ASSERT_EQ(runner->Start(), B_OK);
	}

	std::string Shown()
	{
		std::string text;
		Locked(window, [&] {
			text = static_cast<BTextView*>(window->FindView("shellview"))->Text();
		});
		return text;
	}

	bool WaitForShown(const char* text)
	{
		return desktop->WaitFor(
			[&] { return Shown().find(text) != std::string::npos; }, 5000000);
	}

	std::unique_ptr<Nocturo> saver;
	std::unique_ptr<SaverRunner> runner;
	BWindow* window = NULL;
	BView* view = NULL;
};


// A command that never ends keeps Draw waiting; stopping gives it the grace, then ends its
// whole process group, also one that ignores the polite signal.
TEST_F(SaverRunnerTest, StoppingEndsACommandThatNeverEnds)
{
	struct Case {
		const char* name;
		const char* command;
		bool repeat;
		bool holdingTheWindow;
	};
	// The shell prints its own process id first, which tells the test what to look for. An ignored
	// signal stays ignored in child processes, so in the second case yes and sleep outlast TERM as
	// well.
	const Case cases[] = {
		{"a wait", "echo $$; sleep 60", false, false},
		{"a pipeline that ignores TERM", "echo $$; trap '' TERM; yes | sleep 60", false, false},
		{"repeated", "echo $$; sleep 60", true, false},
		{"stopped from the window's thread", "echo $$; sleep 60", false, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Run(c.command, c.repeat);
		ASSERT_TRUE(WaitForShown("...\n\n\n"));
		// Waits for a digit after the heading and a line break at the end; without the break, half
		// of the number could be read.
		ASSERT_TRUE(desktop->WaitFor([&] { return Shown().back() == '\n'
			&& Shown().find_first_of("0123456789", Shown().rfind("...")) != std::string::npos; },
			5000000));
		const std::string shown = Shown();
		// The dots and the three line breaks are 6 characters, so the number starts right behind
		// them, and stoi stops at its line break.
		const pid_t shell = std::stoi(shown.substr(shown.rfind("...\n\n\n") + 6));
		ASSERT_TRUE(ProcessExists(shell));

		const bigtime_t start = system_time();
		// Here the caller holds the window's lock during Stop, which must still return in the same
		// time.
		if (c.holdingTheWindow)
			Locked(window, [&] { runner->Stop(); });
		else
			runner->Stop();
		const bigtime_t took = system_time() - start;
		EXPECT_GE(took, SaverRunner::kGrace - 50000) << "the command had its grace";
		EXPECT_LT(took, SaverRunner::kGrace + 1500000);
		EXPECT_TRUE(desktop->WaitFor([&] { return !ProcessExists(shell); }, 2000000))
			<< "the command is gone";
		EXPECT_FALSE(runner->IsRunning());
		runner.reset();
		QuitWindow(window);
		window = NULL;
	}
}


TEST_F(SaverRunnerTest, StoppingBetweenFramesIsImmediate)
{
	Run("echo hello");
	ASSERT_TRUE(WaitForShown("hello\n"));
	const bigtime_t start = system_time();
	runner->Stop();
	// The command has already ended, so there is no grace to wait for.
	EXPECT_LT(system_time() - start, 500000);
}
