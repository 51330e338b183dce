// Opens a path on the desktop through GIO: a folder in the file manager (the handler of
// inode/directory), a file with its preferred application. Stateless; safe from any thread.
#ifndef SYSTEM_TRACKER_DESKTOP_OPENER_H
#define SYSTEM_TRACKER_DESKTOP_OPENER_H

#include <SupportDefs.h>

class DesktopOpener {
public:
	// The path, relative to the current folder unless absolute, reaches the handler as one
	// argument and no shell ever reads it. A failure is told in one line on standard error.
	static status_t Open(const char* path);
};

#endif
