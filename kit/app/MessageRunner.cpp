// BMessageRunner's file carries the class prefix so that it builds with the rest of the
// application kit, not with the message record.
#include <MessageRunner.h>

#include <Message.h>

#include "RunnerSchedule.h"

// fToken is declared before fInitStatus, so it is set to -1 first and _Start can then store the
// real token in it. The other way round, -1 would overwrite the token and the destructor would
// leave the runner scheduled.
BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count)
	:
	fToken(-1),
	fInitStatus(_Start(target, message, interval, count, BMessenger()))
{
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count, BMessenger replyTo)
	:
	fToken(-1),
	fInitStatus(_Start(target, message, interval, count, replyTo))
{
}

BMessageRunner::~BMessageRunner()
{
	// A failed start leaves -1 here, as nothing was scheduled.
	if (fToken >= 0)
		RunnerSchedule::Default().Remove(fToken);
}

status_t BMessageRunner::_Start(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count, BMessenger replyTo)
{
	if (message == NULL || interval <= 0 || count == 0)
		return B_BAD_VALUE;
	fToken = RunnerSchedule::Default().Add(target, *message, interval, count, replyTo);
	return B_OK;
}

status_t BMessageRunner::InitCheck() const
{
	return fInitStatus;
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
	// Without a successful start fToken names no runner, so the schedule is not asked and the
	// caller gets the error from construction.
	if (fInitStatus != B_OK)
		return fInitStatus;
	return RunnerSchedule::Default().SetInterval(fToken, interval);
}

status_t BMessageRunner::SetCount(int32 count)
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	return RunnerSchedule::Default().SetCount(fToken, count);
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	return RunnerSchedule::Default().GetInfo(fToken, interval, count);
}
