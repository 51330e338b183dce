// A value: make and read it on any thread.
#ifndef TAMBLET_SHELL_COMMAND_H
#define TAMBLET_SHELL_COMMAND_H

#include <String.h>

// The command line the system shell runs for a typed command: a change to the work directory in
// front (the command runs only when it succeeds), standard error merged when the output is
// shown, and the background request at the end.
// The work directory is quoted so that the shell takes every byte of it literally; the command
// itself the shell reads as the user typed it.
class ShellCommand {
public:
	ShellCommand(const BString& command, const BString& workDir, bool showStdout,
		bool addAmper);

	const BString& Line() const { return fLine; }
	bool IsBackground() const { return fBackground; }
	// The output window's title when it shows the command: what was typed, without the merging
	// of standard error and with one " &" when it runs in the background.
	const BString& Title() const { return fTitle; }

	// The text in single quotes, each single quote in it closed, escaped and reopened.
	static BString Quoted(const BString& text);
	// The text in double quotes, with the four characters the shell still reads there (double
	// quote, dollar sign, backquote and backslash) escaped by a backslash.
	static BString DoubleQuoted(const BString& text);
	// The text with its double quotes taken away and what DoubleQuoted escaped inside them
	// restored; other text stays as it is.
	static BString Unquoted(const BString& text);

private:
	BString fLine;
	BString fTitle;
	bool fBackground;
};

#endif
