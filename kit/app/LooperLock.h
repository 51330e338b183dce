// A looper's lock: recursive, owned by one thread at a time, safe from any thread. It outlives its
// looper so that a thread waiting for a looper that is deleted wakes with B_BAD_VALUE.
#ifndef KIT_LOOPER_LOCK_H
#define KIT_LOOPER_LOCK_H

#include <condition_variable>
#include <mutex>

#include <OS.h>
#include <SupportDefs.h>

class LooperLock {
public:
	// B_OK, B_TIMED_OUT, or B_BAD_VALUE once the looper is gone.
	status_t Acquire(bigtime_t timeout);
	void Release();
	// Gives up every level the calling thread holds; returns how many it held.
	int32 ReleaseAll();
	// Waiters fail from now on; the current owner keeps the lock until it is destroyed.
	void MarkGone();

	bool IsHeldByCaller() const;
	thread_id Owner() const;
	int32 Count() const;

private:
	mutable std::mutex fMutex;
	std::condition_variable fFreed;
	thread_id fOwner = -1;
	int32 fCount = 0;
	bool fGone = false;
};

#endif
