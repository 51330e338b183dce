/*
 * Decides whether a stretch of X requests failed by comparing serials: RecordError stores the
 * serial of the latest error, and a trap remembers the first serial of its scope.
 */
#include "X11ErrorTrap.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<unsigned long> sLastFailedSerial{0};

int RecordError(Display*, XErrorEvent* error)
{
	sLastFailedSerial.store(error->serial);
	return 0;
}

}

X11ErrorTrap::X11ErrorTrap(Display* display)
	:
	fDisplay(display),
	fFirstSerial(NextRequest(display))
{
}

X11ErrorTrap::~X11ErrorTrap()
{
	XSync(fDisplay, False);
}

bool X11ErrorTrap::Failed()
{
	XSync(fDisplay, False);
	// A trap begun at serial 120 ignores an error on 118 and reports one on 121.
	return sLastFailedSerial.load() >= fFirstSerial;
}

void X11ErrorTrap::InstallHandler()
{
	static std::once_flag once;
	std::call_once(once, [] { XSetErrorHandler(RecordError); });
}
