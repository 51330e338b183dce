// The roster across processes: single launch, launching by signature, and quit signals, with the
// test program kit_test_single_app.
#include <csignal>
#include <string>
#include <vector>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <AppFileInfo.h>
#include <Message.h>
#include <Messenger.h>
#include <Roster.h>

#include "AppRegistry.h"
#include "RosterSocket.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

// Ten seconds in microseconds.
const bigtime_t kPatience = 10000000;
const char* const kSignature = "application/x-vnd.kit-test.single";

// Log lines begin with the writer's process id, which is how the tests tell instances apart.
// TearDown() finds a leftover instance by signature, so it also stops one that the roster launched
// and fFirst does not know.
class RosterTest : public testing::Test {
protected:
	void SetUp() override
	{
		fProgram = TestProgram("kit_test_single_app");
		ASSERT_EQ(access(fProgram.c_str(), X_OK), 0) << fProgram << " is missing";
	}

	void TearDown() override
	{
		// Whatever still runs is asked to quit, and waited for.
		BMessenger running(kSignature);
		if (running.IsValid())
			running.SendMessage(B_QUIT_REQUESTED);
		EXPECT_TRUE(WaitUntil([] { return !be_roster->IsRunning(kSignature); }, kPatience));
		// Positive only while there is a first instance not yet waited for. A test that has
		// collected its exit status sets this back to -1, because a child can be waited for only
		// once.
		if (fFirst > 0) {
			EXPECT_EQ(WaitForExit(fFirst, kPatience), 0);
		}
	}

	// Starts the first instance and waits until it is ready.
	void StartFirst(const std::vector<std::string>& arguments = {})
	{
		// Stored before the checks, so that TearDown() still collects the program if it never
		// becomes ready.
		fFirst = StartProgram(fProgram, arguments);
		ASSERT_GT(fFirst, 0);
		ASSERT_TRUE(WaitForLine(Log(), std::to_string(fFirst) + " ready", kPatience));
	}

	std::string Log() const { return fEnvironment.LogPath(); }

	ScratchEnvironment fEnvironment;
	std::string fProgram;
	pid_t fFirst = -1;
};

TEST_F(RosterTest, ASecondStartHandsItsMessageToTheFirstAndExits)
{
	struct Case {
		const char* name;
		std::vector<std::string> arguments;
		std::string received;
	};
	const Case cases[] = {
		{"without arguments", {}, "message AREL"},
		{"with arguments", {"one", "two words"}, "argv one two words"},
	};
	StartFirst();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		pid_t second = StartProgram(fProgram, c.arguments);
		ASSERT_GT(second, 0);
		EXPECT_EQ(WaitForExit(second, kPatience), 0);
		EXPECT_TRUE(WaitForLine(Log(), std::to_string(fFirst) + " " + c.received, kPatience));
		// The second instance must not log anything of its own. The blank after the number keeps
		// 12 from matching the start of 123.
		for (const std::string& line : ReadLines(Log()))
			EXPECT_EQ(line.find(std::to_string(second) + " "), std::string::npos) << line;
	}
}

// A sender that trickles its frame a byte at a time, slower than any reader would wait for.
class TricklingSender {
public:
	explicit TricklingSender(const char* signature)
		:
		fFd(RosterSocket::Connect(signature, NULL))
	{
		// Started in the constructor's body, when the descriptor and the stop flag it uses are
		// already initialized.
		fThread = std::thread([this] {
			// The header announces 16 bytes but only 7 follow, so the frame stays incomplete
			// however long the reader waits.
			const char frame[] = {16, 0, 0, 0, 'n', 'o', 't', ' ', 'y', 'e', 't'};
			for (size_t i = 0; i < sizeof(frame) && !fStop.load(); i++) {
				if (write(fFd, frame + i, 1) != 1)
					return;
				// Forty naps of 10 ms make 400 ms a byte, or about 4.4 seconds for all 11. Short
				// naps let the destructor stop the thread soon.
				for (int tick = 0; tick < 40 && !fStop.load(); tick++)
					snooze(10000);
			}
		});
	}

	~TricklingSender()
	{
		// The flag comes first so that the join is brief, and the descriptor is closed last
		// because the thread writes to it until it ends.
		fStop = true;
		fThread.join();
		close(fFd);
	}

	bool Connected() const { return fFd >= 0; }

private:
	int fFd;
	std::atomic<bool> fStop{false};
	std::thread fThread;
};

// Clock ticks of processor time the process has used.
long
CpuTicks(pid_t process)
{
	std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
	std::string line;
	std::getline(stat, line);
	// The second field is the program's name in parentheses and may itself contain blanks or
	// parentheses. Reading therefore starts two characters past the last ')', at field 3.
	std::istringstream fields(line.substr(line.rfind(')') + 2));
	std::string field;
	long user = 0;
	long system = 0;
	// Fields count from 1 as in the proc manual page: 14 is time in user mode, 15 time in the
	// kernel.
	for (int index = 3; index <= 15 && fields >> field; index++) {
		if (index == 14)
			user = std::stol(field);
		if (index == 15)
			system = std::stol(field);
	}
	return user + system;
}

TEST_F(RosterTest, ASlowSenderDelaysNoOtherHandOver)
{
	StartFirst();
	TricklingSender slow(kSignature);
	ASSERT_TRUE(slow.Connected());
	// Lets the listener take up the slow connection before the second program arrives.
	snooze(100000);
	// The trickle takes over four seconds; the hand-over has to pass it.
	const pid_t second = StartProgram(fProgram, {"past", "the slow one"});
	ASSERT_GT(second, 0);
	// Three seconds is less than the trickle lasts, so a hand-over that had to queue behind it
	// would miss the limit.
	EXPECT_TRUE(WaitForLine(Log(), std::to_string(fFirst) + " argv past the slow one", 3000000));
	EXPECT_EQ(WaitForExit(second, kPatience), 0);
}

TEST_F(RosterTest, WithoutDescriptorsLeftTheListenerWaitsAndRecovers)
{
	rlimit saved;
	ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
	rlimit few = saved;
	// A child inherits the limit, so it is lowered just for the start of the program. This process
	// gets its own limit back afterwards, as it opens up to 100 sockets below.
	few.rlim_cur = 64;
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
	StartFirst();
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

	std::string path;
	ASSERT_EQ(RosterSocket::SocketPath(kSignature, &path), B_OK);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// The address was zeroed and one byte is held back, so the path stays terminated.
	path.copy(address.sun_path, sizeof(address.sun_path) - 1);
	// More connections than the program has descriptors for; the rest wait in the backlog.
	std::vector<int> held;
	// A non-blocking connect fails at once when the backlog is full, so it is tried again after a
	// millisecond. The bound on tries ends the loop if the program stops accepting altogether.
	for (int tries = 0; held.size() < 100 && tries < 1000; tries++) {
		int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		ASSERT_GE(fd, 0);
		if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
			close(fd);
			snooze(1000);
			continue;
		}
		held.push_back(fd);
	}
	// More than 64 connections cannot all have been accepted under a limit of 64 descriptors, so
	// the shortage is real.
	EXPECT_GT(held.size(), 64u);
	snooze(200000);
	const long before = CpuTicks(fFirst);
	snooze(1000000);
	// At 100 ticks a second, fewer than 25 may be used during the one second slept. A loop
	// retrying accept() without a pause would use nearly all 100.
	EXPECT_LT(CpuTicks(fFirst) - before, sysconf(_SC_CLK_TCK) / 4) << "the listener spins";

	// The flood's sockets are still open on this side, so the listener has to get past them by
	// itself to reach this hand-over.
	const pid_t second = StartProgram(fProgram, {"after", "the flood"});
	ASSERT_GT(second, 0);
	EXPECT_TRUE(WaitForLine(Log(), std::to_string(fFirst) + " argv after the flood", kPatience));
	EXPECT_EQ(WaitForExit(second, kPatience), 0);
	for (int fd : held)
		close(fd);
}

TEST_F(RosterTest, SigtermBecomesAQuitRequest)
{
	struct Case {
		const char* name;
		bool fromItself;
	};
	const Case cases[] = {{"raised by the program", true}, {"sent by another", false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		unlink(Log().c_str());
		StartFirst(c.fromItself ? std::vector<std::string>{"--sigterm"}
			: std::vector<std::string>{});
		if (!c.fromItself)
			kill(fFirst, SIGTERM);
		EXPECT_EQ(WaitForExit(fFirst, kPatience), 0);
		const std::string pid = std::to_string(fFirst);
		fFirst = -1;
		std::vector<std::string> tail;
		for (const std::string& line : ReadLines(Log())) {
			if (line.find("quit-requested") != std::string::npos
				|| line.find("ended") != std::string::npos)
				tail.push_back(line);
		}
		EXPECT_EQ(tail, (std::vector<std::string>{pid + " quit-requested", pid + " ended"}));
	}
}

// Before its loop runs nothing would ever take a quit request: a program still starting up (here
// waiting in its constructor, as for a modal alert) ends as the signal's default action ends it.
TEST_F(RosterTest, SigtermBeforeTheLoopRunsEndsTheProgram)
{
	setenv("KIT_TEST_WAIT_IN_CONSTRUCTOR", "1", 1);
	const pid_t starting = StartProgram(fProgram, {});
	// Only the program just started may wait; StartFirst() below would otherwise inherit the
	// setting and never become ready.
	unsetenv("KIT_TEST_WAIT_IN_CONSTRUCTOR");
	ASSERT_GT(starting, 0);
	ASSERT_TRUE(WaitForLine(Log(), std::to_string(starting) + " waiting", kPatience));
	kill(starting, SIGTERM);
	// Death by a signal is reported as the shell does it, 128 plus the signal's number: 143 for
	// SIGTERM.
	EXPECT_EQ(WaitForExit(starting, 3000000), 128 + SIGTERM);
	// The next start takes over the name the killed one listened on.
	StartFirst();
}

TEST_F(RosterTest, LaunchStartsARegisteredApplicationWithItsMessage)
{
	// The roster can start only what it can find by signature, so the program is recorded before
	// FindApp() and Launch().
	ASSERT_EQ(AppRegistry::Record(kSignature, fProgram, B_SINGLE_LAUNCH), B_OK);
	entry_ref executable;
	ASSERT_EQ(be_roster->FindApp(kSignature, &executable), B_OK);
	EXPECT_STREQ(executable.Path(), fProgram.c_str());

	BMessage first('frst');
	first.AddString("text", "first");
	team_id team = -1;
	ASSERT_EQ(be_roster->Launch(kSignature, &first, &team), B_OK);
	ASSERT_GT(team, 0);
	// The log's process id is expected to equal the team id that Launch() gave back.
	EXPECT_TRUE(WaitForLine(Log(), std::to_string(team) + " message frst first", kPatience));
	EXPECT_TRUE(WaitForLine(Log(), std::to_string(team) + " ready", kPatience));
	// The launch message comes before ready to run.
	std::vector<std::string> lines = ReadLines(Log());
	ASSERT_GE(lines.size(), 2u);
	// Both lines are known to be in the log by now, so the first one shows which came earlier.
	EXPECT_NE(lines[0].find("message frst"), std::string::npos);

	BMessage again('agin');
	again.AddString("text", "again");
	team_id running = -1;
	// B_ALREADY_RUNNING is no failure to deliver: the running instance gets the message, and its
	// team is handed back. The loop below checks that all three launches arrived.
	EXPECT_EQ(be_roster->Launch(kSignature, &again, &running), B_ALREADY_RUNNING);
	EXPECT_EQ(running, team);
	EXPECT_EQ(be_roster->Launch(kSignature), B_ALREADY_RUNNING);
	const char* const args[] = {"x", "y"};
	EXPECT_EQ(be_roster->Launch(kSignature, 2, args), B_ALREADY_RUNNING);
	for (const char* expected : {" message agin again", " message AREL", " argv x y"})
		EXPECT_TRUE(WaitForLine(Log(), std::to_string(team) + expected, kPatience)) << expected;
	struct stat info;
	EXPECT_EQ(stat((fEnvironment.RuntimeDir() + "/kit").c_str(), &info), 0);
}

TEST_F(RosterTest, LaunchWithArgumentsStartsTheApplicationWithThem)
{
	ASSERT_EQ(AppRegistry::Record(kSignature, fProgram, B_SINGLE_LAUNCH), B_OK);
	const char* const args[] = {"--flag", "a value"};
	team_id team = -1;
	ASSERT_EQ(be_roster->Launch(kSignature, 2, args, &team), B_OK);
	EXPECT_TRUE(WaitForLine(Log(), std::to_string(team) + " argv --flag a value", kPatience));
}

TEST_F(RosterTest, LaunchFailuresHaveTheirOwnCodes)
{
	const std::string notExecutable = fEnvironment.Root() + "/plain-file";
	ASSERT_EQ(AppRegistry::Record("application/x-vnd.kit-test.broken", notExecutable,
		B_SINGLE_LAUNCH), B_OK);
	// fopen() creates files without execute bits, so the recorded path exists but cannot be run.
	FILE* file = fopen(notExecutable.c_str(), "w");
	ASSERT_NE(file, nullptr);
	fclose(file);
	struct Case {
		const char* signature;
		status_t expected;
	};
	const Case cases[] = {
		{"application/x-vnd.kit-test.unknown", B_LAUNCH_FAILED_NO_PREFERRED_APP},
		{"application/x-vnd.kit-test.broken", B_LAUNCH_FAILED_EXECUTABLE},
		{"", B_BAD_VALUE},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.signature);
		BMessage message('test');
		EXPECT_EQ(be_roster->Launch(c.signature, &message), c.expected);
		// A failed launch must not leave the signature registered as running.
		EXPECT_FALSE(be_roster->IsRunning(c.signature));
	}
	status_t status = B_OK;
	BMessenger nobody("application/x-vnd.kit-test.unknown", -1, &status);
	EXPECT_EQ(status, B_ERROR);
	EXPECT_FALSE(nobody.IsValid());
}

} // namespace
