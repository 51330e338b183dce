#include <Locker.h>

#include <chrono>
#include <cstring>

namespace {

// Waits longer than a few years would overflow the clock's arithmetic; they wait for ever.
constexpr bigtime_t kLongestTimedWait = 100LL * 365 * 24 * 3600 * 1000000;

} // namespace

BLocker::BLocker()
	:
	BLocker("some BLocker")
{
}

BLocker::BLocker(const char* name)
	:
	fOwner(-1),
	fCount(0),
	fWaiting(0)
{
	strncpy(fName, name != nullptr ? name : "", sizeof(fName) - 1);
	fName[sizeof(fName) - 1] = '\0';
}

BLocker::BLocker(const char* name, bool)
	:
	BLocker(name)
{
}

BLocker::BLocker(bool)
	:
	BLocker()
{
}

BLocker::~BLocker() = default;

bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fOwner.load(std::memory_order_relaxed) == self) {
		fCount++;
		return B_OK;
	}
	auto isFree = [this] { return fOwner.load(std::memory_order_relaxed) < 0; };
	fWaiting++;
	bool acquired;
	if (timeout >= kLongestTimedWait) {
		fFreed.wait(guard, isFree);
		acquired = true;
	} else {
		auto deadline = std::chrono::steady_clock::now()
			+ std::chrono::microseconds(timeout > 0 ? timeout : 0);
		acquired = fFreed.wait_until(guard, deadline, isFree);
	}
	fWaiting--;
	if (!acquired)
		return B_TIMED_OUT;
	fOwner.store(self, std::memory_order_relaxed);
	fCount = 1;
	return B_OK;
}

void
BLocker::Unlock()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner.load(std::memory_order_relaxed) != find_thread(nullptr))
		return;
	if (--fCount > 0)
		return;
	fOwner.store(-1, std::memory_order_relaxed);
	fFreed.notify_one();
}

// The owner field is atomic so that a thread can ask whether it holds the lock without taking
// the inner mutex; only the holder itself can make the answer true.
bool
BLocker::IsLocked() const
{
	return fOwner.load(std::memory_order_relaxed) == find_thread(nullptr);
}

thread_id
BLocker::LockingThread() const
{
	return fOwner.load(std::memory_order_relaxed);
}

int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}

int32
BLocker::CountLockRequests() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount + fWaiting;
}
