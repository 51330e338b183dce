// The Tamblet add-on as the file manager's stand-in runs it: what the running program receives
// for each kind of selection, and the start of the program when none runs.
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <AppFileInfo.h>
#include <EntryRef.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>

#include "AppRegistry.h"
#include "RosterSocket.h"
#include "RunningExecutable.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

// bigtime_t counts microseconds, so this is ten seconds.
const bigtime_t kPatience = 10000000;
const char* const kTambletSignature = "application/x-vnd.tessel.Tamblet";

std::string BuildFile(const std::string& relative)
{
	const char* build = getenv("KIT_BUILD_DIR");
	if (build != NULL)
		return std::string(build) + "/" + relative;
	return RunningExecutable::Folder() + "/../" + relative;
}

// The entries of a message as "field PATH" lines.
std::vector<std::string> Entries(const BMessage& message)
{
	std::vector<std::string> lines;
	// Both fields are read, so an entry that also arrived under the other field shows up as an
	// extra line and fails the comparison.
	for (const char* field : {"refs", "dirref"}) {
		entry_ref ref;
		for (int32 i = 0; message.FindRef(field, i, &ref) == B_OK; i++)
			lines.push_back(std::string(field) + " " + ref.Path());
	}
	return lines;
}

// Makes a window folder with two files, a subfolder and a link to each kind, and a second link to
// the window itself. The links let a test see whether a path arrives as it was given or resolved
// to its target.
class TambletAddOnTest : public testing::Test {
protected:
	void SetUp() override
	{
		BPath system;
		ASSERT_EQ(find_directory(B_BEOS_SYSTEM_DIRECTORY, &system), B_OK);
		fTracker = std::string(system.Path()) + "/Tracker";
		fAddOn = BuildFile("bin/add-ons/Tracker/Tamblet");
		// Checked up front so that a missing program is named here and does not show up later as a
		// wrong exit status.
		ASSERT_EQ(access(fTracker.c_str(), X_OK), 0) << fTracker << " is missing";
		ASSERT_EQ(access(fAddOn.c_str(), X_OK), 0) << fAddOn << " is missing";
		fRoot = fEnvironment.Root() + "/files";
		// The empty name makes fRoot itself, which has to come first because mkdir makes one level
		// at a time.
		for (const char* folder : {"", "/window", "/window/sub"})
			ASSERT_EQ(mkdir((fRoot + folder).c_str(), 0700), 0);
		RecordingFile(fRoot + "/window/a.txt");
		RecordingFile(fRoot + "/window/b.txt");
		// A relative target counts from the link's own folder, so this one leads to window/sub.
		ASSERT_EQ(symlink("sub", (fRoot + "/window/to sub").c_str()), 0);
		ASSERT_EQ(symlink("a.txt", (fRoot + "/window/to a").c_str()), 0);
		ASSERT_EQ(symlink(fRoot.c_str(), (fRoot + "/linked window").c_str()), 0);
	}

	// Makes an empty file; the cases depend on its kind and path, not on its content.
	static void RecordingFile(const std::string& path)
	{
		FILE* file = fopen(path.c_str(), "w");
		ASSERT_NE(file, nullptr);
		fclose(file);
	}

	// Runs the add-on through the stand-in; the exit status.
	int RunAddOn(const std::string& folder, const std::vector<std::string>& entries)
	{
		std::vector<std::string> arguments = {"--add-on", fAddOn, folder};
		arguments.insert(arguments.end(), entries.begin(), entries.end());
		std::string output;
		return RunProgram(fTracker, arguments, &output, kPatience);
	}

	ScratchEnvironment fEnvironment;
	std::string fTracker;
	std::string fAddOn;
	std::string fRoot;
};

TEST_F(TambletAddOnTest, TheRunningProgramGetsTheFolderOrTheEntries)
{
	// The test is the running program: it listens on the program's socket.
	std::string socketPath;
	const int listener = RosterSocket::Listen(kTambletSignature, &socketPath);
	ASSERT_GE(listener, 0);
	const std::string window = fRoot + "/window";
	struct Case {
		const char* name;
		std::string folder;
		std::vector<std::string> entries;
		std::vector<std::string> expected;
	};
	// A folder alone is expected as "dirref", but beside other entries it goes under "refs" like
	// them: compare "one folder" with "several entries". With nothing selected the window's own
	// folder is the "dirref".
	const Case cases[] = {
		{"nothing selected", window, {}, {"dirref " + window}},
		{"nothing selected in a linked folder", fRoot + "/linked window", {},
			{"dirref " + fRoot + "/linked window"}},
		{"one folder", window, {window + "/sub"}, {"dirref " + window + "/sub"}},
		{"one link to a folder", window, {window + "/to sub"}, {"dirref " + window + "/to sub"}},
		{"one file", window, {window + "/a.txt"}, {"refs " + window + "/a.txt"}},
		{"one link to a file", window, {window + "/to a"}, {"refs " + window + "/to a"}},
		{"several entries", window, {window + "/sub", window + "/a.txt", window + "/b.txt"},
			{"refs " + window + "/sub", "refs " + window + "/a.txt", "refs " + window + "/b.txt"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Delivered to a running program the launch gives B_ALREADY_RUNNING: no alert waits, so
		// the stand-in ends.
		ASSERT_EQ(RunAddOn(c.folder, c.entries), 0);
		// The add-on has ended by now, so its connection waits in the listener's queue. The limit
		// of five seconds turns a message that was not sent into a failure, where accept alone
		// would block.
		pollfd ready = {listener, POLLIN, 0};
		ASSERT_EQ(poll(&ready, 1, 5000), 1);
		const int connection = accept(listener, NULL, NULL);
		ASSERT_GE(connection, 0);
		BMessage received;
		ASSERT_EQ(RosterSocket::ReadFrame(connection, &received), B_OK);
		close(connection);
		EXPECT_EQ(received.what, static_cast<uint32>(B_REFS_RECEIVED));
		EXPECT_EQ(Entries(received), c.expected);
	}
	close(listener);
	// Closing a Unix socket leaves its name in the file system.
	unlink(socketPath.c_str());
}

TEST_F(TambletAddOnTest, TheProgramIsStartedWhenNoneRuns)
{
	const std::string program = BuildFile("tests/app/addon_test_tamblet");
	// Nobody listens on the socket in this test, so the recorded program is what the signature has
	// to lead to. It must be recorded before the add-on runs.
	ASSERT_EQ(AppRegistry::Record(kTambletSignature, program, B_SINGLE_LAUNCH), B_OK);
	ASSERT_EQ(RunAddOn(fRoot + "/window", {}), 0);
	// The started program runs on its own and may write its line after the add-on has returned, so
	// the log is read only once the line is there.
	ASSERT_TRUE(WaitForLine(fEnvironment.LogPath(), "dirref", kPatience));
	EXPECT_EQ(ReadLines(fEnvironment.LogPath()),
		std::vector<std::string>{"dirref " + fRoot + "/window"});
}

} // namespace
