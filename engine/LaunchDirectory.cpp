/*
 * Switches the process's current directory for an object's lifetime, keeping the old one open as a
 * descriptor for the way back.
 */
#include "LaunchDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

std::mutex LaunchDirectory::sLock;


LaunchDirectory::LaunchDirectory(const char* directory)
	:
	fGuard(sLock),
	fPrevious(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
	// A descriptor of -1 tells the destructor that there is nothing to undo; the lock stays held
	// all the same.
	if (fPrevious >= 0 && chdir(directory) != 0) {
		close(fPrevious);
		fPrevious = -1;
	}
}


LaunchDirectory::~LaunchDirectory()
{
	if (fPrevious < 0)
		return;
	// The directory it came from may have been removed meanwhile; the program then stays here.
	const bool back = fchdir(fPrevious) == 0;
	close(fPrevious);
	if (!back)
		std::fprintf(stderr, "Cannot return to the program's own directory.\n");
}


BString
LaunchDirectory::Current()
{
	// The mutex is not recursive, so a thread must not call this while its own LaunchDirectory
	// lives.
	std::lock_guard<std::mutex> guard(sLock);
	char buffer[PATH_MAX];
	return getcwd(buffer, sizeof(buffer)) != NULL ? BString(buffer) : BString();
}
