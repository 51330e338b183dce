/*
 * Turns a wait status into a text and two flags. The constructor picks at most one case and Set()
 * records it; with no match the report stays hidden.
 */
#include "ExitReport.h"

#include <sys/wait.h>

namespace {

// The shell's own exit code when it found no program to run, or could not run it.
const int kShellExecFailed = 127;

}


ExitReport::ExitReport(int waitStatus)
	:
	fShown(false),
	fError(false),
	fEndsOutput(false)
{
	// Tested before the general exit case, which would otherwise report 127 as an ordinary
	// "returned 127".
	if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kShellExecFailed)
		Set("Error: program not found, exec failed.", true, true);
	else if (waitStatus == -1)
		Set("Error: got -1, couldn't create program process, fork failed.", true, true);
	else if (WIFEXITED(waitStatus)) {
		BString text("Shell command executed, returned ");
		text << WEXITSTATUS(waitStatus);
		Set(text, WEXITSTATUS(waitStatus) != 0);
	} else if (WIFSIGNALED(waitStatus))
		Set("Serious Error: program terminated because it received a signal that was not handled.",
			true);
	else if (WIFSTOPPED(waitStatus))
		Set("Serious Error: program was stopped.", true);
}


void
ExitReport::Set(const BString& text, bool error, bool endsOutput)
{
	fShown = true;
	fText = text;
	fError = error;
	fEndsOutput = endsOutput;
}
