// Runs a program to its end and prints the wall time from its start to its exit and its peak
// resident size, the same way for every program compared.
//
//   bench_exit_timer [--timeout MS] -- PROGRAM [ARG...]
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// The start must come from the monotonic clock too. A negative nanosecond part is fine: from 1.9 s
// to 2.1 s gives 1000 - 800 = 200.
double
MillisecondsSince(const timespec& start)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (now.tv_sec - start.tv_sec) * 1e3 + (now.tv_nsec - start.tv_nsec) / 1e6;
}

// True means the child has been reaped and status and usage are filled in; after false the caller
// still has to reap it.
bool
WaitWithin(pid_t child, double timeoutMs, const timespec& start, int& status, rusage& usage)
{
	while (MillisecondsSince(start) < timeoutMs) {
		if (wait4(child, &status, WNOHANG, &usage) == child)
			return true;
		usleep(1000);
	}
	return false;
}

}


int
main(int argc, char** argv)
{
	int at = 1;
	double timeoutMs = 120000;
	if (at + 1 < argc && std::strcmp(argv[at], "--timeout") == 0) {
		timeoutMs = std::atof(argv[at + 1]);
		at += 2;
	}
	if (at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 >= argc) {
		std::fprintf(stderr, "usage: %s [--timeout MS] -- PROGRAM [ARG...]\n", argv[0]);
		return 2;
	}
	// Skips the "--" and ends the list with the null pointer that posix_spawnp needs.
	std::vector<char*> command(argv + at + 1, argv + argc);
	command.push_back(nullptr);
	timespec start;
	clock_gettime(CLOCK_MONOTONIC, &start);
	pid_t child = -1;
	if (posix_spawnp(&child, command[0], nullptr, nullptr, command.data(), environ) != 0) {
		std::fprintf(stderr, "%s: cannot start %s\n", argv[0], command[0]);
		return 2;
	}
	int status = 0;
	rusage usage{};
	if (!WaitWithin(child, timeoutMs, start, status, usage)) {
		// SIGKILL cannot be caught or ignored, so the blocking wait that follows reaps the child.
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
		std::printf("exit_ms=timeout\n");
		return 1;
	}
	// Includes the polling delay, about a millisecond at most on an idle machine.
	const double elapsed = MillisecondsSince(start);
	// A death by signal is reported as the shell does: signal 9 gives 137.
	std::printf("exit_ms=%.2f maxrss_kb=%ld status=%d\n", elapsed, usage.ru_maxrss,
		WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
	return 0;
}
