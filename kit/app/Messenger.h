// A messenger is a value; copies may be used from any thread at the same time.
#ifndef KIT_MESSENGER_H
#define KIT_MESSENGER_H

#include <memory>
#include <string>

#include <AppDefs.h>
#include <OS.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
struct BMessageDeliveryInfo;

class BMessenger {
public:
	BMessenger();
	// To a handler of a looper, or to looper's preferred handler when handler is null. result:
	// B_BAD_HANDLER when the handler belongs to no looper, B_MISMATCHED_VALUES when it belongs to
	// another looper than the one given, B_BAD_VALUE when both are null.
	BMessenger(const BHandler* handler, const BLooper* looper = NULL, status_t* result = NULL);
	// To a running application by its signature; messages go over that application's socket.
	// result: B_BAD_VALUE without a signature, B_BAD_VALUE when team is given and is not the
	// running application's, B_ERROR when no such application answers.
	BMessenger(const char* signature, team_id team = -1, status_t* result = NULL);
	BMessenger(const BMessenger& other);
	BMessenger& operator=(const BMessenger& other);
	~BMessenger();

	// Local: the target looper still exists. Remote: the application's socket answers.
	bool IsValid() const;
	bool IsTargetLocal() const;
	// The local target handler (null for the preferred handler); the looper through looper.
	BHandler* Target(BLooper** looper) const;
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;
	team_id Team() const;

	// The target gets its own copy; the caller keeps its message. A local send never waits for
	// the target, so timeout only bounds a remote send. B_BAD_PORT_ID when the target is gone.
	status_t SendMessage(uint32 command, BHandler* replyTo = NULL) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = NULL,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Waits for the reply. The target's looper must not be the caller's own (B_MESSAGE_TO_SELF
	// would deadlock otherwise, so it is refused). B_TIMED_OUT when replyTimeout passes; a message
	// dropped without an answer gives a reply B_NO_REPLY. Only local targets answer; a remote one
	// gives B_UNSUPPORTED.
	status_t SendMessage(uint32 command, BMessage* reply) const;
	status_t SendMessage(BMessage* message, BMessage* reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const { return !(*this == other); }

	// Kit-internal.
	int32 _HandlerToken() const { return fHandlerToken; }
	int32 _LooperToken() const { return fLooperToken; }
	const char* _Signature() const { return fSignature.c_str(); }

private:
	status_t _Post(const BMessage& message, std::shared_ptr<BMessageDeliveryInfo> route) const;

	int32 fHandlerToken;
	int32 fLooperToken;
	team_id fTeam;
	std::string fSignature;
};

#endif
