#include <gtest/gtest.h>

#include <FramePacer.h>

namespace {

using Step = FramePacer::Step;

const bigtime_t kInterval = FramePacer::kInterval;

// One message handled: its situation, when it ends, and what the window should do. A step whose
// answer is kNow presents, which starts the next interval.
struct Message {
	bool queueEmpty;
	bool forOtherThread;
	bool heldBack;
	bigtime_t when;
	Step expected;
};

bigtime_t sNow;

bigtime_t
Now()
{
	return sNow;
}

void
Replay(const std::vector<Message>& messages)
{
	FramePacer pacer;
	for (size_t i = 0; i < messages.size(); i++) {
		SCOPED_TRACE(testing::Message() << "message " << i);
		const Message& message = messages[i];
		sNow = message.when;
		const Step step = pacer.AfterMessage(message.queueEmpty, message.forOtherThread,
			message.heldBack, Now);
		EXPECT_EQ(step, message.expected);
		if (step == Step::kNow)
			pacer.StartInterval(message.when);
	}
}

TEST(FramePacerTest, DecidesWhenEachFrameGoesOut)
{
	const bigtime_t start = 1000000;
	const struct {
		const char* name;
		std::vector<Message> messages;
	} cases[] = {
		{"what answers the user goes out at once, however close",
			{{true, false, false, start, Step::kNow},
				{true, false, false, start + 1, Step::kNow},
				{true, false, false, start + 2, Step::kNow}}},
		{"the first frame of drawing from elsewhere goes at once, the next is held back",
			{{true, true, false, start, Step::kNow},
				{true, true, false, start + 100, Step::kLater}}},
		{"behind a busy queue the frame is left to the messages still coming",
			{{false, false, false, start, Step::kNow},
				{false, false, false, start + 100, Step::kLeave},
				{false, true, false, start + kInterval - 1, Step::kLeave},
				{false, false, false, start + kInterval, Step::kNow}}},
		{"a frame held back is not held again, nor presented early",
			{{true, true, false, start, Step::kNow},
				{true, true, true, start + 100, Step::kLeave},
				{true, true, true, start + kInterval + 100, Step::kLeave}}},
		{"a frame held back gives way to an answer to the user",
			{{true, true, false, start, Step::kNow},
				{true, false, true, start + 100, Step::kNow}}},
		{"an answer to the user ends the burst",
			{{true, true, false, start, Step::kNow},
				{true, false, false, start + 100, Step::kNow},
				{true, true, false, start + 200, Step::kNow},
				{true, true, false, start + 300, Step::kLater}}},
		{"once the interval is over the burst goes on at once",
			{{true, true, false, start, Step::kNow},
				{true, true, false, start + kInterval, Step::kNow},
				{true, true, false, start + kInterval + 1, Step::kLater}}},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		Replay(test.messages);
	}
}

TEST(FramePacerTest, CountsDownToTheNextFrame)
{
	FramePacer pacer;
	const bigtime_t start = 5000000;
	pacer.StartInterval(start);
	EXPECT_EQ(pacer.UntilDue(start), kInterval);
	EXPECT_EQ(pacer.UntilDue(start + 1000), kInterval - 1000);
	EXPECT_FALSE(pacer.IsDue(start + kInterval - 1));
	EXPECT_EQ(pacer.UntilDue(start + kInterval), 0);
	EXPECT_EQ(pacer.UntilDue(start + 10 * kInterval), 0);
	EXPECT_TRUE(pacer.IsDue(start + kInterval));
}

}
