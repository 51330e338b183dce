// One timer thread of the kit sends the messages of every runner; a runner's setters are safe from
// any thread.
#ifndef KIT_MESSAGE_RUNNER_H
#define KIT_MESSAGE_RUNNER_H

#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;

class BMessageRunner {
public:
	// Sends a copy of message to target every interval microseconds, count times, or for ever when
	// count is negative. The first one goes out one interval after construction.
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
		int32 count = -1);
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
		BMessenger replyTo);
	// Stops the runner; once it returns, no more messages are sent.
	virtual ~BMessageRunner();

	BMessageRunner(const BMessageRunner&) = delete;
	BMessageRunner& operator=(const BMessageRunner&) = delete;

	// B_BAD_VALUE for a missing message, a non-positive interval or a count of 0.
	status_t InitCheck() const;
	// Restarts the period from now.
	status_t SetInterval(bigtime_t interval);
	// The number of messages still to send; negative for ever.
	status_t SetCount(int32 count);
	status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
	status_t _Start(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
		BMessenger replyTo);

	int32 fToken;
	status_t fInitStatus;
};

#endif
