/*
 * Checks BLocker as a recursive lock with an owner, and BAutolock as its scoped holder. The tests
 * take the lock on the test's own thread and try it from helper threads, since nesting, waiting
 * and ownership depend on which thread calls. Waits on helper futures are mostly bounded by
 * kWatchdog, so a lock that hangs is reported as a failed assertion.
 */
#include <Autolock.h>
#include <Locker.h>
#include <OS.h>

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr auto kWatchdog = std::chrono::seconds(10);

TEST(LockerTest, IsRecursiveForItsOwner)
{
	BLocker locker("recursive");
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), -1);
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
	EXPECT_STREQ(locker.Name(), "recursive");
}

TEST(LockerTest, SecondThreadWaitsUntilReleased)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	std::atomic<bool> acquired(false);
	std::promise<void> started;
	std::thread other([&] {
		// Signalled before Lock, so the wait below only proves that the thread runs; the sleep
		// after it gives the thread time to reach the lock.
		started.set_value();
		locker.Lock();
		acquired = true;
		EXPECT_TRUE(locker.IsLocked());
		locker.Unlock();
	});
	ASSERT_EQ(started.get_future().wait_for(kWatchdog), std::future_status::ready);
	// The other thread must not get through while this one holds the lock.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(acquired);
	// IsLocked answers for the calling thread, so it is false here although the lock is held.
	EXPECT_FALSE(std::async(std::launch::async, [&] { return locker.IsLocked(); }).get());
	locker.Unlock();
	other.join();
	EXPECT_TRUE(acquired);
}

TEST(LockerTest, LockWithTimeoutTimesOutWhileHeldElsewhere)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	struct Case {
		bigtime_t timeout;
	};
	for (Case c : { Case { 0 }, Case { 20000 } }) {
		SCOPED_TRACE(c.timeout);
		// The attempt needs a thread of its own, because the owner would simply nest, as the
		// LockWithTimeout(0) after the loop does.
		auto attempt = std::async(std::launch::async, [&] {
			bigtime_t start = system_time();
			status_t status = locker.LockWithTimeout(c.timeout);
			return std::make_pair(status, system_time() - start);
		});
		ASSERT_EQ(attempt.wait_for(kWatchdog), std::future_status::ready);
		auto [status, waited] = attempt.get();
		EXPECT_EQ(status, B_TIMED_OUT);
		EXPECT_GE(waited, c.timeout);
	}
	EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
	EXPECT_EQ(locker.CountLocks(), 2);
	// The lock was taken twice, by Lock and by LockWithTimeout, so it takes two unlocks before
	// another thread can get it.
	locker.Unlock();
	locker.Unlock();
	auto free = std::async(std::launch::async, [&] {
		status_t status = locker.LockWithTimeout(1000000);
		locker.Unlock();
		return status;
	});
	ASSERT_EQ(free.wait_for(kWatchdog), std::future_status::ready);
	EXPECT_EQ(free.get(), B_OK);
}

TEST(LockerTest, UnlockByAnotherThreadChangesNothing)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	// An unlock from a thread that is not the owner must leave both the owner and the count as
	// they were.
	std::thread([&] { locker.Unlock(); }).join();
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
}

TEST(LockerTest, AutolockHoldsForItsScope)
{
	BLocker locker;
	{
		BAutolock lock(locker);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
		BAutolock nested(&locker);
		EXPECT_EQ(locker.CountLocks(), 2);
		// This gives back only the nested level; the outer holder keeps the lock until the scope
		// ends.
		nested.Unlock();
		EXPECT_EQ(locker.CountLocks(), 1);
	}
	EXPECT_FALSE(locker.IsLocked());
	// A null locker is accepted and simply leaves the holder without a lock.
	BAutolock none(static_cast<BLocker*>(nullptr));
	EXPECT_FALSE(none.IsLocked());
}

TEST(LockerTest, GuardsACounterAcrossThreads)
{
	BLocker locker;
	int32 counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 2000; i++) {
				// The increment is a plain read and write, so without the lock updates could be
				// lost and the sum would fall short of 4 * 2000 = 8000.
				BAutolock lock(locker);
				counter++;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, 8000);
}

} // namespace
