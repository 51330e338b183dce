// The place where a synchronous sender waits for its reply; filled from the target's thread, waited
// for on the sender's.
#ifndef KIT_REPLY_SLOT_H
#define KIT_REPLY_SLOT_H

#include <condition_variable>
#include <memory>
#include <mutex>

#include <SupportDefs.h>

class BMessage;

class ReplySlot {
public:
	ReplySlot();
	~ReplySlot();

	// Only the first reply counts; false for a later one.
	bool Fill(const BMessage& reply);
	// Copies the reply into reply; B_TIMED_OUT when none came in time.
	status_t Wait(bigtime_t timeout, BMessage* reply);
	bool IsFilled() const;

private:
	mutable std::mutex fMutex;
	std::condition_variable fFilled;
	std::unique_ptr<BMessage> fReply;
};

#endif
