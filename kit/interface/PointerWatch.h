// Safe from any thread.
#ifndef KIT_POINTER_WATCH_H
#define KIT_POINTER_WATCH_H

#include <SupportDefs.h>

// For threads that watch the pointer for the application's views: while the pointer is over none
// of the application's windows, no view can be under it, and such a thread can sleep.
class BPointerWatch {
public:
	// Waits at most timeout (B_INFINITE_TIMEOUT: without limit) until the pointer is over one of
	// the application's windows on screen; true when it is. A thread asked to stop (kill_thread)
	// gets false once Interrupt is called after the request.
	static bool WaitUntilOverWindows(bigtime_t timeout = B_INFINITE_TIMEOUT);
	// Makes every wait look again at once.
	static void Interrupt();
};

#endif
