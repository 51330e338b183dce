// Runs on its window's thread, which owns it; the "LaunchShellCommand" thread it starts for each
// command touches only its own job.
#ifndef TAMBLET_SHELL_RUNNER_H
#define TAMBLET_SHELL_RUNNER_H

#include <memory>
#include <optional>

#include <Messenger.h>
#include <OS.h>

#include "CommandContext.h"
#include "Outcome.h"

class BMessage;
class ShellProcess;

// Runs a window's shell commands silently, one at a time. A command that ends within a moment is
// reported at once; one that runs longer is kept until it tells its end to the window by
// kMsgShellEnded, and ended with its process group when the runner goes.
class ShellRunner {
public:
	// From the "LaunchShellCommand" thread: the silent command has ended; "status" (int32)
	// holds its wait status, "serial" (int32) which command it was.
	static constexpr uint32 kMsgShellEnded = 'shdn';

	explicit ShellRunner(const BMessenger& window);
	~ShellRunner();
	ShellRunner(const ShellRunner&) = delete;
	ShellRunner& operator=(const ShellRunner&) = delete;

	// Starts the run's line in the context's work directory. The outcome holds the exit report
	// of a command that ended within a moment, the note for a background one, the cancellation
	// when the directory cannot be entered, and nothing for one that still runs.
	Outcome Run(const ShellRun& run, const CommandContext& context);
	// The report for kMsgShellEnded; nothing when the message is about another command than the
	// running one, or about one that End ended.
	std::optional<Outcome> CommandEnded(const BMessage& message);
	// A command outlived the moment and has not reported yet.
	bool IsRunning() const { return fCommand != nullptr; }
	// Ends the running command's process group, if there is one.
	void End();

	// Entry of the "LaunchShellCommand" thread: waits for the shell its job names (which it
	// frees), tells the window by kMsgShellEnded and exits with the wait status.
	static status_t ShellThread(void* job);

private:
	thread_id StartShellThread(const std::shared_ptr<ShellProcess>& process);

	BMessenger fWindow;
	std::shared_ptr<ShellProcess> fCommand;
	uint32 fCommandSerial;
};

#endif
