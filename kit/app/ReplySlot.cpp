/*
 * A mutex guards one owned copy of the reply, and a condition variable wakes the waiters once it
 * is stored. The copy then stays, so a later wait returns at once.
 */
#include "ReplySlot.h"

#include <chrono>

#include <Message.h>

static const bigtime_t kForever = 1000000000000LL;

ReplySlot::ReplySlot() = default;

ReplySlot::~ReplySlot() = default;

bool ReplySlot::Fill(const BMessage& reply)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fReply)
		return false;
	fReply = std::make_unique<BMessage>(reply);
	fFilled.notify_all();
	return true;
}

status_t ReplySlot::Wait(bigtime_t timeout, BMessage* reply)
{
	std::unique_lock<std::mutex> guard(fMutex);
	auto filled = [this] { return fReply != nullptr; };
	// Very long timeouts wait without a deadline, so wait_for's deadline sum cannot overflow; a
	// negative one becomes 0 and merely checks for a reply.
	if (timeout >= kForever)
		fFilled.wait(guard, filled);
	else if (!fFilled.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout), filled))
		return B_TIMED_OUT;
	*reply = *fReply;
	return B_OK;
}

bool ReplySlot::IsFilled() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fReply != nullptr;
}
