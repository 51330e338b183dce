// Read the file system only: call them on any thread.
#ifndef TAMBLET_RECOGNISERS_H
#define TAMBLET_RECOGNISERS_H

#include <String.h>

#include "CommandContext.h"
#include "Outcome.h"

// The recognisers of a typed command. Each takes the window's context and the command after "~"
// expansion, and tells whether the command is of its kind (handled) and what the window is to do
// about it: the status to show, the work directory to take, the program to launch or the line to
// run. Nothing is launched, run or changed here.
class Recognisers {
public:
	// "cd" alone goes home; "cd PATH" moves to the path; "cd PATH; ..." moves and passes the
	// whole command on, so that it runs in the shell.
	static Outcome SearchCD(const CommandContext& context, const BString& command);
	// A command beginning with one of the URL forms is handed to its scheme's application.
	static Outcome SearchURLs(const CommandContext& context, const BString& command);
	// An existing folder, or "dir://" and a folder, becomes the work directory and opens in
	// Tracker; every "dir://" command is handled.
	static Outcome SearchTrackerFolder(const CommandContext& context, const BString& command);
	// An existing regular file that nobody may execute opens with its preferred application.
	static Outcome SearchFile(const CommandContext& context, const BString& command);
	// Handles every command: its shell line, or, when the work directory can no longer be
	// entered, its cancellation.
	static Outcome ExecuteShellCommand(const CommandContext& context, const BString& command);

	// A shell command cancelled because its work directory is gone: told in red, and the window
	// goes home when it can.
	static Outcome WorkDirGone(const CommandContext& context);
};

#endif
