// The tamblet command while the program runs: files and folders on its command line reach a
// window of the running program over the roster's socket, a plain start opens the next window,
// and the informational options and refused arguments leave the program alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <OS.h>
#include <String.h>

#include "RunningExecutable.h"
#include "ShellWindow.h"
#include "support/ProgramFixture.h"

extern char** environ;

namespace {

// The defaults describe a command that could not be started: not finished, status -1 and no text.
// Run returns them untouched when the spawn fails.
struct CommandResult {
	bool finished = false;
	int exitStatus = -1;
	std::string output;
	std::string errors;
};

std::string Command()
{
	const char* build = getenv("KIT_BUILD_DIR");
	if (build != nullptr)
		return std::string(build) + "/bin/tamblet";
	return RunningExecutable::Folder() + "/tamblet";
}

// A file that cannot be opened reads as an empty string.
std::string Contents(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream all;
	all << file.rdbuf();
	return all.str();
}

class CommandTest : public ProgramFixture {
protected:
	BString WorkDir(ShellWindow* window)
	{
		BString folder;
		Locked(window, [&] { folder = window->WorkDir(); });
		return folder;
	}

	// Runs the tamblet command in folder with a bounded wait.
	CommandResult Run(const std::vector<std::string>& arguments, const std::string& folder)
	{
		const std::string out = desktop->Home() + "/command.out";
		const std::string err = desktop->Home() + "/command.err";
		std::vector<std::string> strings = {Command()};
		strings.insert(strings.end(), arguments.begin(), arguments.end());
		std::vector<char*> argv;
		for (std::string& each : strings)
			argv.push_back(each.data());
		argv.push_back(nullptr);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
		posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
			0600);
		posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
			0600);
		// The command must not inherit the application's blocked quit signals.
		posix_spawnattr_t attributes;
		posix_spawnattr_init(&attributes);
		sigset_t none;
		sigemptyset(&none);
		posix_spawnattr_setsigmask(&attributes, &none);
		posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
		pid_t child = -1;
		CommandResult result;
		const int failed
			= posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		posix_spawnattr_destroy(&attributes);
		if (failed != 0)
			return result;
		int status = 0;
		for (int tries = 0; tries < 1000 && !result.finished; tries++) {
			if (waitpid(child, &status, WNOHANG) == child)
				result.finished = true;
			else
				snooze(10000);
		}
		if (!result.finished) {
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
		}
		result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		result.output = Contents(out);
		result.errors = Contents(err);
		return result;
	}
};


TEST_F(CommandTest, FilesAndFoldersReachTheRunningProgram)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	const std::string home = desktop->Home();
	ASSERT_EQ(mkdir((home + "/sub dir").c_str(), 0700), 0);
	std::ofstream(home + "/with space.txt") << "x";

	const CommandResult file = Run({"with space.txt"}, home);
	ASSERT_TRUE(file.finished);
	EXPECT_EQ(file.exitStatus, 0) << file.errors;
	ASSERT_TRUE(WaitUntil([&] {
		return CommandText(ShellWindowAt(0)) == BString("\"") << home.c_str()
			<< "/with space.txt\"";
	}));
	EXPECT_EQ(CountShellWindows(), 1);

	const CommandResult folder = Run({"sub dir"}, home);
	EXPECT_EQ(folder.exitStatus, 0) << folder.errors;
	ASSERT_TRUE(WaitUntil([&] {
		return WorkDir(ShellWindowAt(0)) == (home + "/sub dir").c_str();
	}));

	// Two entries, one of them a folder: both paths, the folder not taken as a work directory.
	const CommandResult two = Run({"--", "sub dir", "with space.txt"}, home);
	EXPECT_EQ(two.exitStatus, 0) << two.errors;
	ASSERT_TRUE(WaitUntil([&] {
		return CommandText(ShellWindowAt(0)).FindFirst("\"" + BString(home.c_str()) + "/sub dir\"")
			>= 0;
	})) << CommandText(ShellWindowAt(0)).String();
	EXPECT_EQ(CountShellWindows(), 1);
}


TEST_F(CommandTest, APlainStartOpensTheNextWindow)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	const CommandResult again = Run({}, desktop->Home());
	EXPECT_EQ(again.exitStatus, 0) << again.errors;
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	EXPECT_EQ(ShellWindowAt(1)->WindowNumber(), 2u);
}


TEST_F(CommandTest, OptionsAnswerWithoutAWindow)
{
	struct Case {
		std::vector<std::string> arguments;
		int exitStatus;
		const char* output;
		const char* error;
	};
	// Arguments are judged from left to right. "--help" before "-x" still prints the usage with
	// status 0, whereas "--verbose" before "--help" is refused with status 2.
	const Case cases[] = {
		{{"--help"}, 0, "Usage: tamblet [FILE]...", ""},
		{{"--version"}, 0, "tamblet (Tamblet) 1.0", ""},
		{{"a", "--help", "-x"}, 0, "Usage: tamblet", ""},
		{{"-x"}, 2, "", "tamblet: unknown option '-x'"},
		{{"--verbose", "--help"}, 2, "", "tamblet: unknown option '--verbose'"},
		{{""}, 2, "", "tamblet: an empty argument names no file"},
	};
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	for (const Case& c : cases) {
		SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
		const CommandResult result = Run(c.arguments, desktop->Home());
		ASSERT_TRUE(result.finished);
		EXPECT_EQ(result.exitStatus, c.exitStatus);
		// rfind from position 0 tests whether the text starts with the expectation, so an empty
		// expectation matches whatever was printed.
		EXPECT_EQ(result.output.rfind(c.output, 0), 0u) << result.output;
		EXPECT_EQ(result.errors.rfind(c.error, 0), 0u) << result.errors;
		// A refusal is one line.
		if (c.exitStatus != 0)
			EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);
	}
	// Messages still on their way are handled before the count. A quote in the command text would
	// mean that an argument such as "a" had reached the window as a path.
	ASSERT_TRUE(Settle());
	EXPECT_EQ(CountShellWindows(), 1);
	EXPECT_EQ(CommandText(ShellWindowAt(0)).FindFirst("\""), -1);
}

} // namespace
