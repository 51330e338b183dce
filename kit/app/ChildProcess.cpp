/*
 * Spawns a program with posix_spawn and leaves waiting for its exit to a detached thread, so Start
 * returns as soon as the spawn has succeeded or failed.
 */
#include "ChildProcess.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

int ChildProcess::Start(const char* path, char* const argv[], char* const envp[],
	bool newSession, pid_t* child)
{
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	// The child would inherit this thread's blocked signals; an empty mask unblocks them all.
	sigset_t none;
	sigemptyset(&none);
	sigset_t quitSignals;
	sigemptyset(&quitSignals);
	sigaddset(&quitSignals, SIGINT);
	sigaddset(&quitSignals, SIGTERM);
	posix_spawnattr_setsigmask(&attributes, &none);
	posix_spawnattr_setsigdefault(&attributes, &quitSignals);
	short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
	if (newSession)
		flags |= POSIX_SPAWN_SETSID;
	posix_spawnattr_setflags(&attributes, flags);
	pid_t started = -1;
	const int error = posix_spawn(&started, path, NULL, &attributes, argv,
		envp != nullptr ? envp : environ);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		return error;
	// The id is captured by value, since Start's frame is gone long before most children exit.
	std::thread([started] { waitpid(started, NULL, 0); }).detach();
	if (child != nullptr)
		*child = started;
	return 0;
}
