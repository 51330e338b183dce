// BApplication in the test's own process: its loop on the main thread, start-up messages, quit
// requests, its windows, pulses and its roster socket.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <Roster.h>

#include "RosterSocket.h"
#include "RunningExecutable.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

const bigtime_t kPatience = 5000000;
const char* const kSignature = "application/x-vnd.kit-test.in-process";

// Quits on the first B_QUIT_REQUESTED unless told to refuse some; records what it saw.
class TestApp : public BApplication {
public:
	explicit TestApp(int refusals = 0)
		:
		BApplication(kSignature),
		fRefusals(refusals)
	{
	}

	void ReadyToRun() override
	{
		// Sampled inside the hook, because the answer changes once start-up is over and the test
		// can only look after Run has returned.
		launchingDuringReady = IsLaunching();
		readyThread = find_thread(NULL);
		Note("ready");
		if (onReady)
			onReady();
	}

	void MessageReceived(BMessage* message) override
	{
		Note("message " + std::string(message->GetString("text", "")));
		if (onMessage)
			onMessage(message);
	}

	void Pulse() override
	{
		// The third pulse asks for the quit, so the loop ends without the watchdog. The counter
		// needs no lock, as the test reads it after Run has returned.
		if (++pulses == 3)
			PostMessage(B_QUIT_REQUESTED);
	}

	bool QuitRequested() override
	{
		Note("quit-requested");
		// Counts down at each request. With 1 the first request is refused and the second goes to
		// the base class; with 0 the first one already does.
		if (fRefusals-- > 0)
			return false;
		return BApplication::QuitRequested();
	}

	void Note(const std::string& event)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fEvents.push_back(event);
	}

	std::vector<std::string> Events()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// Gives out a copy, so the caller can go through it without holding the mutex.
		return fEvents;
	}

	std::function<void()> onReady;
	std::function<void(BMessage*)> onMessage;
	bool launchingDuringReady = false;
	thread_id readyThread = -1;
	int pulses = 0;

private:
	std::mutex fMutex;
	std::vector<std::string> fEvents;
	int fRefusals;
};

class ApplicationTest : public testing::Test {
protected:
	// Runs the application's loop; a watchdog ends it when the test forgot to.
	thread_id RunWithWatchdog(TestApp& app)
	{
		// Run blocks this thread until the application quits, so the watchdog has to be armed
		// before it. It is destroyed on return, while the caller's app still exists.
		Watchdog watchdog(kPatience, [&app] { app.Quit(); });
		const thread_id thread = app.Run();
		EXPECT_FALSE(watchdog.Fired()) << "the application had to be stopped";
		return thread;
	}

	// A member of the fixture, so it exists before the test body builds its application and
	// outlives it.
	ScratchEnvironment fEnvironment;
};

TEST_F(ApplicationTest, RunsOnTheCallingThreadAndStartsWithReadyToRun)
{
	TestApp app;
	ASSERT_EQ(app.InitCheck(), B_OK);
	EXPECT_EQ(be_app, &app);
	EXPECT_TRUE(app.IsLaunching());
	// Posted before the loop runs. It carries no text, so it is recorded as "message " with
	// nothing after the blank.
	app.PostMessage('frst');
	app.onReady = [&] { app.PostMessage(B_QUIT_REQUESTED); };

	const thread_id thread = RunWithWatchdog(app);
	EXPECT_EQ(thread, find_thread(NULL));
	EXPECT_EQ(app.readyThread, thread);
	EXPECT_TRUE(app.launchingDuringReady);
	EXPECT_FALSE(app.IsLaunching());
	// Ready to run comes before what was posted while the application was being built.
	const std::vector<std::string> expected = {"ready", "message ", "quit-requested"};
	EXPECT_EQ(app.Events(), expected);
}

TEST_F(ApplicationTest, QuitRequestEndsRunOnlyWhenAccepted)
{
	TestApp app(1);
	app.onReady = [&] {
		app.PostMessage(B_QUIT_REQUESTED);
		// Lies between the two requests to show that the loop goes on handling messages after a
		// refusal, and in the order of posting.
		app.PostMessage('midl');
		app.PostMessage(B_QUIT_REQUESTED);
	};
	RunWithWatchdog(app);
	const std::vector<std::string> expected = {"ready", "quit-requested", "message ",
		"quit-requested"};
	EXPECT_EQ(app.Events(), expected);
}

TEST_F(ApplicationTest, QuitFromAnotherThreadEndsRun)
{
	TestApp app;
	std::thread quitter;
	// The hook only starts the thread. It is joined after Run has returned, since joining it here
	// would hold up the very loop that Quit has to end.
	app.onReady = [&] { quitter = std::thread([&] { app.Quit(); }); };
	RunWithWatchdog(app);
	quitter.join();
	// Quit ends the loop without asking, so no quit-requested is recorded.
	EXPECT_EQ(app.Events(), std::vector<std::string>{"ready"});
}

// A stand-in for a window: a running looper that may refuse to quit.
class WindowLooper : public BLooper {
public:
	WindowLooper(bool agrees, std::atomic<int>* deleted)
		:
		BLooper("window"),
		fAgrees(agrees),
		fDeleted(deleted)
	{
		// Registers by address, as a window would, which is what CountWindows and WindowAt report.
		// The destructor takes the entry out again.
		be_app->_AddWindow(AsWindow(), this);
	}

	~WindowLooper() override
	{
		be_app->_RemoveWindow(AsWindow());
		// Counted after the removal, so a test that sees the new count knows that the application
		// no longer lists this window.
		fDeleted->fetch_add(1);
	}

	bool QuitRequested() override
	{
		asked.store(true);
		if (whenAsked)
			whenAsked();
		return fAgrees;
	}

	void MessageReceived(BMessage* message) override
	{
		// Quit on the looper's own thread deletes the looper, so nothing may use it after that
		// call.
		if (message->what == kQuitByItself)
			Quit();
		else
			BLooper::MessageReceived(message);
	}

	static const uint32 kQuitByItself = 'qslf';

	// The application keeps windows only by address; no window is ever reached through it here.
	BWindow* AsWindow() { return reinterpret_cast<BWindow*>(this); }

	std::atomic<bool> asked{false};
	// Runs on the thread that asks, with the window locked.
	std::function<void()> whenAsked;

private:
	bool fAgrees;
	std::atomic<int>* fDeleted;
};

TEST_F(ApplicationTest, DefaultQuitRequestedAsksEveryWindowInTurn)
{
	// The member deleted is how many windows are gone once QuitRequested has returned; asked has
	// an entry for each window, the deleted ones included.
	struct Case {
		const char* name;
		std::vector<bool> agree;
		bool quits;
		int deleted;
		std::vector<bool> asked;
	};
	// In the second case the first window agrees and is deleted, the second refuses and the third
	// is not asked. That leaves one deletion, and the flags compared are those from index 1 on:
	// true, false.
	const Case cases[] = {
		{"all agree", {true, true}, true, 2, {true, true}},
		{"the second refuses", {true, false, true}, false, 1, {true, true, false}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TestApp app;
		std::atomic<int> deleted{0};
		std::vector<WindowLooper*> windows;
		for (bool agrees : c.agree) {
			windows.push_back(new WindowLooper(agrees, &deleted));
			windows.back()->Run();
		}
		EXPECT_EQ(app.CountWindows(), static_cast<int32>(c.agree.size()));
		EXPECT_EQ(app.WindowAt(0), windows[0]->AsWindow());
		EXPECT_EQ(app.WindowAt(-1), nullptr);

		std::vector<bool> asked;
		app.onReady = [&] {
			// Called directly instead of by a posted message, so that its answer and the windows'
			// state can be checked before the application quits.
			const bool quits = app.QuitRequested();
			EXPECT_EQ(quits, c.quits);
			EXPECT_EQ(deleted.load(), c.deleted);
			// Windows are asked from the first on and deleted as they agree, so those below index
			// deleted are gone and their pointers must not be followed.
			for (size_t i = c.deleted; i < windows.size(); i++)
				asked.push_back(windows[i]->asked.load());
			// A refusal leaves windows running. They are quit here by hand, each locked first, so
			// that the application ends with none.
			for (size_t i = c.deleted; i < windows.size(); i++) {
				if (windows[i]->Lock())
					windows[i]->Quit();
			}
			app.Quit();
		};
		RunWithWatchdog(app);
		EXPECT_EQ(app.CountWindows(), 0);
		const std::vector<bool> expectedAsked(c.asked.begin() + c.deleted, c.asked.end());
		EXPECT_EQ(asked, expectedAsked);
	}
}

// The first window, while it is asked, has the second one quit by itself: the application then
// finds the second one gone instead of touching it.
TEST_F(ApplicationTest, QuitRequestedPassesOverAWindowThatQuitByItself)
{
	TestApp app;
	std::atomic<int> deleted{0};
	WindowLooper* first = new WindowLooper(true, &deleted);
	WindowLooper* second = new WindowLooper(true, &deleted);
	first->Run();
	second->Run();
	bool secondWentAway = false;
	first->whenAsked = [&] {
		second->PostMessage(WindowLooper::kQuitByItself);
		// Holds up the application's question to the first window until the second is really
		// deleted. Without the wait the application might still find the second one alive, and the
		// case would not be tested.
		secondWentAway = WaitUntil([&] { return deleted.load() == 1; }, kPatience);
	};

	bool quits = false;
	app.onReady = [&] {
		quits = app.QuitRequested();
		app.Quit();
	};
	RunWithWatchdog(app);
	EXPECT_TRUE(secondWentAway);
	EXPECT_TRUE(quits);
	EXPECT_EQ(deleted.load(), 2);
	EXPECT_EQ(app.CountWindows(), 0);
}

TEST_F(ApplicationTest, PulseArrivesAtThePulseRate)
{
	TestApp app;
	// The rate is in microseconds, so three pulses take about 15 milliseconds.
	app.SetPulseRate(5000);
	EXPECT_EQ(app.PulseRate(), 5000);
	RunWithWatchdog(app);
	EXPECT_EQ(app.pulses, 3);
}

TEST_F(ApplicationTest, RefusesABadSignature)
{
	// An empty string, a type outside application, and application with nothing after the slash.
	for (const char* signature : {"", "text/plain", "application/"}) {
		SCOPED_TRACE(signature);
		status_t error = B_OK;
		BApplication app(signature, &error);
		EXPECT_EQ(error, B_BAD_VALUE);
	}
}

TEST_F(ApplicationTest, AppInfoNamesThisProgram)
{
	TestApp app;
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, kSignature);
	EXPECT_EQ(info.team, getpid());
	// Without resources a program may be started any number of times.
	EXPECT_EQ(info.flags & B_LAUNCH_MASK, static_cast<uint32>(B_MULTIPLE_LAUNCH));
	const std::string self = RunningExecutable::Path();
	ASSERT_FALSE(self.empty());
	EXPECT_EQ(std::string(info.ref.Path()), self);
}

TEST_F(ApplicationTest, MessagesFromOtherProgramsReachTheApplication)
{
	TestApp app;
	EXPECT_TRUE(be_roster->IsRunning(kSignature));
	EXPECT_EQ(be_roster->TeamFor(kSignature), getpid());
	app.onReady = [&] {
		// The hook runs on the loop's thread, which has to be free to receive, so the sending is
		// done on a thread of its own. The quit request goes last and therefore arrives after the
		// text message.
		std::thread([] {
			BMessage message('sock');
			message.AddString("text", "over the socket");
			EXPECT_EQ(RosterSocket::Send(kSignature, message, kPatience), B_OK);
			status_t status = B_ERROR;
			BMessenger bySignature(kSignature, -1, &status);
			EXPECT_EQ(status, B_OK);
			// A messenger made from a signature goes through the socket even when the signature is
			// that of this very process, so it does not count as local.
			EXPECT_FALSE(bySignature.IsTargetLocal());
			EXPECT_EQ(bySignature.Team(), getpid());
			EXPECT_EQ(bySignature.SendMessage(B_QUIT_REQUESTED), B_OK);
		}).detach();
	};
	RunWithWatchdog(app);
	const std::vector<std::string> expected = {"ready", "message over the socket",
		"quit-requested"};
	EXPECT_EQ(app.Events(), expected);
}

TEST_F(ApplicationTest, AnOversizedFrameIsRefusedAndItsConnectionClosed)
{
	TestApp app;
	std::atomic<bool> closed{false};
	app.onReady = [&] {
		std::thread([&] {
			int fd = RosterSocket::Connect(kSignature, NULL);
			ASSERT_GE(fd, 0);
			// One more than the limit, sent as four bytes with the lowest first: a length of 0x102
			// would go out as 02 01 00 00. No body follows, so the length alone must cause the
			// refusal.
			const uint32 tooBig = RosterSocket::kMaxFrameSize + 1;
			unsigned char header[4];
			for (int i = 0; i < 4; i++)
				header[i] = (tooBig >> (8 * i)) & 0xff;
			ASSERT_EQ(write(fd, header, sizeof(header)), 4);
			char byte;
			timeval timeout = {5, 0};
			setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
			// A closed connection reads as 0 and a timeout as -1, so only a real close sets the
			// flag. The five second limit keeps the thread from waiting for ever on a connection
			// left open.
			closed.store(read(fd, &byte, 1) == 0);
			close(fd);
			BMessage after('aftr');
			after.AddString("text", "after");
			EXPECT_EQ(RosterSocket::Send(kSignature, after, kPatience), B_OK);
		}).detach();
	};
	// The quit hangs on the message sent after the close, so closed has its value by the time Run
	// returns, and the socket is shown to serve later connections.
	app.onMessage = [&](BMessage*) { app.PostMessage(B_QUIT_REQUESTED); };
	RunWithWatchdog(app);
	EXPECT_TRUE(closed.load());
	const std::vector<std::string> expected = {"ready", "message after", "quit-requested"};
	EXPECT_EQ(app.Events(), expected);
}

TEST_F(ApplicationTest, AStaleSocketIsReplaced)
{
	std::string path;
	int stale = RosterSocket::Listen(kSignature, &path);
	ASSERT_GE(stale, 0);
	// Closed without unlinking, as by a program that was killed.
	close(stale);
	EXPECT_FALSE(be_roster->IsRunning(kSignature));
	{
		// In a block of its own, so that the application is destroyed before the checks that its
		// signature and its socket are gone.
		TestApp app;
		EXPECT_TRUE(be_roster->IsRunning(kSignature));
	}
	EXPECT_FALSE(be_roster->IsRunning(kSignature));
	EXPECT_NE(access(path.c_str(), F_OK), 0) << "the socket is removed when the application ends";
}

} // namespace
