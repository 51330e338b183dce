/*
 * Passes entries from callers to a short-lived writer thread. Push starts Drain when none is at
 * work; fWriting, guarded by fLock like the entries, tells whether one is.
 */
#include "RecentListQueue.h"

#include <OS.h>

RecentListQueue::RecentListQueue(Writer writer)
	:
	fWriter(std::move(writer)),
	fWriting(false)
{
}

RecentListQueue::~RecentListQueue()
{
	Flush();
	// Drain may still be returning after Flush, and destroying a joinable std::thread ends the
	// program.
	if (fThread.joinable())
		fThread.join();
}

void RecentListQueue::Push(Entry entry)
{
	std::unique_lock<std::mutex> guard(fLock);
	fEntries.push_back(std::move(entry));
	if (fWriting)
		return;
	fWriting = true;
	// The previous thread has left Drain, so joining it does not wait.
	std::thread finished = std::move(fThread);
	fThread = std::thread(&RecentListQueue::Drain, this);
	guard.unlock();
	if (finished.joinable())
		finished.join();
}

void RecentListQueue::Flush()
{
	std::unique_lock<std::mutex> guard(fLock);
	fDone.wait(guard, [this] { return !fWriting; });
}

void RecentListQueue::Drain()
{
	rename_thread(find_thread(NULL), "recent list");
	std::unique_lock<std::mutex> guard(fLock);
	while (!fEntries.empty()) {
		const Entry entry = std::move(fEntries.front());
		fEntries.pop_front();
		guard.unlock();
		fWriter(entry);
		guard.lock();
	}
	// Cleared under the same lock that saw the queue empty, so a later Push starts a new thread
	// and no entry is stranded.
	fWriting = false;
	fDone.notify_all();
}
