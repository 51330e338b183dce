// Change runs on the server thread; Wait and Wake are safe from any thread.
#ifndef KIT_X11_POINTER_PRESENCE_H
#define KIT_X11_POINTER_PRESENCE_H

#include <SupportDefs.h>

#include <condition_variable>
#include <mutex>

class X11Window;

// How many of the process's windows hold the pointer, as the X server's motion and crossing
// events tell, for threads that have nothing to do while it is elsewhere.
class X11PointerPresence {
public:
	// Sets the window's pointerInside.
	void Change(X11Window& window, bool inside);
	// True once the pointer is in a window; false after the timeout, or for a thread asked to stop
	// once Wake is called.
	bool Wait(bigtime_t timeout);
	void Wake();

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int32 fWindows = 0;
};

#endif
