#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ShellCommand.h"

namespace {

TEST(ShellCommandTest, BuildsTheLineAndTitleFromTheOptions)
{
	struct Case {
		const char* name;
		const char* command;
		bool showStdout;
		bool addAmper;
		const char* line;
		const char* title;
		bool background;
	};
	// A final blank and ampersand are taken off, the merge is appended and the ampersand is put
	// back: "make &" becomes "make 2>&1 &". Otherwise the merge would stand after the ampersand
	// and no longer belong to the command. The title shows the ampersand even when only the option
	// asked for it.
	const Case cases[] = {
		{"silent", "ls", false, false, "cd '/home/u' && ls", "ls", false},
		{"output merges stderr", "ls", true, false, "cd '/home/u' && ls 2>&1", "ls", false},
		{"typed background, silent", "sleep 5 &", false, false, "cd '/home/u' && sleep 5 &",
			"sleep 5 &", true},
		{"typed background goes after the merge once", "make &", true, false,
			"cd '/home/u' && make 2>&1 &", "make &", true},
		{"addamper", "sleep 5", false, true, "cd '/home/u' && sleep 5 &", "sleep 5 &", true},
		{"addamper and typed background give one ampersand", "sleep 5 &", true, true,
			"cd '/home/u' && sleep 5 2>&1 &", "sleep 5 &", true},
		{"an ampersand without a blank is the shell's", "ls&", true, false,
			"cd '/home/u' && ls& 2>&1", "ls&", false},
		{"a typed merge stays in the line, not in the title", "make 2>&1", true, false,
			"cd '/home/u' && make 2>&1 2>&1", "make", false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ShellCommand shell(test.command, "/home/u", test.showStdout, test.addAmper);
		EXPECT_STREQ(shell.Line().String(), test.line);
		EXPECT_STREQ(shell.Title().String(), test.title);
		EXPECT_EQ(shell.IsBackground(), test.background);
	}
}

class ShellCommandQuotingTest : public testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp writes the generated name over the X characters, so this must be a writable
		// array and not a pointer to a literal.
		char pattern[] = "/tmp/shellcmd-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fRoot = pattern;
	}

	void TearDown() override
	{
		std::string remove = "rm -rf '" + fRoot + "'";
		ASSERT_EQ(std::system(remove.c_str()), 0);
	}

	std::string fRoot;
};

// The shell itself runs the line: whatever the directory's name holds, the command runs inside
// it and nothing of the name is expanded or executed.
TEST_F(ShellCommandQuotingTest, TheShellTakesTheWorkDirLiterally)
{
	const char* const names[] = {"with blank", "quote\"d", "dollar$HOME", "back`touch pwned`tick",
		"back\\slash", "single'quote", "all of \" $ ` \\ ' $(touch pwned)"};
	for (const char* name : names) {
		SCOPED_TRACE(name);
		std::string dir = fRoot + "/" + name;
		ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
		// The output path travels in the environment and is absolute, so the result lands outside
		// the tested directory and needs no quoting of its own. A failed cd stops the line at "&&"
		// and makes system return a nonzero value.
		ShellCommand shell("pwd > \"$TMPDIR_OUT\"", dir.c_str(), false, false);
		std::string out = fRoot + "/out";
		setenv("TMPDIR_OUT", out.c_str(), 1);
		ASSERT_EQ(std::system(shell.Line().String()), 0) << shell.Line().String();
		std::ifstream file(out);
		std::stringstream printed;
		printed << file.rdbuf();
		EXPECT_EQ(printed.str(), dir + "\n");
		EXPECT_NE(access((fRoot + "/pwned").c_str(), F_OK), 0) << "a part of the name ran";
		EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0) << "a part of the name ran";
	}
	// setenv changed the whole test process, so later tests would inherit the variable.
	unsetenv("TMPDIR_OUT");
}

}

namespace {

// Names a file manager may hand over; the shell must see each one exactly and run none of it.
const char* const kHostileNames[] = {"plain.txt", "with blank", "quote\"d.txt", "dollar$x.txt",
	"$(touch pwned)", "`touch pwned`", "back\\slash", "single'quote", "semi;touch pwned",
	"new\nline", "trailing\\", "\\$(touch pwned)"};

TEST_F(ShellCommandQuotingTest, DoubleQuotedNamesReachTheShellExactly)
{
	for (const char* name : kHostileNames) {
		SCOPED_TRACE(name);
		const BString quoted = ShellCommand::DoubleQuoted(name);
		// The round trip must give back the same name, including the ones with a newline or a
		// final backslash.
		EXPECT_STREQ(ShellCommand::Unquoted(quoted).String(), name);
		const std::string out = fRoot + "/out";
		// The format '%s' adds no newline and keeps the name from being read as a format itself.
		// The quoted name is expanded after the cd, so a command hidden in it would leave its
		// marker in the temporary folder.
		const std::string line = "cd '" + fRoot + "' && printf '%s' " + quoted.String() + " > out";
		ASSERT_EQ(std::system(line.c_str()), 0) << line;
		std::ifstream file(out);
		std::stringstream printed;
		printed << file.rdbuf();
		EXPECT_EQ(printed.str(), name);
		EXPECT_NE(access((fRoot + "/pwned").c_str(), F_OK), 0) << "a part of the name ran";
	}
}

TEST(ShellCommandUnquotedTest, TakesTheQuotesAwayAndLeavesOtherTextAsItIs)
{
	// Backslashes lose their meaning only within quotes and only before a character that needs
	// escaping there: "c\$d" in quotes becomes c$d, while \n in quotes and \$ outside them stay as
	// typed.
	const struct {
		const char* text;
		const char* plain;
	} cases[] = {
		{"\"/home/u/notes.txt\"", "/home/u/notes.txt"},
		{"/home/u/notes.txt", "/home/u/notes.txt"},
		{"\"a\\\"b\" \"c\\$d\"", "a\"b c$d"},
		{"outside\\$stays", "outside\\$stays"},
		{"\"in\\nside\"", "in\\nside"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.text);
		EXPECT_STREQ(ShellCommand::Unquoted(test.text).String(), test.plain);
	}
}

}

#include <Message.h>

#include "Colors.h"
#include "ShellRunner.h"

namespace {

// The runner on its own: the window it would tell of a long command's end is not there, so a
// test hands it the message that command's thread would send.
class ShellRunnerTest : public ShellCommandQuotingTest {
protected:
	void SetUp() override
	{
		ShellCommandQuotingTest::SetUp();
		context.workDir = fRoot.c_str();
		context.homeDir = fRoot.c_str();
	}

	static ShellRun Silent(const char* line, bool background = false)
	{
		return ShellRun{line, "", background, false};
	}

	static BMessage Ended(int32 serial, int32 status)
	{
		BMessage message(ShellRunner::kMsgShellEnded);
		message.AddInt32("status", status);
		message.AddInt32("serial", serial);
		return message;
	}

	CommandContext context;
	ShellRunner runner{BMessenger()};
};

TEST_F(ShellRunnerTest, AQuickCommandIsReportedAtOnce)
{
	const struct {
		const char* line;
		bool background;
		const char* status;
		rgb_color colour;
	} cases[] = {
		{"true", false, "Shell command executed, returned 0", greenCol},
		{"exit 3", false, "Shell command executed, returned 3", redCol},
		{"no-such-program-here", false, "Error: program not found, exec failed.", redCol},
		{"sleep 1", true, "Executed shell command.", yelCol},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.line);
		const Outcome outcome = runner.Run(Silent(test.line, test.background), context);
		EXPECT_TRUE(outcome.handled);
		ASSERT_TRUE(outcome.status.has_value());
		EXPECT_STREQ(outcome.status->text.String(), test.status);
		EXPECT_TRUE(outcome.status->colour == test.colour);
		EXPECT_FALSE(runner.IsRunning());
	}
}

TEST_F(ShellRunnerTest, AVanishedDirectoryRunsNothing)
{
	context.workDir = (fRoot + "/gone").c_str();
	const Outcome outcome = runner.Run(Silent("touch ran"), context);
	ASSERT_TRUE(outcome.status.has_value());
	EXPECT_STREQ(outcome.status->text.String(),
		"Current workdir is invalid: cancelling command and resetting to homedir.");
	ASSERT_TRUE(outcome.workDir.has_value());
	EXPECT_STREQ(outcome.workDir->String(), fRoot.c_str());
	EXPECT_FALSE(runner.IsRunning());
	EXPECT_NE(access((fRoot + "/ran").c_str(), F_OK), 0);
}

TEST_F(ShellRunnerTest, ALongCommandReportsByMessageUnlessItWasEnded)
{
	Outcome outcome = runner.Run(Silent("sleep 2"), context);
	EXPECT_FALSE(outcome.status.has_value()) << "still running: nothing to tell yet";
	ASSERT_TRUE(runner.IsRunning());
	EXPECT_FALSE(runner.CommandEnded(Ended(0, 0)).has_value()) << "another command's end";
	std::optional<Outcome> report = runner.CommandEnded(Ended(1, 3 << 8));
	ASSERT_TRUE(report.has_value());
	ASSERT_TRUE(report->status.has_value());
	EXPECT_STREQ(report->status->text.String(), "Shell command executed, returned 3");
	EXPECT_FALSE(runner.IsRunning());
	EXPECT_FALSE(runner.CommandEnded(Ended(1, 0)).has_value()) << "reported already";

	outcome = runner.Run(Silent("sleep 300"), context);
	ASSERT_TRUE(runner.IsRunning());
	runner.End();
	EXPECT_FALSE(runner.CommandEnded(Ended(2, 15)).has_value()) << "ended: no news";
	EXPECT_FALSE(runner.IsRunning());
}

}
