// BMessageRunner: how many messages it sends, and that it stops when told.
#include <atomic>

#include <gtest/gtest.h>

#include <Looper.h>
#include <Message.h>
#include <MessageRunner.h>
#include <OS.h>

#include "kit/app/support/AppTestSupport.h"

namespace {

// Both are in microseconds: wait at most 5 seconds for something to happen, and send every 5
// milliseconds.
const bigtime_t kPatience = 5000000;
const bigtime_t kInterval = 5000;

class Counter : public BLooper {
public:
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'tick')
			ticks.fetch_add(1);
		else
			BLooper::MessageReceived(message);
	}

	// Raised in the looper's thread and read from the test's thread, hence atomic.
	std::atomic<int> ticks{0};
};

class BMessageRunnerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fCounter = new Counter;
		fCounter->Run();
	}

	void TearDown() override
	{
		// Quit() must be called with the looper locked and deletes it, so there is no delete for
		// fCounter.
		ASSERT_TRUE(fCounter->Lock());
		fCounter->Quit();
	}

	Counter* fCounter = NULL;
	BMessage fTick{'tick'};
};

TEST_F(BMessageRunnerTest, SendsTheGivenNumberOfTimes)
{
	BMessageRunner runner(BMessenger(fCounter), &fTick, kInterval, 3);
	ASSERT_EQ(runner.InitCheck(), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return fCounter->ticks.load() == 3; }, kPatience));
	// Leaves time for ten more sends, so that a fourth message would show up.
	snooze(10 * kInterval);
	EXPECT_EQ(fCounter->ticks.load(), 3);
	// Once its count is used up, the runner has nothing left to report.
	EXPECT_EQ(runner.GetInfo(NULL, NULL), B_BAD_VALUE);
}

TEST_F(BMessageRunnerTest, ForeverStopsWhenDeleted)
{
	auto runner = std::make_unique<BMessageRunner>(BMessenger(fCounter), &fTick, kInterval);
	// At least 3, because more ticks may arrive between two looks at the counter.
	ASSERT_TRUE(WaitUntil([&] { return fCounter->ticks.load() >= 3; }, kPatience));
	bigtime_t interval = 0;
	int32 count = 0;
	EXPECT_EQ(runner->GetInfo(&interval, &count), B_OK);
	EXPECT_EQ(interval, kInterval);
	// A negative count stands for sending without end.
	EXPECT_LT(count, 0);
	runner.reset();
	// Whatever was sent before the runner stopped is handled; nothing comes after.
	BMessage reply;
	ASSERT_EQ(BMessenger(fCounter).SendMessage('sync', &reply), B_OK);
	const int stopped = fCounter->ticks.load();
	snooze(10 * kInterval);
	EXPECT_EQ(fCounter->ticks.load(), stopped);
}

TEST_F(BMessageRunnerTest, SetCountAndSetIntervalChangeARunningRunner)
{
	// The first interval is 50 seconds, far beyond the 5 seconds waited below, so the test passes
	// only if SetInterval also cuts short the wait already under way.
	BMessageRunner runner(BMessenger(fCounter), &fTick, 10 * kPatience);
	EXPECT_EQ(runner.SetInterval(kInterval), B_OK);
	EXPECT_EQ(runner.SetCount(2), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return fCounter->ticks.load() == 2; }, kPatience));
	snooze(10 * kInterval);
	EXPECT_EQ(fCounter->ticks.load(), 2);
}

TEST_F(BMessageRunnerTest, RefusesWhatCannotRun)
{
	struct Case {
		const char* name;
		bool hasMessage;
		bigtime_t interval;
		int32 count;
	};
	const Case cases[] = {
		{"no message", false, kInterval, 1},
		{"zero interval", true, 0, 1},
		{"negative interval", true, -5, 1},
		{"zero count", true, kInterval, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessageRunner runner(BMessenger(fCounter), c.hasMessage ? &fTick : NULL, c.interval,
			c.count);
		EXPECT_EQ(runner.InitCheck(), B_BAD_VALUE);
		// Setting a valid count afterwards must not bring a refused runner to life.
		EXPECT_EQ(runner.SetCount(1), B_BAD_VALUE);
	}
	snooze(5 * kInterval);
	EXPECT_EQ(fCounter->ticks.load(), 0);
}

} // namespace
