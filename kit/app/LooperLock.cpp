#include "LooperLock.h"

#include <chrono>

// Waits longer than this count as waiting for ever; the clocks would overflow on larger ones.
static const bigtime_t kForever = 1000000000000LL;

status_t LooperLock::Acquire(bigtime_t timeout)
{
	const thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fGone)
		return B_BAD_VALUE;
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto available = [this] { return fGone || fOwner < 0; };
	if (timeout >= kForever)
		fFreed.wait(guard, available);
	else if (!fFreed.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout),
		available))
		return B_TIMED_OUT;
	if (fGone)
		return B_BAD_VALUE;
	fOwner = self;
	fCount = 1;
	return B_OK;
}

void LooperLock::Release()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != find_thread(NULL) || fCount == 0)
		return;
	if (--fCount == 0) {
		fOwner = -1;
		fFreed.notify_all();
	}
}

int32 LooperLock::ReleaseAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != find_thread(NULL))
		return 0;
	const int32 held = fCount;
	fCount = 0;
	fOwner = -1;
	fFreed.notify_all();
	return held;
}

void LooperLock::MarkGone()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fGone = true;
	fFreed.notify_all();
}

bool LooperLock::IsHeldByCaller() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner >= 0 && fOwner == find_thread(NULL);
}

thread_id LooperLock::Owner() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}

int32 LooperLock::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}
