#include "ShellRunner.h"

#include <Message.h>

#include "Colors.h"
#include "ExitReport.h"
#include "Recognisers.h"
#include "ShellProcess.h"

namespace {

// What the "LaunchShellCommand" thread needs: the running shell to wait for, and where to tell
// that it has ended.
struct ShellJob {
	std::shared_ptr<ShellProcess> process;
	BMessenger window;
	uint32 serial;
};


// A command still running after this long is shown running: "Working..." and the disabled
// input. A quick one shows only its report, without a frame in between.
const bigtime_t kShowRunningAfter = 50000;

// The exit-status table's report of the wait status; none for a status it has no row for.
Outcome
Reported(int waitStatus)
{
	ExitReport report(waitStatus);
	if (!report.IsShown())
		return Outcome::Handled();
	return Outcome::Handled(StatusLine{report.Text(), report.IsError() ? redCol : greenCol});
}

}


ShellRunner::ShellRunner(const BMessenger& window)
	:
	fWindow(window),
	fCommandSerial(0)
{
}


ShellRunner::~ShellRunner()
{
	End();
}


Outcome
ShellRunner::Run(const ShellRun& run, const CommandContext& context)
{
	auto process = std::make_shared<ShellProcess>();
	const status_t started = process->Start(run.line.String(), context.workDir.String());
	if (started == B_ENTRY_NOT_FOUND)
		return Recognisers::WorkDirGone(context);
	const thread_id thread = started == B_OK ? StartShellThread(process) : B_ERROR;
	if (run.background)
		return Outcome::Handled(StatusLine{"Executed shell command.", yelCol});
	if (thread < 0)
		return Reported(-1);
	status_t status = -1;
	if (wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, kShowRunningAfter, &status) == B_OK)
		return Reported(status);
	fCommand = process;
	return Outcome::Handled();
}


thread_id
ShellRunner::StartShellThread(const std::shared_ptr<ShellProcess>& process)
{
	ShellJob* job = new ShellJob{process, fWindow, ++fCommandSerial};
	thread_id thread = spawn_thread(ShellThread, "LaunchShellCommand", B_NORMAL_PRIORITY, job);
	if (thread < 0) {
		delete job;
		return thread;
	}
	resume_thread(thread);
	return thread;
}


status_t
ShellRunner::ShellThread(void* data)
{
	std::unique_ptr<ShellJob> job(static_cast<ShellJob*>(data));
	const int status = job->process->Wait();
	BMessage ended(kMsgShellEnded);
	ended.AddInt32("status", status);
	ended.AddInt32("serial", int32(job->serial));
	job->window.SendMessage(&ended);
	return status;
}


// A command that outlived the short wait tells its end by message; an ended one, or one that
// was reported already, is past news.
std::optional<Outcome>
ShellRunner::CommandEnded(const BMessage& message)
{
	int32 serial = -1;
	int32 status = -1;
	if (fCommand == nullptr || message.FindInt32("serial", &serial) != B_OK
		|| uint32(serial) != fCommandSerial || message.FindInt32("status", &status) != B_OK)
		return std::nullopt;
	const bool ended = fCommand->WasEnded();
	fCommand.reset();
	if (ended)
		return std::nullopt;
	return Reported(status);
}


void
ShellRunner::End()
{
	if (fCommand != nullptr)
		fCommand->End();
}
