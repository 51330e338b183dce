#include "X11PointerPresence.h"

#include <algorithm>
#include <chrono>

#include <OS.h>

#include "X11Window.h"

void X11PointerPresence::Change(X11Window& window, bool inside)
{
	if (window.pointerInside == inside)
		return;
	window.pointerInside = inside;
	std::lock_guard<std::mutex> guard(fLock);
	fWindows += inside ? 1 : -1;
	if (fWindows > 0)
		fChanged.notify_all();
}

bool X11PointerPresence::Wait(bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(fLock);
	auto settled = [this] { return fWindows > 0 || thread_stop_requested(); };
	if (timeout == B_INFINITE_TIMEOUT)
		fChanged.wait(guard, settled);
	else
		fChanged.wait_for(guard, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
			settled);
	return fWindows > 0 && !thread_stop_requested();
}

void X11PointerPresence::Wake()
{
	std::lock_guard<std::mutex> guard(fLock);
	fChanged.notify_all();
}
