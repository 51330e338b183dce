/*
 * Pushes entries into a RecentListQueue whose writer is deliberately slow, then compares what was
 * written with what was pushed. The writer appends to a vector under a mutex, so the test thread
 * can read it while writing may still go on. The read has to come after Flush() or after the
 * queue's destruction, because either of these makes the result complete.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "RecentListQueue.h"

namespace {

// Records what the queue hands it, slowly, so that entries pile up behind a write in progress.
class SlowRecorder {
public:
	// The returned function holds a pointer to this recorder, so the recorder has to outlive the
	// queue. Each test declares it before the queue for that.
	RecentListQueue::Writer Writer()
	{
		return [this](const RecentListQueue::Entry& entry) {
			// Sleeping before the lock is taken keeps Written() from waiting out the delay.
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			std::lock_guard<std::mutex> guard(fLock);
			fWritten.push_back(entry.path + "|" + entry.appSignature);
		};
	}

	std::vector<std::string> Written()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fWritten;
	}

private:
	std::mutex fLock;
	std::vector<std::string> fWritten;
};

TEST(RecentListQueueTest, FlushWaitsForEveryEntryInTheOrderPushed)
{
	SlowRecorder recorder;
	RecentListQueue queue(recorder.Writer());
	queue.Push({"/a", "application/x-one"});
	queue.Push({"/b", ""});
	queue.Push({"/c", "application/x-two"});
	queue.Flush();
	EXPECT_EQ(recorder.Written(),
		(std::vector<std::string>{"/a|application/x-one", "/b|", "/c|application/x-two"}));
}

TEST(RecentListQueueTest, EntriesAfterAnIdleSpellAreWrittenToo)
{
	SlowRecorder recorder;
	RecentListQueue queue(recorder.Writer());
	for (const char* path : {"/first", "/second"}) {
		queue.Push({path, ""});
		queue.Flush();
		// Leaves the emptied queue idle, so the second push has to get writing going again.
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(recorder.Written(), (std::vector<std::string>{"/first|", "/second|"}));
}

TEST(RecentListQueueTest, NothingPushedFromSeveralThreadsIsLost)
{
	SlowRecorder recorder;
	const int kThreads = 4;
	const int kEach = 10;
	{
		RecentListQueue queue(recorder.Writer());
		std::vector<std::thread> pushers;
		for (int t = 0; t < kThreads; t++) {
			pushers.emplace_back([&queue, t] {
				for (int i = 0; i < kEach; i++)
					queue.Push({"/" + std::to_string(t) + "/" + std::to_string(i), ""});
			});
		}
		for (std::thread& pusher : pushers)
			pusher.join();
		// The queue's end drains what is left, as at the program's exit.
	}
	const std::vector<std::string> written = recorder.Written();
	ASSERT_EQ(written.size(), size_t(kThreads * kEach));
	for (int t = 0; t < kThreads; t++) {
		// Each thread's entries keep their order among the others'.
		int next = 0;
		for (const std::string& line : written) {
			const std::string prefix = "/" + std::to_string(t) + "/";
			// Matches at the start of the line only. For t = 1 and next = 3 the expected line is
			// "/1/3|", with the empty signature after the bar.
			if (line.rfind(prefix, 0) == 0) {
				EXPECT_EQ(line, prefix + std::to_string(next++) + "|");
			}
		}
		EXPECT_EQ(next, kEach);
	}
}

} // namespace
