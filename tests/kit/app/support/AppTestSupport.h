// Helpers of the application kit's tests: a private set of user folders, bounded waits, and
// programs started as separate processes. Used from the test's main thread.
#ifndef TESTS_KIT_APP_SUPPORT_APP_TEST_SUPPORT_H
#define TESTS_KIT_APP_SUPPORT_APP_TEST_SUPPORT_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include <SupportDefs.h>

// A fresh temporary HOME, XDG_RUNTIME_DIR and XDG_DATA_HOME for as long as it lives.
class ScratchEnvironment {
public:
	ScratchEnvironment();
	~ScratchEnvironment();

	const std::string& Root() const { return fRoot; }
	const std::string& RuntimeDir() const { return fRuntime; }
	std::string LogPath() const { return fRoot + "/events.log"; }

private:
	std::string fRoot;
	std::string fRuntime;
	std::vector<std::pair<std::string, std::string>> fSaved;
};

// Polls condition until it holds or timeout microseconds have passed.
bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout);

// Calls alarm once if it is not disarmed (destroyed) within timeout microseconds; keeps a test
// that blocks the main thread (BApplication::Run) from hanging.
class Watchdog {
public:
	Watchdog(bigtime_t timeout, std::function<void()> alarm);
	~Watchdog();
	bool Fired() const { return fFired.load(); }

private:
	std::mutex fMutex;
	std::condition_variable fDisarmed;
	bool fDone = false;
	std::atomic<bool> fFired{false};
	std::thread fThread;
};

// The path of a test program built into the build tree's tests/app folder (KIT_BUILD_DIR, else
// found from this test's own place in the build tree).
std::string TestProgram(const char* name);
// Starts program with arguments (no shell); -1 when it could not start.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// The exit status, or -1 when it did not end in time (it is then killed).
int WaitForExit(pid_t child, bigtime_t timeout);
// Runs program with arguments (no shell) until it ends; output gets what it wrote on standard
// output. The exit status as WaitForExit gives it.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
	std::string* output, bigtime_t timeout);

// The lines of a file; empty when it is missing.
std::vector<std::string> ReadLines(const std::string& path);
// Waits until a line of the file contains text.
bool WaitForLine(const std::string& path, const std::string& text, bigtime_t timeout);

#endif
