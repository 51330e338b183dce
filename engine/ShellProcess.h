// Start on one thread; Wait on one thread at a time; End from any thread, also while Wait runs.
#ifndef TAMBLET_SHELL_PROCESS_H
#define TAMBLET_SHELL_PROCESS_H

#include <sys/types.h>

#include <atomic>
#include <mutex>

#include <SupportDefs.h>

// A command line run by the system shell, which leads a process group of its own, so that the
// command and everything it starts in the foreground can be ended together when its window
// closes. Jobs the shell leaves in the background once it has ended are not ended with it.
class ShellProcess {
public:
	// How long an ended command may take to go before its group is killed.
	static constexpr bigtime_t kEndGrace = 500000;

	ShellProcess();
	ShellProcess(const ShellProcess&) = delete;
	ShellProcess& operator=(const ShellProcess&) = delete;

	// Runs "/bin/sh -c line" in the directory, with the quit signals the program blocks back at
	// their defaults. With output at 0 or more, the shell's standard output goes there.
	// B_OK when the shell runs, B_ENTRY_NOT_FOUND when the directory cannot be entered (nothing
	// runs then), B_ERROR when no process could be made.
	status_t Start(const char* line, const char* directory, int output = -1);
	// The shell's wait status once it has ended; -1 when it never started. Once it was reaped,
	// the same status again.
	int Wait();
	// While the shell runs: SIGTERM (and SIGCONT, for a stopped one) to its group, then SIGKILL
	// to whatever of the group is left after the grace. Returns once the group is gone or
	// killed; does nothing once the shell has ended.
	void End(bigtime_t grace = kEndGrace);
	// End was called while the shell ran: its status is no news to anyone.
	bool WasEnded() const { return fEnded.load(); }
	pid_t Group() const { return fGroup; }

private:
	bool ShellRuns();

	pid_t fGroup;
	std::mutex fReapLock;
	bool fReaped;
	int fStatus;
	std::atomic<bool> fEnded;
};

#endif
