// Used on the server thread only: Xlib calls the installed handler on the thread that reads the
// reply.
#ifndef KIT_X11_ERROR_TRAP_H
#define KIT_X11_ERROR_TRAP_H

#include <X11/Xlib.h>

// Xlib's default error handler ends the process; a window that vanished under a request (a race
// any X client has) must not. The handler records the error instead, and a trap scope reports
// whether the requests made inside it failed.
class X11ErrorTrap {
public:
	explicit X11ErrorTrap(Display* display);
	~X11ErrorTrap();

	// Sends the requests made so far and tells whether one of them failed.
	bool Failed();

	static void InstallHandler();

private:
	Display* fDisplay;
	unsigned long fFirstSerial;
};

#endif
