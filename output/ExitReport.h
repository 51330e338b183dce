// A value: make and read it on any thread.
#ifndef TAMBLET_EXIT_REPORT_H
#define TAMBLET_EXIT_REPORT_H

#include <String.h>

// How a shell command's wait status (from system or pclose) is told to the user. The tests run in
// a fixed order and the first that matches decides, so -1, which also looks like a signal, is
// caught before the signal test.
class ExitReport {
public:
	explicit ExitReport(int waitStatus);

	// False when the status matches no row: nothing is reported and the status line keeps its text.
	bool IsShown() const { return fShown; }
	const BString& Text() const { return fText; }
	bool IsError() const { return fError; }
	// The shell could not start the program, or no process was made: an output window closes at
	// once, whatever the shell printed into it.
	bool EndsOutput() const { return fEndsOutput; }

private:
	void Set(const BString& text, bool error, bool endsOutput = false);

	bool fShown;
	BString fText;
	bool fError;
	bool fEndsOutput;
};

#endif
