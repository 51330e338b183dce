#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Colors.h"
#include "Dispatcher.h"
#include "Recognisers.h"

namespace {

// A home folder with a work directory in it, on the real file system; no window, no program.
class RecognisersTest : public testing::Test {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/recognisers-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		home = pattern;
		base = home + "/base";
		for (const char* folder : {"/base", "/base/sub", "/base/dir with blank", "/target"})
			std::filesystem::create_directory(home + folder);
		MakeFile(base + "/notes.txt", 0644);
		MakeFile(base + "/script.sh", 0744);
		MakeFile(base + "/group.sh", 0650);
		MakeFile(base + "/others.sh", 0641);
		std::filesystem::create_directory_symlink(base + "/sub", base + "/linked");
		std::filesystem::create_symlink(base + "/notes.txt", base + "/notes-link");
		context.workDir = base.c_str();
		context.homeDir = home.c_str();
	}

	void TearDown() override { std::filesystem::remove_all(home); }

	static void MakeFile(const std::string& path, mode_t mode)
	{
		std::ofstream(path) << "text\n";
		chmod(path.c_str(), mode);
	}

	CommandContext context;
	std::string home;
	std::string base;
};

// What a case expects of an outcome; an empty status or work directory means none.
struct Expected {
	bool handled;
	std::string status;
	rgb_color colour;
	std::string workDir;
};

void
ExpectOutcome(const Outcome& outcome, const Expected& expected)
{
	EXPECT_EQ(outcome.handled, expected.handled);
	if (expected.status.empty())
		EXPECT_FALSE(outcome.status.has_value()) << outcome.status->text.String();
	else {
		ASSERT_TRUE(outcome.status.has_value());
		EXPECT_EQ(outcome.status->text.String(), expected.status);
		EXPECT_TRUE(outcome.status->colour == expected.colour);
	}
	if (expected.workDir.empty())
		EXPECT_FALSE(outcome.workDir.has_value()) << outcome.workDir->String();
	else {
		ASSERT_TRUE(outcome.workDir.has_value());
		EXPECT_EQ(outcome.workDir->String(), expected.workDir);
	}
}

TEST_F(RecognisersTest, CdMovesOrRefusesAndTellsWhich)
{
	const std::string target = home + "/target";
	const char* const refusal = "Sorry, paths with \"..\" in between are not allowed for workdir "
		"switching, only in shell commands.";
	const char* const invalid = "cd path invalid (does not exist).";
	const char* const changed = "Work Dir changed.";
	const struct {
		std::string command;
		Expected expected;
	} cases[] = {
		{"cd", {true, "Work directory set to user homedir.", greenCol, home}},
		{"cd " + target, {true, changed, greenCol, target}},
		{"cd sub", {true, changed, greenCol, base + "/sub"}},
		{"cd sub/", {true, changed, greenCol, base + "/sub/"}},
		{"cd linked", {true, changed, greenCol, base + "/linked"}},
		{"cd \"dir with blank\"", {true, changed, greenCol, base + "/dir with blank"}},
		{"cd ..", {true, refusal, redCol, ""}},
		{"cd a..b", {true, refusal, redCol, ""}},
		{"cd /nonexistent", {true, invalid, redCol, ""}},
		{"cd notes.txt", {true, invalid, redCol, ""}},
		{"cd  " + target, {true, invalid, redCol, ""}},
		{"cd " + target + " ", {true, invalid, redCol, ""}},
		// The form with a semicolon moves and passes the command on, ".." and all.
		{"cd " + target + "; ls", {false, changed, greenCol, target}},
		{"cd ..; ls", {false, changed, greenCol, base + "/.."}},
		{"cd /nonexistent; ls", {false, "", {}, ""}},
		{"CD " + target, {false, "", {}, ""}},
		{"cd\t" + target, {false, "", {}, ""}},
		{"cdx", {false, "", {}, ""}},
		{" cd", {false, "", {}, ""}},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		const Outcome outcome = Recognisers::SearchCD(context, test.command.c_str());
		ExpectOutcome(outcome, test.expected);
		EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.action));
	}
}

TEST_F(RecognisersTest, BareCdWithoutAHomeChangesNothing)
{
	context.homeDir = (home + "/gone").c_str();
	ExpectOutcome(Recognisers::SearchCD(context, "cd"), {true, "", {}, ""});
}

TEST_F(RecognisersTest, FoldersOpenInTrackerAndMoveTheWorkDir)
{
	const char* const notFolder = "Error: Path is not a directory or doesn't exist.";
	const struct {
		std::string command;
		Expected expected;
		std::string opened;
	} cases[] = {
		{"dir://", {true, "", {}, ""}, base},
		{"dir://sub", {true, "", {}, base + "/sub"}, base + "/sub"},
		{"dir://" + home + "/target", {true, "", {}, home + "/target"}, home + "/target"},
		{"\"dir://sub\"", {true, "", {}, base + "/sub"}, base + "/sub"},
		{"dir://missing", {true, notFolder, redCol, ""}, ""},
		{"dir://notes.txt", {true, notFolder, redCol, ""}, ""},
		{"sub", {true, "", {}, base + "/sub"}, base + "/sub"},
		{"\"" + base + "/dir with blank\"", {true, "", {}, base + "/dir with blank"},
			base + "/dir with blank"},
		{"linked", {true, "", {}, base + "/linked"}, base + "/linked"},
		{"DIR://sub", {false, "", {}, ""}, ""},
		{"missing", {false, "", {}, ""}, ""},
		{"notes.txt", {false, "", {}, ""}, ""},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		const Outcome outcome = Recognisers::SearchTrackerFolder(context, test.command.c_str());
		ExpectOutcome(outcome, test.expected);
		const FolderOpening* opening = std::get_if<FolderOpening>(&outcome.action);
		if (test.opened.empty())
			EXPECT_EQ(opening, nullptr);
		else {
			ASSERT_NE(opening, nullptr);
			EXPECT_EQ(opening->folder.String(), test.opened);
		}
	}
}

TEST_F(RecognisersTest, BareDirPrefixWithAVanishedWorkDirGoesHome)
{
	context.workDir = (home + "/gone").c_str();
	const Outcome outcome = Recognisers::SearchTrackerFolder(context, "dir://");
	ExpectOutcome(outcome, {true, "Current workdir is invalid, resetting to homedir.", redCol,
		home});
	EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.action)) << "nothing is opened";
}

TEST_F(RecognisersTest, OnlyDocumentsNobodyMayExecuteAreOpened)
{
	const std::string notes = base + "/notes.txt";
	const struct {
		std::string command;
		std::string opened;
	} cases[] = {
		{"notes.txt", notes},
		{"\"" + notes + "\"", notes},
		{"notes-link", base + "/notes-link"},
		{"script.sh", ""},
		{"group.sh", ""},
		{"others.sh", ""},
		{"sub", ""},
		{"missing.txt", ""},
		{"/dev/null", ""},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		const Outcome outcome = Recognisers::SearchFile(context, test.command.c_str());
		const DocumentOpening* opening = std::get_if<DocumentOpening>(&outcome.action);
		if (test.opened.empty()) {
			ExpectOutcome(outcome, {false, "", {}, ""});
			EXPECT_EQ(opening, nullptr);
			continue;
		}
		ExpectOutcome(outcome, {true, "Launching file with preferred app.", greenCol, ""});
		ASSERT_NE(opening, nullptr);
		EXPECT_EQ(opening->path.String(), test.opened);
	}
}

TEST_F(RecognisersTest, ShellCommandsRunInTheWorkDirWithTheWindowsOptions)
{
	const std::string cd = "cd '" + base + "' && ";
	const struct {
		const char* command;
		bool showStdout;
		bool addAmper;
		bool stdoutTitle;
		std::string line;
		const char* title;
		bool background;
	} cases[] = {
		{"ls", false, false, true, cd + "ls", "ls", false},
		{"make &", true, false, true, cd + "make 2>&1 &", "make &", true},
		{"make &", true, false, false, cd + "make 2>&1 &", "stdout", true},
		{"sleep 5", false, true, true, cd + "sleep 5 &", "sleep 5 &", true},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		context.showStdout = test.showStdout;
		context.addAmper = test.addAmper;
		context.stdoutTitle = test.stdoutTitle;
		const Outcome outcome = Recognisers::ExecuteShellCommand(context, test.command);
		ExpectOutcome(outcome, {true, "", {}, ""});
		const ShellRun* run = std::get_if<ShellRun>(&outcome.action);
		ASSERT_NE(run, nullptr);
		EXPECT_EQ(run->line.String(), test.line);
		EXPECT_STREQ(run->title.String(), test.title);
		EXPECT_EQ(run->background, test.background);
		EXPECT_EQ(run->output, test.showStdout);
	}
}

TEST_F(RecognisersTest, AShellCommandInAVanishedWorkDirIsCancelled)
{
	const char* const cancelled
		= "Current workdir is invalid: cancelling command and resetting to homedir.";
	context.workDir = (home + "/gone").c_str();
	Outcome outcome = Recognisers::ExecuteShellCommand(context, "ls");
	ExpectOutcome(outcome, {true, cancelled, redCol, home});
	EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.action)) << "nothing runs";

	context.homeDir = (home + "/gone too").c_str();
	ExpectOutcome(Recognisers::ExecuteShellCommand(context, "ls"), {true, cancelled, redCol, ""});
}

// Walks the route as the window does: each outcome's work directory is the next one's context.
size_t
HandlingStep(CommandContext context, const BString& command)
{
	for (size_t step = 0; step < std::size(Dispatcher::kRoute); step++) {
		const Outcome outcome = Dispatcher::kRoute[step](context, command);
		if (outcome.workDir)
			context.workDir = *outcome.workDir;
		if (outcome.handled)
			return step;
	}
	return std::size(Dispatcher::kRoute);
}

TEST_F(RecognisersTest, TheRouteGivesEachCommandToTheFirstRecogniserOfItsKind)
{
	std::filesystem::create_directory(base + "/www.example.org");
	std::filesystem::create_directory(base + "/cd sub");
	enum Step { kCd, kUrl, kFolder, kFile, kShell };
	const struct {
		const char* command;
		Step step;
	} cases[] = {
		{"cd sub", kCd},
		{"www.example.org", kUrl},
		{"sub", kFolder},
		{"notes.txt", kFile},
		{"script.sh", kShell},
		{"cd sub; notes.txt", kShell},
		{"ls", kShell},
		{" cd sub", kShell},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		EXPECT_EQ(HandlingStep(context, test.command), size_t(test.step));
	}
}

TEST(DispatcherTildeTest, TildeStandsForHomeAndComesBackForTheHistory)
{
	const struct {
		const char* typed;
		const char* expanded;
		const char* remembered;
	} cases[] = {
		{"cd ~/src", "cd /home/u/src", "cd ~/src"},
		{"ls ~other", "ls /home/uother", "ls ~other"},
		{"a~b", "a/home/ub", "a~b"},
		{"ls ~ /home/u/x", "ls /home/u /home/u/x", "ls ~ ~/x"},
		{"ls /home/u/x", "ls /home/u/x", "ls /home/u/x"},
		{"ls", "ls", "ls"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.typed);
		EXPECT_STREQ(Dispatcher::Expanded(test.typed, "/home/u").String(), test.expanded);
		EXPECT_STREQ(Dispatcher::Remembered(test.typed, "/home/u").String(), test.remembered);
	}
}

}
