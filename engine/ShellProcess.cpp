#include "ShellProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <OS.h>

extern char** environ;

namespace {

const char* const kShell = "/bin/sh";
const bigtime_t kGroupPollInterval = 10000;

// The quit signals go to the program's own sigwait thread, so they are blocked in every thread;
// a shell started from one of them gets them back at their defaults, with nothing blocked.
void
SetSignals(posix_spawnattr_t* attributes)
{
	sigset_t none;
	sigemptyset(&none);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGINT);
	sigaddset(&defaults, SIGTERM);
	sigaddset(&defaults, SIGPIPE);
	posix_spawnattr_setsigmask(attributes, &none);
	posix_spawnattr_setsigdefault(attributes, &defaults);
	posix_spawnattr_setpgroup(attributes, 0);
	posix_spawnattr_setflags(attributes,
		POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}


// Whether the process of the /proc entry is in the group and not a zombie: a member whose parent
// was killed with it waits for a reaper that may never come (in a container, say), but is gone.
bool
LiveMember(const char* pid, pid_t group)
{
	char path[64];
	std::snprintf(path, sizeof(path), "/proc/%s/stat", pid);
	FILE* file = std::fopen(path, "r");
	if (file == NULL)
		return false;
	char line[512];
	const bool read = std::fgets(line, sizeof(line), file) != NULL;
	std::fclose(file);
	// The name in parentheses may hold anything; the fields after its last ")" are plain.
	const char* nameEnd = read ? std::strrchr(line, ')') : NULL;
	char state = 0;
	int parent = 0;
	int memberGroup = 0;
	if (nameEnd == NULL
		|| std::sscanf(nameEnd + 1, " %c %d %d", &state, &parent, &memberGroup) != 3)
		return false;
	return memberGroup == group && state != 'Z' && state != 'X';
}


bool
GroupAlive(pid_t group)
{
	if (kill(-group, 0) != 0 && errno == ESRCH)
		return false;
	DIR* processes = opendir("/proc");
	if (processes == NULL)
		return true;
	bool alive = false;
	while (dirent* entry = readdir(processes)) {
		const bool process = std::isdigit(static_cast<unsigned char>(entry->d_name[0]));
		if (process && LiveMember(entry->d_name, group)) {
			alive = true;
			break;
		}
	}
	closedir(processes);
	return alive;
}

}


ShellProcess::ShellProcess()
	:
	fGroup(-1),
	fReaped(false),
	fStatus(-1),
	fEnded(false)
{
}


status_t
ShellProcess::Start(const char* line, const char* directory, int output)
{
	// Entering the directory in the parent first tells a refused one apart from a failed start.
	if (access(directory, X_OK) != 0)
		return B_ENTRY_NOT_FOUND;
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	SetSignals(&attributes);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addchdir_np(&actions, directory);
	if (output >= 0)
		posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
		const_cast<char*>(line), NULL};
	pid_t shell = -1;
	const int error = posix_spawn(&shell, kShell, &actions, &attributes, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		return error == ENOENT || error == EACCES ? B_ENTRY_NOT_FOUND : B_ERROR;
	fGroup = shell;
	return B_OK;
}


int
ShellProcess::Wait()
{
	if (fGroup < 0)
		return -1;
	{
		std::lock_guard<std::mutex> guard(fReapLock);
		if (fReaped)
			return fStatus;
	}
	// Waiting without reaping keeps the shell's id taken until End can no longer signal it.
	siginfo_t info;
	while (waitid(P_PID, fGroup, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR)
		;
	std::lock_guard<std::mutex> guard(fReapLock);
	while (waitpid(fGroup, &fStatus, 0) < 0 && errno == EINTR)
		;
	fReaped = true;
	return fStatus;
}


bool
ShellProcess::ShellRuns()
{
	if (fGroup < 0 || fReaped)
		return false;
	siginfo_t info = {};
	if (waitid(P_PID, fGroup, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
		return false;
	return info.si_pid == 0;
}


void
ShellProcess::End(bigtime_t grace)
{
	{
		std::lock_guard<std::mutex> guard(fReapLock);
		if (!ShellRuns())
			return;
		fEnded = true;
		kill(-fGroup, SIGTERM);
		kill(-fGroup, SIGCONT);
	}
	const bigtime_t deadline = system_time() + grace;
	while (GroupAlive(fGroup) && system_time() < deadline)
		snooze(kGroupPollInterval);
	if (GroupAlive(fGroup))
		kill(-fGroup, SIGKILL);
}
