// BInvoker: what it sends, where, and where replies go.
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>

#include "ReplyDelivery.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

const bigtime_t kPatience = 5000000;

// Records each message before answering it, so a test that sees the reply will also find the
// question. A reply is not answered in turn, or two recorders could go on replying to each other.
class Recorder : public BHandler {
public:
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fSeen.push_back(*message);
		if (message->what != 'rply')
			ReplyDelivery::SendReply(message, 'rply');
	}

	std::vector<BMessage> Seen()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSeen;
	}

private:
	std::mutex fMutex;
	std::vector<BMessage> fSeen;
};

class InvokerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLooper = new BLooper("invoker test");
		// The handlers are members of the fixture, so they outlive the looper, which TearDown
		// ends.
		fLooper->AddHandler(&fTarget);
		fLooper->AddHandler(&fReplies);
		fLooper->Run();
	}

	void TearDown() override
	{
		// Quit has to be called with the looper locked, and it deletes the looper.
		ASSERT_TRUE(fLooper->Lock());
		fLooper->Quit();
	}

	BLooper* fLooper = NULL;
	Recorder fTarget;
	Recorder fReplies;
};

TEST_F(InvokerTest, InvokeSendsItsMessageToTheTarget)
{
	BMessage* message = new BMessage('invk');
	message->AddString("text", "hello");
	// The invoker owns the message from here on, so the test does not delete it.
	BInvoker invoker(message, &fTarget);
	EXPECT_EQ(invoker.Command(), 'invk');
	EXPECT_TRUE(invoker.IsTargetLocal());
	EXPECT_EQ(invoker.Target(), &fTarget);

	EXPECT_EQ(invoker.Invoke(), B_OK);
	BMessage other('othr');
	EXPECT_EQ(invoker.Invoke(&other), B_OK);
	// Delivery happens on the looper's thread, so the test waits for both messages before it looks
	// at their order.
	ASSERT_TRUE(WaitUntil([&] { return fTarget.Seen().size() == 2; }, kPatience));
	EXPECT_EQ(fTarget.Seen()[0].what, 'invk');
	EXPECT_STREQ(fTarget.Seen()[0].GetString("text", ""), "hello");
	EXPECT_EQ(fTarget.Seen()[1].what, 'othr');
	// The invoker keeps its message for the next time.
	EXPECT_EQ(invoker.Message(), message);
}

TEST_F(InvokerTest, RepliesGoToTheHandlerForReply)
{
	BInvoker invoker(new BMessage('invk'), BMessenger(&fTarget));
	// The target answers 'invk' with 'rply'. Without this call the answer would not be sent to
	// fReplies, which only records it.
	invoker.SetHandlerForReply(&fReplies);
	EXPECT_EQ(invoker.HandlerForReply(), &fReplies);
	EXPECT_EQ(invoker.Invoke(), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return fReplies.Seen().size() == 1; }, kPatience));
	EXPECT_EQ(fReplies.Seen()[0].what, 'rply');
}

TEST_F(InvokerTest, InvokeFailsWithoutMessageOrTarget)
{
	struct Case {
		const char* name;
		bool hasMessage;
		bool hasTarget;
		status_t expected;
	};
	// Each case lacks just one of the two things Invoke needs, so the error tells which one was
	// missing.
	const Case cases[] = {
		{"no message", false, true, B_BAD_VALUE},
		{"no target", true, false, B_BAD_PORT_ID},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BInvoker invoker;
		if (c.hasMessage)
			invoker.SetMessage(new BMessage('invk'));
		if (c.hasTarget) {
			EXPECT_EQ(invoker.SetTarget(&fTarget), B_OK);
		}
		EXPECT_EQ(invoker.Invoke(), c.expected);
	}
	BInvoker invoker;
	// Belongs to no looper, so no thread would ever handle what is sent to it, and it is refused
	// as a target.
	Recorder loose;
	EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_HANDLER);
}

} // namespace
