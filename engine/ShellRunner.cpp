#include "ShellWindow.h"

#include <unistd.h>

#include <memory>

#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "Colors.h"
#include "ExitReport.h"
#include "ShellCommand.h"
#include "ShellProcess.h"
#include "StatusView.h"
#include "TextWindow.h"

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

const char* const kInvalidWorkDir
	= "Current workdir is invalid: cancelling command and resetting to homedir.";

}


status_t
ShellWindow::ExecuteShellCommand(BString command)
{
	ShellCommand shell(command, fWorkDir, fShowStdout, fAddAmper);
	if (WorkDirCheckSet(fWorkDir, false) != B_OK || !WorkDirEnterable()) {
		CancelForWorkDir();
		return B_ERROR;
	}

	if (fShowStdout) {
		BString title = fStdoutTitle ? shell.Title() : BString("stdout");
		fOutputWindow = new TextWin(BRect(10, 10, 10, 10), title.String(), this);
		BMessage run(kMsgShellProcess);
		run.AddString("command", shell.Line());
		run.AddString("workdir", fWorkDir);
		fOutputWindow->PostMessage(&run);
		return B_OK;
	}

	auto process = std::make_shared<ShellProcess>();
	const status_t started = process->Start(shell.Line().String(), fWorkDir.String());
	if (started == B_ENTRY_NOT_FOUND) {
		CancelForWorkDir();
		return B_ERROR;
	}
	thread_id thread = started == B_OK ? StartShellThread(process) : B_ERROR;
	if (shell.IsBackground()) {
		DisplayStatus("Executed shell command.", yelCol, false);
		return B_OK;
	}
	if (thread < 0) {
		ReportShellStatus(-1);
		return B_OK;
	}
	status_t status = -1;
	if (wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, kShowRunningAfter, &status) == B_OK)
		ReportShellStatus(status);
	else
		fCommand = process;
	return B_OK;
}


bool
ShellWindow::WorkDirEnterable() const
{
	return access(fWorkDir.String(), X_OK) == 0;
}


void
ShellWindow::CancelForWorkDir()
{
	DisplayStatus(kInvalidWorkDir, redCol, false);
	WorkDirCheckSet(fHomeDir, true);
}


thread_id
ShellWindow::StartShellThread(const std::shared_ptr<ShellProcess>& process)
{
	ShellJob* job = new ShellJob{process, BMessenger(this), ++fCommandSerial};
	thread_id thread = spawn_thread(ShellThread, "LaunchShellCommand", B_NORMAL_PRIORITY, job);
	if (thread < 0) {
		delete job;
		return thread;
	}
	resume_thread(thread);
	return thread;
}


status_t
ShellWindow::ShellThread(void* data)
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
void
ShellWindow::ShellCommandEnded(BMessage* message)
{
	int32 serial = -1;
	int32 status = -1;
	if (fCommand == nullptr || message->FindInt32("serial", &serial) != B_OK
		|| uint32(serial) != fCommandSerial || message->FindInt32("status", &status) != B_OK)
		return;
	const bool ended = fCommand->WasEnded();
	fCommand.reset();
	if (ended)
		return;
	ReportShellStatus(status);
	FinishExecute();
}


void
ShellWindow::ReportShellStatus(int waitStatus)
{
	ExitReport report(waitStatus);
	if (!report.IsShown())
		return;
	fStatusView->NewText(report.Text().String());
	fStatusView->NewCol(report.IsError() ? redCol : greenCol);
}


void
ShellWindow::EndShellCommand()
{
	if (fCommand != nullptr)
		fCommand->End();
}
