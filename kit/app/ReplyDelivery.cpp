/*
 * Routes answers back to the sender of a message. Attach stores the route in the message,
 * SendReply later reads it to choose between a waiting sender's slot and a messenger, and
 * BMessage's reply methods forward here.
 */
#include "ReplyDelivery.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>

BMessageDeliveryInfo::~BMessageDeliveryInfo()
{
	if (waiter)
		waiter->Fill(BMessage(B_NO_REPLY));
}

void ReplyDelivery::Attach(BMessage* message, std::shared_ptr<BMessageDeliveryInfo> route)
{
	message->SetDelivered(true);
	if (!route)
		return;
	// Has to come before the move below, which empties route.
	message->SetSourceWaiting(route->waiter != nullptr);
	message->SetDeliveryInfo(std::move(route));
}

status_t ReplyDelivery::SendReply(const BMessage* request, BMessage* reply, BHandler* replyTo)
{
	if (request == NULL || reply == NULL)
		return B_BAD_VALUE;
	const std::shared_ptr<BMessageDeliveryInfo>& route = request->DeliveryInfo();
	// Set only while sending, so that what is sent carries the mark and the caller gets its
	// message back without it.
	reply->SetIsReply(true);
	if (route && route->waiter) {
		const bool first = route->waiter->Fill(*reply);
		reply->SetIsReply(false);
		return first ? B_OK : B_DUPLICATE_REPLY;
	}
	BMessenger target = route ? route->replyTo : BMessenger();
	// Reached when the request has no route or its reply messenger is not valid; be_app_messenger
	// is checked in turn before sending.
	if (!target.IsValid())
		target = be_app_messenger;
	status_t status = target.IsValid() ? target.SendMessage(reply, replyTo) : B_BAD_REPLY;
	reply->SetIsReply(false);
	return status;
}

status_t ReplyDelivery::SendReply(const BMessage* request, uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(request, &reply, replyTo);
}

bool ReplyDelivery::IsSourceWaiting(const BMessage* request)
{
	const std::shared_ptr<BMessageDeliveryInfo>& route = request->DeliveryInfo();
	// Turns false once the slot is filled, even though the route still holds the waiter.
	return route && route->waiter && !route->waiter->IsFilled();
}

BMessenger ReplyDelivery::ReturnAddress(const BMessage* request)
{
	const std::shared_ptr<BMessageDeliveryInfo>& route = request->DeliveryInfo();
	return route ? route->replyTo : BMessenger();
}


status_t
BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t)
{
	return ReplyDelivery::SendReply(this, reply, replyTo);
}

status_t
BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	return ReplyDelivery::SendReply(this, command, replyTo);
}

BMessenger
BMessage::ReturnAddress() const
{
	return ReplyDelivery::ReturnAddress(this);
}
