#include "AppTestSupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <OS.h>

#include "RunningExecutable.h"

extern char** environ;

namespace {

const char* const kVariables[] = {"HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "KIT_TEST_LOG",
	"TMPDIR", "DISPLAY", "KIT_BACKEND"};

} // namespace

ScratchEnvironment::ScratchEnvironment()
{
	// mkdtemp replaces the six X characters in place, so it needs this writable string and not a
	// literal.
	std::string pattern = (std::filesystem::temp_directory_path() / "kit-app-test-XXXXXX").string();
	fRoot = mkdtemp(pattern.data());
	fRuntime = fRoot + "/runtime";
	mkdir(fRuntime.c_str(), 0700);
	mkdir((fRoot + "/home").c_str(), 0700);
	mkdir((fRoot + "/data").c_str(), 0700);
	for (const char* name : kVariables) {
		const char* value = getenv(name);
		// The "\x01" marks a variable that was not set, which the destructor must unset again; an
		// empty string could not be told from a variable set to nothing.
		fSaved.emplace_back(name, value != NULL ? value : std::string("\x01"));
	}
	setenv("HOME", (fRoot + "/home").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
	setenv("XDG_DATA_HOME", (fRoot + "/data").c_str(), 1);
	setenv("KIT_TEST_LOG", LogPath().c_str(), 1);
}

ScratchEnvironment::~ScratchEnvironment()
{
	for (const auto& [name, value] : fSaved) {
		if (value == "\x01")
			unsetenv(name.c_str());
		else
			setenv(name.c_str(), value.c_str(), 1);
	}
	// With an error code, remove_all reports failure without throwing, which matters inside a
	// destructor.
	std::error_code ignored;
	std::filesystem::remove_all(fRoot, ignored);
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of
// zero. It may run many times, about every two milliseconds, and a condition that blocks is not
// interrupted.
bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + timeout;
	for (;;) {
		if (condition())
			return true;
		if (system_time() >= deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
}

Watchdog::Watchdog(bigtime_t timeout, std::function<void()> alarm)
	:
	fThread([this, timeout, alarm = std::move(alarm)] {
		std::unique_lock<std::mutex> guard(fMutex);
		if (!fDisarmed.wait_for(guard, std::chrono::microseconds(timeout),
			[this] { return fDone; })) {
			fFired.store(true);
			alarm();
		}
	})
{
}

Watchdog::~Watchdog()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// Set under the mutex so the change cannot fall between the thread's check of fDone and
		// its sleep, which would lose the notification and make join last the whole timeout.
		fDone = true;
	}
	fDisarmed.notify_all();
	fThread.join();
}

std::string TestProgram(const char* name)
{
	const char* build = getenv("KIT_BUILD_DIR");
	if (build != NULL)
		return std::string(build) + "/tests/app/" + name;
	// Test programs live in the build tree's bin folder, beside tests/.
	return RunningExecutable::Folder() + "/../tests/app/" + name;
}

namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
	const posix_spawn_file_actions_t* actions)
{
	std::vector<std::string> strings = {program};
	strings.insert(strings.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	// These pointers lead into strings, which must not grow or go away before posix_spawn returns.
	for (std::string& each : strings)
		argv.push_back(each.data());
	argv.push_back(NULL);
	// The child must not inherit a blocked SIGTERM from an application made in this process.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t none;
	sigemptyset(&none);
	posix_spawnattr_setsigmask(&attributes, &none);
	// The empty mask takes effect only with this flag.
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
	pid_t child = -1;
	// posix_spawn returns the error number itself instead of setting errno.
	const int error = posix_spawn(&child, program.c_str(), actions, &attributes, argv.data(),
		environ);
	posix_spawnattr_destroy(&attributes);
	return error == 0 ? child : -1;
}

} // namespace

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
	return Spawn(program, arguments, NULL);
}

int WaitForExit(pid_t child, bigtime_t timeout)
{
	int status = 0;
	// With WNOHANG, waitpid gives 0 while the child still runs, so the loop goes on until the
	// child is reaped.
	const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
		timeout);
	if (!ended) {
		kill(child, SIGKILL);
		// Reaps the killed child so that no zombie is left behind.
		waitpid(child, &status, 0);
		return -1;
	}
	// An exit with 3 gives 3; an end by SIGTERM, signal 15, gives 143.
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
	std::string* output, bigtime_t timeout)
{
	// A file, unlike a pipe, cannot fill up and block the child while nobody reads, and a
	// grandchild that keeps it open does not delay the reading below.
	char pattern[] = "/tmp/kit-app-test-output-XXXXXX";
	const int file = mkstemp(pattern);
	if (file < 0)
		return -1;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, file, STDOUT_FILENO);
	const pid_t child = Spawn(program, arguments, &actions);
	posix_spawn_file_actions_destroy(&actions);
	close(file);
	const int status = child > 0 ? WaitForExit(child, timeout) : -1;
	std::ifstream written(pattern);
	output->assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
	unlink(pattern);
	return status;
}

std::vector<std::string> ReadLines(const std::string& path)
{
	std::ifstream file(path);
	std::vector<std::string> lines;
	for (std::string line; std::getline(file, line);)
		lines.push_back(line);
	return lines;
}

bool WaitForLine(const std::string& path, const std::string& text, bigtime_t timeout)
{
	// The file is read afresh on each poll, so it may still be missing when the wait begins.
	return WaitUntil([&] {
		for (const std::string& line : ReadLines(path)) {
			if (line.find(text) != std::string::npos)
				return true;
		}
		return false;
	}, timeout);
}
