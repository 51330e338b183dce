// Used by one thread at a time.
#ifndef SAVER_COMMAND_PIPE_H
#define SAVER_COMMAND_PIPE_H

#include <cstdio>
#include <sys/types.h>

// What a command line prints, read as popen(line, "r") reads it: the line runs through /bin/sh
// with its standard output on the pipe. Unlike popen, the command leads a process group of its
// own, so whoever ends the saver can end all of it, a pipeline or a background job included.
class CommandPipe {
public:
	// Starts the command; IsOpen tells whether it runs.
	explicit CommandPipe(const char* commandLine);
	// Closes the pipe and waits for the command, as Close does.
	~CommandPipe();
	CommandPipe(const CommandPipe&) = delete;
	CommandPipe& operator=(const CommandPipe&) = delete;

	bool IsOpen() const;
	// As fgets: at most size - 1 bytes, up to and including a line break, then a null; false at
	// the end of the output.
	bool ReadChunk(char* buffer, int size);
	// Closes the pipe and waits until the command has ended, as pclose; its wait status, -1 when
	// it never ran.
	int Close();

private:
	FILE* fOutput;
	pid_t fChild;
};

#endif
