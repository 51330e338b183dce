/*
 * These tests send typed text to the folder and file recognisers of a shell window and check the
 * result code, the status line, the work directory and what was opened. The fixture starts the
 * program with "base" as its stored work directory, and Reset puts directory and status back
 * before each table case, so that cases don't depend on one another. Recorded calls are not
 * cleared between cases, which is why each case compares with a count taken just before its
 * search.
 */
#include <string>
#include <unistd.h>

#include "Colors.h"
#include "ShellWindow.h"
#include "support/EngineFixture.h"
#include "support/PinnedHandlers.h"

namespace {

// bigtime_t counts microseconds, so a handler gets ten seconds to show up in the recording.
const bigtime_t kPatience = 10000000;
const char* const kOpened = "Tracker folder opened, workdir changed.";
const char* const kLaunched = "Launching file with preferred app.";

PinnedHandlers* const handlers = PinnedHandlers::Install([](RecordingDesktop& desktop) {
	desktop.AddHandler("text", "%f", {"text/plain"});
});

class FileTargetsTest : public EngineFixture {
protected:
	// The folder has to exist before StartWith, because the settings name it as the last work
	// directory.
	void SetUp() override
	{
		EngineFixture::SetUp();
		base = MakeFolder("base");
		MakeFolder("base/sub");
		StartWith([&](Preferences& settings) { settings.SetString("lastworkdir", base.c_str()); });
	}

	// The marker text "untouched" shows whether a recogniser wrote a status: a command it does not
	// take has to leave the marker standing.
	void Reset()
	{
		OnWindow([&](ShellWindow* shell) {
			shell->WorkDirCheckSet(base.c_str(), true);
			shell->DisplayStatus("untouched", yelCol, false);
			return B_OK;
		});
	}

	std::string base;
};

TEST_F(FileTargetsTest, FolderFormsOpenTrackerAndMoveTheWorkDir)
{
	// The name holds a single quote, blanks, one backslash and two command substitutions, and it
	// is typed without quotes. Had a shell read it, a file called "trap" would appear, which the
	// end of the test looks for.
	const std::string oddUnquoted = base + "/it's $(touch trap) `touch trap` \\ q";
	MakeFolder("base/it's $(touch trap) `touch trap` \\ q");
	symlink((base + "/sub").c_str(), (base + "/linked").c_str());
	const char* const notFolder = "Error: Path is not a directory or doesn't exist.";
	struct Case {
		std::string command;
		status_t result;
		std::string status;
		std::string workDir;
		std::string opened;
	} cases[] = {
		{"dir://", B_OK, kOpened, base, base},
		{"dir://sub", B_OK, kOpened, base + "/sub", base + "/sub"},
		{"dir://" + base + "/sub", B_OK, kOpened, base + "/sub", base + "/sub"},
		{"dir://missing", B_OK, notFolder, base, ""},
		{"\"dir://sub\"", B_OK, kOpened, base + "/sub", base + "/sub"},
		{"sub", B_OK, kOpened, base + "/sub", base + "/sub"},
		{"\"" + base + "/sub\"", B_OK, kOpened, base + "/sub", base + "/sub"},
		{"linked", B_OK, kOpened, base + "/linked", base + "/linked"},
		{oddUnquoted, B_OK, kOpened, oddUnquoted, oddUnquoted},
		{"DIR://sub", B_ERROR, "untouched", base, ""},
		{"missing", B_ERROR, "untouched", base, ""},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		Reset();
		const size_t before = TrackerCalls().size();
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) {
			return shell->SearchTrackerFolder(test.command.c_str());
		}), test.result);
		EXPECT_EQ(StatusText(window), test.status.c_str());
		EXPECT_EQ(WorkDir(), test.workDir.c_str());
		if (test.opened.empty())
			continue;
		std::vector<Call> calls = TrackerCalls(before + 1);
		ASSERT_EQ(calls.size(), before + 1);
		EXPECT_EQ(calls.back(), Call{test.opened});
	}
	EXPECT_NE(access((base + "/trap").c_str(), F_OK), 0) << "no shell interpreted a path";
	EXPECT_NE(access((home + "/trap").c_str(), F_OK), 0);
}

TEST_F(FileTargetsTest, BareDirPrefixWithVanishedWorkDirGoesHome)
{
	// The directory is removed only after it was set, since WorkDirCheckSet refuses a path that
	// does not exist.
	const std::string gone = MakeFolder("gone");
	OnWindow([&](ShellWindow* shell) { return shell->WorkDirCheckSet(gone.c_str(), true); });
	rmdir(gone.c_str());
	EXPECT_EQ(OnWindow([](ShellWindow* shell) { return shell->SearchTrackerFolder("dir://"); }),
		B_OK);
	EXPECT_EQ(StatusText(window), "Current workdir is invalid, resetting to homedir.");
	EXPECT_TRUE(SameColor(StatusColor(window), redCol));
	EXPECT_EQ(WorkDir(), home.c_str());
	EXPECT_TRUE(TrackerCalls().empty()) << "nothing is opened";
}

TEST_F(FileTargetsTest, DocumentsOpenAndExecutablesGoToTheShell)
{
	const std::string notes = MakeFile("base/notes.txt");
	MakeFile("base/script.sh", 0744);
	// Each of the three scripts has a single execute bit, for the owner (0744), the group (0650)
	// or others (0641). One bit of any kind is enough for SearchFile to decline the file.
	MakeFile("base/group.sh", 0640 | 010);
	MakeFile("base/others.sh", 0641);
	symlink(notes.c_str(), (base + "/notes-link").c_str());
	struct Case {
		std::string command;
		status_t result;
	} cases[] = {
		{"script.sh", B_ERROR},
		{"group.sh", B_ERROR},
		{"others.sh", B_ERROR},
		{"sub", B_ERROR},
		{"missing.txt", B_ERROR},
		{"/dev/null", B_ERROR},
		{"notes.txt", B_OK},
		{"\"" + notes + "\"", B_OK},
		{"notes-link", B_OK},
	};
	RecordingDesktop& recorder = PinnedHandlers::Desktop();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		Reset();
		const size_t before = recorder.Calls("text").size();
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) {
			return shell->SearchFile(test.command.c_str());
		}), test.result);
		EXPECT_EQ(StatusText(window), test.result == B_OK ? kLaunched : "untouched");
		EXPECT_EQ(WorkDir(), base.c_str()) << "the file recogniser never moves";
		if (test.result != B_OK)
			continue;
		std::vector<RecordingDesktop::Call> calls = recorder.WaitForCalls("text", before + 1,
			kPatience);
		// The handler must have been called exactly once more. For "notes-link" it receives the
		// path of notes.txt, so the link is resolved, whereas the folder test expects "linked" to
		// keep its own path.
		ASSERT_EQ(calls.size(), before + 1);
		EXPECT_EQ(calls.back(), RecordingDesktop::Call{notes});
	}
	EXPECT_TRUE(InRecentList(notes));
}

}
