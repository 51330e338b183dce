#include <Handler.h>

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include "ReplyDelivery.h"
#include "TokenRegistry.h"

BHandler::BHandler(const char* name)
	:
	fName(name != NULL ? name : ""),
	fToken(TokenRegistry::Default().AddHandler(this)),
	fLooper(NULL),
	fNextHandler(NULL)
{
}

BHandler::~BHandler()
{
	// A looper outlives none of its handlers' pointers: leave it before going away. A looper
	// itself has already let go of all of them, itself included.
	BLooper* looper = fLooper.load();
	if (looper != NULL)
		looper->RemoveHandler(this);
	TokenRegistry::Default().RemoveHandler(fToken);
}

void BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != NULL) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (ReplyDelivery::IsSourceWaiting(message))
		ReplyDelivery::SendReply(message, B_MESSAGE_NOT_UNDERSTOOD);
}

BLooper* BHandler::Looper() const
{
	return fLooper.load();
}

void BHandler::SetName(const char* name)
{
	fName = name != NULL ? name : "";
}

const char* BHandler::Name() const
{
	return fName.empty() ? NULL : fName.c_str();
}

void BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
	return fNextHandler;
}

bool BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper.load();
	if (looper == NULL)
		return B_BAD_VALUE;
	status_t status = looper->LockWithTimeout(timeout);
	if (status != B_OK)
		return status;
	// The handler may have moved while the caller waited for the old looper.
	if (fLooper.load() != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}

void BHandler::UnlockLooper()
{
	BLooper* looper = fLooper.load();
	if (looper != NULL)
		looper->Unlock();
}

void BHandler::SetLooper(BLooper* looper)
{
	fLooper.store(looper);
}
