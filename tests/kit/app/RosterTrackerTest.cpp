// The file manager's stand-in that the roster's callers start from the system folder: paths
// open on the desktop with no shell, add-ons get their entries, and 'Tfnd' by signature starts
// the desktop's file search.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <Roster.h>

#include "kit/app/support/AppTestSupport.h"
#include "kit/app/support/RecordingDesktop.h"

namespace {

// Microseconds, so ten seconds. The waits poll and return as soon as their condition holds, so a
// passing run does not spend this time.
const bigtime_t kPatience = 10000000;
const char* const kTrackerSignature = "application/x-vnd.Be-TRAK";

class RosterTrackerTest : public testing::Test {
protected:
	void SetUp() override
	{
		BPath system;
		ASSERT_EQ(find_directory(B_BEOS_SYSTEM_DIRECTORY, &system), B_OK);
		fTracker = std::string(system.Path()) + "/Tracker";
		ASSERT_EQ(access(fTracker.c_str(), X_OK), 0) << fTracker << " is missing";
	}

	// What Tracker prints is read and dropped; the exit status is the result. A failed start or a
	// timeout gives -1, so comparing with 0 or 1 also catches a hang.
	int RunTracker(const std::vector<std::string>& arguments)
	{
		std::string output;
		return RunProgram(fTracker, arguments, &output, kPatience);
	}

	RecordingDesktop fDesktop;
	std::string fTracker;
};

TEST_F(RosterTrackerTest, PathsReachTheirHandlerUnchangedAsOneArgument)
{
	fDesktop.AddHandler("files", "%f", {"inode/directory"});
	fDesktop.AddHandler("editor", "%f", {"text/plain"});
	// A shell reading the name would make "ran" in the folder the programs start in.
	const std::filesystem::path started = std::filesystem::current_path();
	std::filesystem::current_path(fDesktop.Root());
	const std::string trap = fDesktop.Root() + "/ran";
	const std::string folder
		= fDesktop.Root() + "/odd \"name\" $(touch ran) `touch ran` back\\slash";
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	const std::string document = folder + "/plain $HOME.txt";
	RecordingDesktop::WriteFile(document, "words\n");
	struct Case {
		const char* name;
		std::string path;
		const char* handler;
	};
	const Case cases[] = {
		{"a folder", folder, "files"},
		{"a document", document, "editor"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_EQ(RunTracker({c.path}), 0);
		const auto calls = fDesktop.WaitForCalls(c.handler, 1, kPatience);
		ASSERT_EQ(calls.size(), 1u);
		EXPECT_EQ(calls[0], RecordingDesktop::Call{c.path});
	}
	EXPECT_NE(access(trap.c_str(), F_OK), 0);
	EXPECT_EQ(RunTracker({fDesktop.Root() + "/absent"}), 1);
	std::filesystem::current_path(started);
}

TEST_F(RosterTrackerTest, AddOnsGetTheFolderAndTheEntries)
{
	const std::string addOn = TestProgram("kit_test_addon.so");
	ASSERT_EQ(access(addOn.c_str(), R_OK), 0) << addOn << " is missing";
	const std::string folder = fDesktop.Root() + "/window folder";
	const std::string link = folder + "/link";
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	// The link leads to an existing folder, so an entry resolved on its way to the add-on would be
	// logged as the root folder and not as the link's own path.
	ASSERT_EQ(symlink(fDesktop.Root().c_str(), link.c_str()), 0);
	struct Case {
		const char* name;
		std::vector<std::string> entries;
	};
	const Case cases[] = {
		{"nothing selected", {}},
		{"entries, a link among them", {folder + "/one file", link}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The add-on appends to the log, so lines left from the first case would be counted in the
		// second.
		unlink(fDesktop.LogPath().c_str());
		std::vector<std::string> arguments = {"--add-on", addOn, folder};
		arguments.insert(arguments.end(), c.entries.begin(), c.entries.end());
		ASSERT_EQ(RunTracker(arguments), 0);
		// The second case expects three lines in this order: the folder, "one file", then the
		// link. The first expects the folder line alone.
		std::vector<std::string> expected = {"folder " + folder};
		for (const std::string& entry : c.entries)
			expected.push_back("ref " + entry);
		EXPECT_EQ(ReadLines(fDesktop.LogPath()), expected);
	}
	EXPECT_EQ(RunTracker({"--add-on", fDesktop.Root() + "/no-add-on.so", folder}), 1);
}

TEST_F(RosterTrackerTest, FindBySignatureStartsTheDesktopsFileSearch)
{
	// With no field code and no types, this handler is no type's default and is called without
	// arguments; it can be found by its desktop file name, catfish.desktop.
	fDesktop.AddHandler("catfish", "", {});
	const pid_t tracker = StartProgram(fTracker, {});
	ASSERT_GT(tracker, 0);
	// A messenger made from a signature finds a running application, so it must wait until Tracker
	// has registered.
	ASSERT_TRUE(WaitUntil([] { return be_roster->IsRunning(kTrackerSignature); }, kPatience));
	BMessenger messenger(kTrackerSignature);
	ASSERT_TRUE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('Tfnd'), B_OK);
	EXPECT_EQ(fDesktop.WaitForCalls("catfish", 1, kPatience).size(), 1u);
	// Started without a message, this Tracker is told to quit; waiting for its exit then also
	// reaps the child process.
	EXPECT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
	EXPECT_EQ(WaitForExit(tracker, kPatience), 0);
}

TEST_F(RosterTrackerTest, FindBySignatureStartsTrackerWhenItDoesNotRun)
{
	fDesktop.AddHandler("catfish", "", {});
	// The test proves something only if Launch has to start Tracker itself.
	ASSERT_FALSE(be_roster->IsRunning(kTrackerSignature));
	BMessage find('Tfnd');
	EXPECT_EQ(be_roster->Launch(kTrackerSignature, &find), B_OK);
	EXPECT_EQ(fDesktop.WaitForCalls("catfish", 1, kPatience).size(), 1u);
	// Started for the search, it ends once the search program runs.
	EXPECT_TRUE(WaitUntil([] { return !be_roster->IsRunning(kTrackerSignature); }, kPatience));
}

} // namespace
