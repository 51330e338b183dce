/*
 * One detached thread serves a map of entries keyed by token: it picks the entry due first, sleeps
 * until its time and sends its message with the mutex released. Changes to the map signal the same
 * condition variable the thread sleeps on, so it looks again for the earliest entry. That variable
 * also tells Remove when a send in progress has ended.
 */
#include "RunnerSchedule.h"

#include <chrono>
#include <thread>

#include <Message.h>
#include <OS.h>

// A remote target that does not take a message within this time misses it.
static const bigtime_t kSendTimeout = 1000000;

RunnerSchedule& RunnerSchedule::Default()
{
	// Never destroyed, so runners of static lifetime can stop after static destruction began.
	static RunnerSchedule* schedule = new RunnerSchedule;
	return *schedule;
}

int32 RunnerSchedule::Add(BMessenger target, const BMessage& message, bigtime_t interval,
	int32 count, BMessenger replyTo)
{
	std::lock_guard<std::mutex> guard(fMutex);
	const int32 token = fNextToken++;
	// The message is copied, so the caller's may go away. The first send comes one interval from
	// now, not at once.
	fEntries[token] = {target, std::make_shared<BMessage>(message), interval, count,
		system_time() + interval, replyTo};
	if (!fLoopStarted) {
		// Set under the mutex, so two first runners added at once still start a single thread.
		fLoopStarted = true;
		std::thread(&RunnerSchedule::Loop, this).detach();
	}
	fChanged.notify_all();
	return token;
}

void RunnerSchedule::Remove(int32 token)
{
	std::unique_lock<std::mutex> guard(fMutex);
	fEntries.erase(token);
	// Erasing prevents further sends, but one may be under way outside the mutex. On the timer
	// thread itself this would wait for its own send to end.
	fChanged.wait(guard, [this, token] { return fSending != token; });
}

status_t RunnerSchedule::SetInterval(int32 token, bigtime_t interval)
{
	if (interval <= 0)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fEntries.find(token);
	if (found == fEntries.end())
		return B_BAD_VALUE;
	found->second.interval = interval;
	// The new interval counts from now; time already waited under the old one is dropped.
	found->second.next = system_time() + interval;
	fChanged.notify_all();
	return B_OK;
}

status_t RunnerSchedule::SetCount(int32 token, int32 count)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fEntries.find(token);
	if (found == fEntries.end())
		return B_BAD_VALUE;
	if (count == 0)
		fEntries.erase(found);
	else
		found->second.count = count;
	fChanged.notify_all();
	return B_OK;
}

status_t RunnerSchedule::GetInfo(int32 token, bigtime_t* interval, int32* count) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fEntries.find(token);
	if (found == fEntries.end())
		return B_BAD_VALUE;
	if (interval != NULL)
		*interval = found->second.interval;
	if (count != NULL)
		*count = found->second.count;
	return B_OK;
}

void RunnerSchedule::Loop()
{
	rename_thread(find_thread(NULL), "message runner");
	std::unique_lock<std::mutex> guard(fMutex);
	for (;;) {
		auto earliest = fEntries.end();
		for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
			if (earliest == fEntries.end() || it->second.next < earliest->second.next)
				earliest = it;
		}
		if (earliest == fEntries.end()) {
			fChanged.wait(guard);
			continue;
		}
		const bigtime_t wait = earliest->second.next - system_time();
		if (wait > 0) {
			// A change can end this wait early and may have removed or overtaken the entry, so the
			// search starts over instead of sending.
			fChanged.wait_for(guard, std::chrono::microseconds(wait));
			continue;
		}
		SendDue(guard, earliest->first);
	}
}

void RunnerSchedule::SendDue(std::unique_lock<std::mutex>& guard, int32 token)
{
	Entry& entry = fEntries[token];
	// Copied while the mutex is held, because the entry may be erased just below or by Remove
	// during the send.
	const BMessenger target = entry.target;
	const BMessenger replyTo = entry.replyTo;
	const std::shared_ptr<BMessage> message = entry.message;
	// A late timer thread sends once and keeps the period instead of catching up in a burst.
	entry.next = std::max(entry.next + entry.interval, system_time());
	// A negative count is never decremented and runs for ever. A count of 1 drops to 0 and erases
	// the entry, yet this last message still goes out from the copies.
	if (entry.count > 0 && --entry.count == 0)
		fEntries.erase(token);
	// Set before the mutex is released, so that Remove cannot slip in between and miss the send.
	fSending = token;
	guard.unlock();
	BMessage copy(*message);
	target.SendMessage(&copy, replyTo, kSendTimeout);
	guard.lock();
	fSending = -1;
	fChanged.notify_all();
}
