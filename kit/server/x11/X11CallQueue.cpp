/*
 * Hands closures from other threads to the server thread through a locked list; an eventfd write
 * wakes the thread that drains it.
 */
#include "X11CallQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

X11CallQueue::X11CallQueue()
	:
	fWakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

X11CallQueue::~X11CallQueue()
{
	if (fWakeFd >= 0)
		close(fWakeFd);
}

void X11CallQueue::Post(std::function<void()> work)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fPending.push_back(std::move(work));
	}
	uint64_t one = 1;
	ssize_t written = write(fWakeFd, &one, sizeof(one));
	(void)written;
}

void X11CallQueue::RunPending()
{
	uint64_t count = 0;
	// Reset before the swap, so a Post landing in between leaves the eventfd readable and is not
	// missed.
	ssize_t got = read(fWakeFd, &count, sizeof(count));
	(void)got;
	std::vector<std::function<void()>> work;
	{
		std::lock_guard<std::mutex> lock(fLock);
		work.swap(fPending);
	}
	for (auto& item : work)
		item();
}
