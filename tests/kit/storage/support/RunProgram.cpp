#include "RunProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunningExecutable.h"

ProgramResult
RunProgram(const std::vector<std::string>& arguments, int timeoutMs)
{
	ProgramResult result;
	int pipeFds[2];
	if (arguments.empty() || pipe(pipeFds) != 0)
		return result;
	pid_t child = fork();
	if (child == 0) {
		dup2(pipeFds[1], STDOUT_FILENO);
		dup2(pipeFds[1], STDERR_FILENO);
		close(pipeFds[0]);
		close(pipeFds[1]);
		std::vector<char*> argv;
		for (const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		execv(argv[0], argv.data());
		_exit(127);
	}
	// The parent must drop its own write end, or read would never report end of file after the
	// child is gone.
	close(pipeFds[1]);
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	bool timedOut = false;
	for (;;) {
		// Computed anew on each pass, so output that keeps trickling in cannot push the deadline
		// back.
		int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count());
		if (left <= 0) {
			timedOut = true;
			break;
		}
		struct pollfd waiting = {pipeFds[0], POLLIN, 0};
		if (poll(&waiting, 1, left) <= 0)
			continue;
		char buffer[4096];
		ssize_t got = read(pipeFds[0], buffer, sizeof(buffer));
		if (got <= 0)
			break;
		result.output.append(buffer, got);
	}
	close(pipeFds[0]);
	if (timedOut)
		kill(child, SIGKILL);
	int status = 0;
	waitpid(child, &status, 0);
	result.finished = !timedOut && WIFEXITED(status);
	// A child ended by a signal has no exit code and gives -1; a failed execv shows up as 127.
	result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return result;
}

// Every program of the build lands beside the test programs, so without the variable the test's
// own folder is the place.
std::string
BuildProgram(const std::string& name)
{
	const char* build = getenv("KIT_BUILD_DIR");
	if (build != nullptr)
		return std::string(build) + "/bin/" + name;
	return RunningExecutable::Folder() + "/" + name;
}
