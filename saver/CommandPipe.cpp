/*
 * Spawns a shell with its standard output on a pipe and hands that output over piece by piece. The
 * constructor leaves a stdio stream for reading and the child's id for waiting; closing uses up
 * both, so a second Close only returns -1.
 */
#include "CommandPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The child gets the signals a program normally has: applications block the quit signals in
// every thread, and a command that could not be ended by them could not be ended by the host.
void
ResetSignals(posix_spawnattr_t* attributes)
{
	sigset_t none;
	sigemptyset(&none);
	posix_spawnattr_setsigmask(attributes, &none);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGINT);
	sigaddset(&defaults, SIGTERM);
	sigaddset(&defaults, SIGPIPE);
	posix_spawnattr_setsigdefault(attributes, &defaults);
}

} // namespace


CommandPipe::CommandPipe(const char* commandLine)
	:
	fOutput(NULL),
	fChild(-1)
{
	int ends[2];
	if (pipe2(ends, O_CLOEXEC) != 0)
		return;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The copy on standard output loses close-on-exec, while the original ends close when the
	// shell starts.
	posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	ResetSignals(&attributes);
	posix_spawnattr_setpgroup(&attributes, 0);
	// The mask, defaults and group set above count only with these flags; group 0 means the
	// child's own pid.
	posix_spawnattr_setflags(&attributes,
		POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
	char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
		const_cast<char*>(commandLine), NULL};
	pid_t child = -1;
	const int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
	posix_spawnattr_destroy(&attributes);
	posix_spawn_file_actions_destroy(&actions);
	// While the parent held a write end, reading could not reach the end of the output.
	close(ends[1]);
	if (error != 0) {
		close(ends[0]);
		return;
	}
	fChild = child;
	fOutput = fdopen(ends[0], "r");
	// The child runs even without a stream; fChild keeps it for Close to wait on.
	if (fOutput == NULL)
		close(ends[0]);
}


CommandPipe::~CommandPipe()
{
	Close();
}


bool
CommandPipe::IsOpen() const
{
	return fOutput != NULL;
}


bool
CommandPipe::ReadChunk(char* buffer, int size)
{
	return fOutput != NULL && fgets(buffer, size, fOutput) != NULL;
}


int
CommandPipe::Close()
{
	// Closed before the wait, so a command still printing gets SIGPIPE instead of blocking on a
	// full pipe.
	if (fOutput != NULL) {
		fclose(fOutput);
		fOutput = NULL;
	}
	if (fChild < 0)
		return -1;
	int status = -1;
	while (waitpid(fChild, &status, 0) < 0 && errno == EINTR) {
	}
	fChild = -1;
	return status;
}
