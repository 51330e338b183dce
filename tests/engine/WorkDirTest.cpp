/*
 * These tests cover changing the work directory, by typed cd commands through SearchCD and by
 * direct calls of WorkDirCheckSet. The fixture builds a small folder tree and starts the program
 * in "base", against which relative paths are resolved. Each cd case first restores that directory
 * and a marker status, then compares result, message, colour and directory.
 */
#include <string>
#include <unistd.h>

#include "Colors.h"
#include "ShellWindow.h"
#include "support/EngineFixture.h"

namespace {

class WorkDirTest : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		base = MakeFolder("base");
		MakeFolder("base/apps");
		MakeFolder("base/dir with blank");
		MakeFolder("target");
		StartWith([&](Preferences& settings) { settings.SetString("lastworkdir", base.c_str()); });
		// The relative paths in the tests mean something only if the stored directory was really
		// taken over.
		ASSERT_EQ(WorkDir(), base.c_str());
	}

	std::string base;
};

TEST_F(WorkDirTest, EveryFormOfCd)
{
	const std::string target = home + "/target";
	const char* const refusal = "Sorry, paths with \"..\" in between are not allowed for workdir "
		"switching, only in shell commands.";
	const char* const invalid = "cd path invalid (does not exist).";
	// B_OK says that the command is dealt with, even when the path was refused. With "; ls" behind
	// it the result is B_ERROR although the directory has changed, and there ".." is accepted and
	// kept as written, giving base + "/..". Everything after the single blank is the path, so a
	// second blank or a trailing one makes it invalid. Quotes are dropped wherever they stand, and
	// "a..b" is refused for its two dots alone.
	struct Case {
		std::string command;
		status_t result;
		std::string status;
		rgb_color colour;
		std::string workDir;
	} cases[] = {
		{"cd", B_OK, "Work directory set to user homedir.", greenCol, home},
		{"cd " + target, B_OK, "Work Dir changed.", greenCol, target},
		{"cd apps", B_OK, "Work Dir changed.", greenCol, base + "/apps"},
		{"cd apps/", B_OK, "Work Dir changed.", greenCol, base + "/apps/"},
		{"cd \"dir with blank\"", B_OK, "Work Dir changed.", greenCol, base + "/dir with blank"},
		{"cd \"" + base + "/dir \"with blank", B_OK, "Work Dir changed.", greenCol,
			base + "/dir with blank"},
		{"cd ..", B_OK, refusal, redCol, base},
		{"cd " + base + "/../target", B_OK, refusal, redCol, base},
		{"cd a..b", B_OK, refusal, redCol, base},
		{"cd /nonexistent", B_OK, invalid, redCol, base},
		{"cd  " + target, B_OK, invalid, redCol, base},
		{"cd " + target + " ", B_OK, invalid, redCol, base},
		{"cd " + target + "; ls", B_ERROR, "Work Dir changed.", greenCol, target},
		{"cd ..; ls", B_ERROR, "Work Dir changed.", greenCol, base + "/.."},
		{"cd /nonexistent; ls", B_ERROR, "untouched", yelCol, base},
		{"CD " + target, B_ERROR, "untouched", yelCol, base},
		{"cd\t" + target, B_ERROR, "untouched", yelCol, base},
		{"cdx", B_ERROR, "untouched", yelCol, base},
		{" cd", B_ERROR, "untouched", yelCol, base},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		OnWindow([&](ShellWindow* shell) {
			shell->WorkDirCheckSet(BString(base.c_str()), true);
			shell->DisplayStatus("untouched", yelCol, false);
			return B_OK;
		});
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) {
			return shell->SearchCD(test.command.c_str());
		}), test.result);
		EXPECT_EQ(StatusText(window), test.status.c_str());
		EXPECT_TRUE(SameColor(StatusColor(window), test.colour)) << StatusColor(window);
		EXPECT_EQ(WorkDir(), test.workDir.c_str());
	}
}

TEST_F(WorkDirTest, CheckAcceptsOnlyExistingDirectories)
{
	MakeFile("base/notes.txt");
	symlink((home + "/target").c_str(), (base + "/link").c_str());
	// A link to a directory passes and a plain file does not. The empty path is refused instead of
	// standing for the current directory.
	struct Case {
		const char* path;
		status_t result;
	} cases[] = {
		{"", B_ERROR},
		{"apps", B_OK},
		{"link", B_OK},
		{"notes.txt", B_ERROR},
		{"missing", B_ERROR},
		{"/", B_OK},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.path);
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) {
			return shell->WorkDirCheckSet(test.path, false);
		}), test.result);
		EXPECT_EQ(WorkDir(), base.c_str()) << "a check without set changes nothing";
	}
}

TEST_F(WorkDirTest, NewWorkDirReachesTitleAndRecentFolders)
{
	const std::string target = home + "/target";
	OnWindow([&](ShellWindow* shell) { return shell->SearchCD(("cd " + target).c_str()); });
	// FindFirst returns B_ERROR when the text is not found, so any other value, including position
	// 0, means that the title holds the path.
	EXPECT_NE(Title(window).FindFirst(target.c_str()), B_ERROR) << Title(window).String();
	EXPECT_TRUE(InRecentList(target));

	OnWindow([&](ShellWindow* shell) { return shell->SearchCD("cd /nonexistent"); });
	EXPECT_NE(Title(window).FindFirst(target.c_str()), B_ERROR) << "a failed cd keeps the title";
}

}
