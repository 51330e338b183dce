// A recursive lock owned by the thread that took it; any thread may call it.
#ifndef KIT_LOCKER_H
#define KIT_LOCKER_H

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <OS.h>

class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	// The benaphore flag of the platform changes nothing here; kept for its callers' sake.
	BLocker(const char* name, bool benaphoreStyle);
	BLocker(bool benaphoreStyle);
	virtual ~BLocker();

	status_t InitCheck() const { return B_OK; }

	// Takes the lock, or takes it once more when the calling thread holds it already.
	bool Lock();
	// As Lock but waits at most the given time: B_TIMED_OUT when it could not be had in time.
	// A timeout of 0 only tries; B_INFINITE_TIMEOUT waits as Lock does.
	status_t LockWithTimeout(bigtime_t timeout);
	// Releases one level; the last one frees the lock. A thread that does not hold it changes
	// nothing.
	void Unlock();

	const char* Name() const { return fName; }
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	// The kit thread id of the holder, or -1 when free.
	thread_id LockingThread() const;
	// How many times the holder has taken it (0 when free).
	int32 CountLocks() const;
	int32 CountLockRequests() const;

private:
	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

	char fName[B_OS_NAME_LENGTH];
	mutable std::mutex fMutex;
	std::condition_variable fFreed;
	std::atomic<thread_id> fOwner;
	int32 fCount;
	int32 fWaiting;
};

#endif
