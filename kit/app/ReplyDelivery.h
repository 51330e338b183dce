// Where the answer to a message goes. The route travels with the message (and its copies) as its
// delivery information; safe from any thread.
#ifndef KIT_REPLY_DELIVERY_H
#define KIT_REPLY_DELIVERY_H

#include <memory>

#include <Messenger.h>
#include <SupportDefs.h>

#include "ReplySlot.h"

class BHandler;
class BMessage;

struct BMessageDeliveryInfo {
	// A sender still waiting when the last copy of its message is deleted gets B_NO_REPLY, as it
	// would on the platform.
	~BMessageDeliveryInfo();

	// Asynchronous replies go here when it is valid.
	BMessenger replyTo;
	// A synchronous sender waits here when it is set.
	std::shared_ptr<ReplySlot> waiter;
};

class ReplyDelivery {
public:
	// Ties a route to a message on its way; a message that comes with no route keeps the one it
	// was copied with, so a handler that forwards a message forwards its reply route too.
	static void Attach(BMessage* message, std::shared_ptr<BMessageDeliveryInfo> route);

	// The reply goes to the waiting sender, else to the reply messenger the request came with,
	// else to be_app. replyTo receives replies to the reply. B_DUPLICATE_REPLY when a waiting
	// sender was answered already, B_BAD_REPLY when there is nobody to answer.
	static status_t SendReply(const BMessage* request, BMessage* reply, BHandler* replyTo = NULL);
	static status_t SendReply(const BMessage* request, uint32 command, BHandler* replyTo = NULL);
	static bool IsSourceWaiting(const BMessage* request);
	// The messenger a reply would go to, invalid when there is none.
	static BMessenger ReturnAddress(const BMessage* request);
};

#endif
