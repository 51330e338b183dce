/*
 * Keeps an owned message, a target and an optional reply handler together, so that Invoke can send
 * the message without further arguments. The setters may replace each part at any time between
 * calls. A message passed to Invoke takes the place of the stored one for that call alone.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker()
	:
	fMessage(NULL),
	fReplyTo(NULL)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	BInvoker()
{
	// SetMessage deletes the previous message, so fMessage must already be null; the delegated
	// constructor sees to that.
	SetMessage(message);
	SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	BInvoker()
{
	SetMessage(message);
	SetTarget(target);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message)
{
	// Setting the message already held must not delete it, or fMessage would dangle.
	if (message != fMessage)
		delete fMessage;
	fMessage = message;
	return B_OK;
}

BMessage* BInvoker::Message() const
{
	return fMessage;
}

uint32 BInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	status_t status = B_OK;
	// With neither handler nor looper the target is cleared and the result is B_OK.
	fMessenger = handler != NULL || looper != NULL ? BMessenger(handler, looper, &status)
		: BMessenger();
	return status;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	return B_OK;
}

bool BInvoker::IsTargetLocal() const
{
	return fMessenger.IsTargetLocal();
}

BHandler* BInvoker::Target(BLooper** looper) const
{
	return fMessenger.Target(looper);
}

BMessenger BInvoker::Messenger() const
{
	return fMessenger;
}

status_t BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}

BHandler* BInvoker::HandlerForReply() const
{
	return fReplyTo;
}

status_t BInvoker::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return B_BAD_VALUE;
	return fMessenger.SendMessage(message, fReplyTo);
}
