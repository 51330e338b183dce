// Starts programs as children of this one: with no shell in between, with the quit signals that
// applications block back at their default handling, and reaped on a thread of their own, so a
// child is never waited for and never lingers as a zombie.
#ifndef KIT_CHILD_PROCESS_H
#define KIT_CHILD_PROCESS_H

#include <sys/types.h>

class ChildProcess {
public:
	// argv and envp end with a null pointer; a null envp passes this program's environment on.
	// With newSession the child leads a session of its own. Returns posix_spawn's error, 0 when
	// the child runs; its id goes to *child when child is not null.
	static int Start(const char* path, char* const argv[], char* const envp[], bool newSession,
		pid_t* child = nullptr);
};

#endif
