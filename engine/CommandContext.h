// A value: make and read it on any thread.
#ifndef TAMBLET_COMMAND_CONTEXT_H
#define TAMBLET_COMMAND_CONTEXT_H

#include <String.h>

// What the recognisers read of the window a command was typed in: where relative paths start and
// shell commands run, what a bare "cd" goes back to, and how a shell command is run.
struct CommandContext {
	BString workDir;
	BString homeDir;
	// Shell commands show their output (with standard error) in an output window.
	bool showStdout = true;
	// Shell commands always run in the background.
	bool addAmper = false;
	// The output window's title is the command rather than "stdout".
	bool stdoutTitle = true;
};

#endif
