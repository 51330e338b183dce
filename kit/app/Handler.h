// A handler belongs to at most one looper; its hooks run on that looper's thread with the looper
// locked.
#ifndef KIT_HANDLER_H
#define KIT_HANDLER_H

#include <atomic>
#include <string>

#include <SupportDefs.h>

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char* name = NULL);
	// Leaves its looper, which the caller must hold locked.
	virtual ~BHandler();

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	// Hands the message to the next handler when there is one; otherwise a sender waiting for a
	// reply gets B_MESSAGE_NOT_UNDERSTOOD and the message is dropped.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	void SetName(const char* name);
	const char* Name() const;

	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	// Lock the looper this handler belongs to; false (or B_BAD_VALUE) when it has none or it is
	// gone, and false when the handler moved to another looper while the caller waited.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

	// Kit-internal: the handler's token in the registry of live handlers.
	int32 Token() const { return fToken; }

private:
	friend class BLooper;
	void SetLooper(BLooper* looper);

	std::string fName;
	int32 fToken;
	std::atomic<BLooper*> fLooper;
	BHandler* fNextHandler;
};

#endif
