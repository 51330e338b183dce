#include "ShellWindow.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include <Message.h>
#include <OS.h>

#include "Colors.h"
#include "ExitReport.h"
#include "ShellCommand.h"
#include "StatusView.h"
#include "TextWindow.h"

namespace {

// The thread gets its own copy of the line and frees it; a negative id when none was started.
thread_id
StartShellThread(const BString& line)
{
	char* copy = strdup(line.String());
	thread_id thread = spawn_thread(ShellWindow::ShellThread, "LaunchShellCommand",
		B_NORMAL_PRIORITY, copy);
	if (thread < 0) {
		free(copy);
		return thread;
	}
	resume_thread(thread);
	return thread;
}


// A command still running after this long is shown running: "Working..." and the disabled
// input. A quick one shows only its report, without a frame in between.
const bigtime_t kShowRunningAfter = 50000;

int
WaitStatusOf(thread_id thread, const std::function<void()>& showRunning)
{
	status_t exitValue = -1;
	if (thread < 0)
		return -1;
	status_t waited = wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, kShowRunningAfter, &exitValue);
	if (waited == B_TIMED_OUT) {
		showRunning();
		waited = wait_for_thread(thread, &exitValue);
	}
	return waited == B_OK ? exitValue : -1;
}

}


status_t
ShellWindow::ExecuteShellCommand(BString command)
{
	ShellCommand shell(command, fWorkDir, fShowStdout, fAddAmper);
	if (WorkDirCheckSet(fWorkDir, false) != B_OK) {
		DisplayStatus("Current workdir is invalid: cancelling command and resetting to homedir.",
			redCol, false);
		WorkDirCheckSet(fHomeDir, true);
		return B_ERROR;
	}

	if (fShowStdout) {
		BString title = fStdoutTitle ? shell.Title() : BString("stdout");
		fOutputWindow = new TextWin(BRect(10, 10, 10, 10), title.String(), this);
		BMessage run(kMsgShellProcess);
		run.AddString("command", shell.Line());
		fOutputWindow->PostMessage(&run);
		return B_OK;
	}

	thread_id thread = StartShellThread(shell.Line());
	if (shell.IsBackground()) {
		DisplayStatus("Executed shell command.", yelCol, false);
		return B_OK;
	}
	ExitReport report(WaitStatusOf(thread, [this] { UpdateIfNeeded(); }));
	if (report.IsShown()) {
		fStatusView->NewText(report.Text().String());
		fStatusView->NewCol(report.IsError() ? redCol : greenCol);
	}
	return B_OK;
}


status_t
ShellWindow::ShellThread(void* command)
{
	int status = system(static_cast<const char*>(command));
	free(command);
	return status;
}
