// Safe from any thread: the program has one current directory, so every change of it goes
// through one lock, held for as long as a LaunchDirectory lives.
#ifndef TAMBLET_LAUNCH_DIRECTORY_H
#define TAMBLET_LAUNCH_DIRECTORY_H

#include <mutex>

#include <String.h>

// While it lives, the program's current directory is the given one, so that programs started
// meanwhile (handlers of URLs, applications of documents, Tracker) start there, as a shell
// command of the same window does. The directory it replaced comes back when it ends; one that
// cannot be entered changes nothing.
class LaunchDirectory {
public:
	explicit LaunchDirectory(const char* directory);
	~LaunchDirectory();
	LaunchDirectory(const LaunchDirectory&) = delete;
	LaunchDirectory& operator=(const LaunchDirectory&) = delete;

	// The program's current directory, read under the same lock; empty when it cannot be read.
	static BString Current();

private:
	static std::mutex sLock;

	std::lock_guard<std::mutex> fGuard;
	int fPrevious;
};

#endif
