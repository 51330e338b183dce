/*
 * Addresses a looper or handler and sends messages to it. A local target is held as registry
 * tokens, a remote one as a signature reached through RosterSocket; a non-empty fSignature decides
 * which path a call takes. Local sends end in _Post, which hands a copy of the message and its
 * reply route to the looper. A synchronous send then waits on the ReplySlot of that route.
 */
#include <Messenger.h>

#include <unistd.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include "LooperLock.h"
#include "ReplyDelivery.h"
#include "RosterSocket.h"
#include "TokenRegistry.h"

// The handler token that stands for the looper's preferred handler.
static const int32 kPreferredHandler = -1;

BMessenger::BMessenger()
	:
	fHandlerToken(kPreferredHandler),
	fLooperToken(-1),
	fTeam(-1)
{
}

// The delegated constructor has already made this an invalid messenger and the fields change only
// on success, so a failure leaves looper token and team at -1. With a looper alone the handler
// token stays kPreferredHandler.
BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
	:
	BMessenger()
{
	status_t status = B_OK;
	if (handler != NULL) {
		const BLooper* owner = handler->Looper();
		if (owner == NULL)
			status = B_BAD_HANDLER;
		else if (looper != NULL && looper != owner)
			status = B_MISMATCHED_VALUES;
		else {
			fHandlerToken = handler->Token();
			fLooperToken = owner->Token();
		}
	} else if (looper != NULL)
		fLooperToken = looper->Token();
	else
		status = B_BAD_VALUE;
	if (status == B_OK)
		fTeam = getpid();
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
	:
	BMessenger()
{
	status_t status = B_BAD_VALUE;
	if (signature != NULL && signature[0] != '\0') {
		team_id running = -1;
		int fd = RosterSocket::Connect(signature, &running);
		if (fd < 0)
			status = B_ERROR;
		else {
			// The connection was only needed to see that the application answers and to learn its
			// team.
			close(fd);
			status = team < 0 || team == running ? B_OK : B_BAD_VALUE;
		}
		if (status == B_OK) {
			fSignature = signature;
			fTeam = running;
		}
	}
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

bool BMessenger::IsValid() const
{
	if (!fSignature.empty()) {
		int fd = RosterSocket::Connect(fSignature.c_str(), NULL);
		if (fd < 0)
			return false;
		close(fd);
		return true;
	}
	return fLooperToken >= 0 && TokenRegistry::Default().IsLooperAlive(fLooperToken);
}

bool BMessenger::IsTargetLocal() const
{
	// Tells the kind of target, not whether it still exists. A default messenger is not local
	// either, its looper token being -1.
	return fSignature.empty() && fLooperToken >= 0;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
	BLooper* owner = IsTargetLocal() ? TokenRegistry::Default().LooperFor(fLooperToken) : NULL;
	if (looper != NULL)
		*looper = owner;
	if (owner == NULL || fHandlerToken == kPreferredHandler)
		return NULL;
	return TokenRegistry::Default().HandlerFor(fHandlerToken);
}

bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	// Found by token and never through the looper, which may quit and be deleted at any moment
	// before the lock is held.
	std::shared_ptr<LooperLock> lock
		= IsTargetLocal() ? TokenRegistry::Default().LockForToken(fLooperToken) : nullptr;
	if (!lock)
		return B_BAD_VALUE;
	return lock->Acquire(timeout);
}

team_id BMessenger::Team() const
{
	return fTeam;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	// Stays invalid for a null replyTo, so the overload below adds no reply route.
	BMessenger replyMessenger;
	if (replyTo != NULL)
		replyMessenger = BMessenger(replyTo);
	return SendMessage(message, replyMessenger, timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	if (!fSignature.empty())
		return RosterSocket::Send(fSignature.c_str(), *message, timeout);
	std::shared_ptr<BMessageDeliveryInfo> route;
	// Without a valid replyTo the route stays null, which ReplyDelivery::Attach takes as leave to
	// keep the one the message was copied with.
	if (replyTo.IsValid()) {
		route = std::make_shared<BMessageDeliveryInfo>();
		route->replyTo = replyTo;
	}
	return _Post(*message, std::move(route));
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t,
	bigtime_t replyTimeout) const
{
	if (message == NULL || reply == NULL)
		return B_BAD_VALUE;
	if (!fSignature.empty())
		return B_UNSUPPORTED;
	auto route = std::make_shared<BMessageDeliveryInfo>();
	route->waiter = std::make_shared<ReplySlot>();
	// Only the slot is kept here while the route itself is moved away. Holding on to the route
	// would keep it alive, so its destructor could not fill in B_NO_REPLY for a dropped message
	// and Wait would go on until its timeout, by default for ever.
	std::shared_ptr<ReplySlot> waiter = route->waiter;
	status_t status = _Post(*message, std::move(route));
	if (status != B_OK)
		return status;
	return waiter->Wait(replyTimeout, reply);
}

status_t BMessenger::_Post(const BMessage& message,
	std::shared_ptr<BMessageDeliveryInfo> route) const
{
	if (fLooperToken < 0)
		return B_BAD_PORT_ID;
	const bool waits = route && route->waiter;
	const thread_id self = find_thread(NULL);
	// Copied outside the registry's lock, which every messenger of the process shares.
	auto copy = std::make_unique<BMessage>(message);
	return TokenRegistry::Default().WithLooper(fLooperToken, [&](BLooper* looper) {
		// The looper's own thread would wait for itself for ever.
		if (waits && looper->Thread() == self)
			return static_cast<status_t>(B_MESSAGE_TO_SELF);
		// Ownership leaves the unique_ptr only at this point; after the refusal above it still
		// deletes the copy.
		return looper->_PostOwned(copy.release(), fHandlerToken, std::move(route));
	});
}

bool BMessenger::operator==(const BMessenger& other) const
{
	// Compares addresses, not the objects reached: a messenger to a looper alone has handler token
	// -1 and differs from one made for a given handler of that looper.
	return fHandlerToken == other.fHandlerToken && fLooperToken == other.fLooperToken
		&& fSignature == other.fSignature && fTeam == other.fTeam;
}
