/*
 * Checks the thread, time, atomic and debugger calls of OS.h. The thread tests follow one life
 * cycle: spawn_thread creates a suspended thread, resume_thread starts it, kill_thread asks it to
 * stop, and a successful wait_for_thread collects the exit value and retires the id. Data handed
 * to a thread often lives on the test's stack, so the test must wait for the thread before it
 * returns. Times are in microseconds.
 */
#include <OS.h>

#include <atomic>
#include <cstring>
#include <future>
#include <pthread.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr bigtime_t kWatchdog = 10000000;

// Returns the number packed into the data pointer itself, so a test can choose the exit value
// without sharing memory with the thread.
status_t
ReturnData(void* data)
{
	return static_cast<status_t>(reinterpret_cast<intptr_t>(data));
}

// Polls for a stop request the way a helper thread of the program does, within a watchdog.
status_t
PollUntilStopped(void* data)
{
	auto* polls = static_cast<std::atomic<int32>*>(data);
	bigtime_t deadline = system_time() + kWatchdog;
	while (!thread_stop_requested() && system_time() < deadline) {
		polls->fetch_add(1);
		snooze(1000);
	}
	// The exit value tells the two ways out apart: 7 for a stop request that was seen, -7 for a
	// watchdog that ran out.
	return thread_stop_requested() ? 7 : -7;
}

// Passes on what snooze returned, so an interrupted sleep can be seen in the thread's exit value.
status_t
SnoozeLong(void*)
{
	return snooze(kWatchdog);
}

TEST(OSTest, SpawnedThreadRunsOnlyWhenResumedAndGivesItsExitValue)
{
	std::atomic<bool> ran(false);
	thread_id thread = spawn_thread([](void* data) -> status_t {
		static_cast<std::atomic<bool>*>(data)->store(true);
		return 42;
	}, "worker", B_NORMAL_PRIORITY, &ran);
	ASSERT_GT(thread, 0);
	// Gives a thread that started without being resumed 20 ms to betray itself by setting the
	// flag.
	snooze(20000);
	EXPECT_FALSE(ran);
	EXPECT_EQ(resume_thread(thread), B_OK);
	// Only a thread that has not been resumed yet can be resumed, whether or not this one has
	// already finished.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	status_t exitValue = 0;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_TRUE(ran);
	EXPECT_EQ(exitValue, 42);
	// The successful wait used up the id, so a second one finds no such thread.
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID);
}

TEST(OSTest, ExitValueIsKeptUntilWaitedFor)
{
	thread_id thread = spawn_thread(ReturnData, "quick", B_LOW_PRIORITY,
		reinterpret_cast<void*>(intptr_t(-3)));
	ASSERT_EQ(resume_thread(thread), B_OK);
	// Leaves the thread time to finish first, so the wait has to find a stored exit value instead
	// of a running thread.
	snooze(50000);
	status_t exitValue = 0;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, -3);
}

TEST(OSTest, WaitWithATimeoutGivesUpAndTheThreadCanBeWaitedForAgain)
{
	std::promise<void> release;
	std::shared_future<void> released = release.get_future().share();
	thread_id thread = spawn_thread([](void* data) -> status_t {
		static_cast<std::shared_future<void>*>(data)->wait();
		return 5;
	}, "held", B_NORMAL_PRIORITY, &released);
	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t exitValue = 0;
	const bigtime_t start = system_time();
	EXPECT_EQ(wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, 20000, &exitValue), B_TIMED_OUT);
	EXPECT_GE(system_time() - start, 20000);
	// A timeout of 0 checks without waiting. Neither timed-out wait uses up the id, so the later
	// wait can still collect the 5.
	EXPECT_EQ(wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, 0, &exitValue), B_TIMED_OUT);
	release.set_value();
	EXPECT_EQ(wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, kWatchdog, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 5);
	EXPECT_EQ(wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, 0, &exitValue), B_BAD_THREAD_ID);
}

TEST(OSTest, UnknownIdsAreRefused)
{
	struct Case {
		const char* label;
		status_t result;
	};
	const thread_id unknown = 1000000;
	// The calls run while the table is built; the loop only compares their results. Waiting for
	// the calling thread itself could never end, so it is refused with the same error as an
	// unknown id.
	const Case cases[] = {
		{ "resume", resume_thread(unknown) },
		{ "wait", wait_for_thread(unknown, nullptr) },
		{ "kill", kill_thread(unknown) },
		{ "rename", rename_thread(unknown, "x") },
		{ "wait for self", wait_for_thread(find_thread(nullptr), nullptr) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.result, B_BAD_THREAD_ID);
	}
	EXPECT_EQ(spawn_thread(nullptr, "none", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
}

TEST(OSTest, KillThreadIsAStopRequestTheThreadSees)
{
	std::atomic<int32> polls(0);
	thread_id thread = spawn_thread(PollUntilStopped, "poller", B_NORMAL_PRIORITY, &polls);
	ASSERT_EQ(resume_thread(thread), B_OK);
	bigtime_t deadline = system_time() + kWatchdog;
	// Three polls prove that the loop is running, so the request reaches a thread in the middle of
	// its work.
	while (polls.load() < 3 && system_time() < deadline)
		snooze(1000);
	// Stop requests belong to one thread; the test's own thread must not see one.
	EXPECT_FALSE(thread_stop_requested());
	EXPECT_EQ(kill_thread(thread), B_OK);
	status_t exitValue = 0;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 7);
}

TEST(OSTest, KillWakesASnoozeAtOnce)
{
	thread_id thread = spawn_thread(SnoozeLong, "sleeper", B_NORMAL_PRIORITY, nullptr);
	ASSERT_EQ(resume_thread(thread), B_OK);
	// Gives the thread time to enter its long snooze, so that the kill has a sleep to interrupt.
	snooze(20000);
	bigtime_t start = system_time();
	ASSERT_EQ(kill_thread(thread), B_OK);
	status_t exitValue = B_OK;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_INTERRUPTED);
	// The full snooze would take 10 seconds; ending within 5 shows that the kill cut it short.
	EXPECT_LT(system_time() - start, kWatchdog / 2);
}

TEST(OSTest, KilledSuspendedThreadEndsWithoutRunning)
{
	std::atomic<bool> ran(false);
	thread_id thread = spawn_thread([](void* data) -> status_t {
		static_cast<std::atomic<bool>*>(data)->store(true);
		return B_OK;
	}, "never", B_NORMAL_PRIORITY, &ran);
	// The thread was never resumed. The kill must still make it waitable, with B_INTERRUPTED
	// standing in for the exit value its function never gave.
	EXPECT_EQ(kill_thread(thread), B_OK);
	status_t exitValue = B_OK;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_FALSE(ran);
	EXPECT_EQ(exitValue, B_INTERRUPTED);
}

TEST(OSTest, RenameAndFindByName)
{
	struct Shared {
		std::promise<void> renamed;
		std::atomic<bool> done { false };
		char linuxName[32] = {};
	} shared;
	thread_id thread = spawn_thread([](void* data) -> status_t {
		auto* shared = static_cast<Shared*>(data);
		// Holds the thread until the rename is done, so the name read next is the new one.
		shared->renamed.get_future().wait_for(std::chrono::seconds(10));
		pthread_getname_np(pthread_self(), shared->linuxName, sizeof(shared->linuxName));
		bigtime_t deadline = system_time() + kWatchdog;
		// Keeps the thread alive while the test looks it up by name and reads its info.
		while (!shared->done && system_time() < deadline)
			snooze(1000);
		return B_OK;
	}, "first name", B_NORMAL_PRIORITY, &shared);
	EXPECT_EQ(find_thread("first name"), thread);
	ASSERT_EQ(resume_thread(thread), B_OK);
	snooze(10000);
	EXPECT_EQ(rename_thread(thread, "FocusAnimationThreadLong"), B_OK);
	shared.renamed.set_value();
	EXPECT_EQ(find_thread("FocusAnimationThreadLong"), thread);
	EXPECT_EQ(find_thread("first name"), B_NAME_NOT_FOUND);
	thread_info info;
	EXPECT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, "FocusAnimationThreadLong");
	shared.done = true;
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
	// Linux keeps at most 15 characters of a thread name, so the system sees a cut one while
	// find_thread and get_thread_info work with all 24.
	EXPECT_STREQ(shared.linuxName, "FocusAnimationT");
}

TEST(OSTest, EveryThreadHasItsOwnId)
{
	thread_id mine = find_thread(nullptr);
	EXPECT_GT(mine, 0);
	EXPECT_EQ(find_thread(nullptr), mine);
	// This thread was not made by spawn_thread, yet it must get an id as well.
	thread_id other = std::async(std::launch::async, [] { return find_thread(nullptr); }).get();
	EXPECT_GT(other, 0);
	EXPECT_NE(other, mine);
}

TEST(OSTest, AtomicsReturnThePreviousValue)
{
	int32 value = 5;
	// The value goes 5, 8, -2, then is set to 1; 1 | 6 gives 7 and 7 & 3 gives 3. Each call
	// returns the value from before its own step.
	EXPECT_EQ(atomic_add(&value, 3), 5);
	EXPECT_EQ(value, 8);
	EXPECT_EQ(atomic_add(&value, -10), 8);
	EXPECT_EQ(atomic_set(&value, 1), -2);
	EXPECT_EQ(atomic_or(&value, 6), 1);
	EXPECT_EQ(atomic_and(&value, 3), 7);
	EXPECT_EQ(atomic_get(&value), 3);
	int64 big = 1;
	// A sum beyond 32 bits shows that the whole 64-bit value is updated.
	EXPECT_EQ(atomic_add64(&big, 1LL << 40), 1);
	EXPECT_EQ(atomic_get64(&big), (1LL << 40) + 1);

	int32 counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++)
		threads.emplace_back([&counter] {
			for (int i = 0; i < 10000; i++)
				atomic_add(&counter, 1);
		});
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, 40000);
}

TEST(OSTest, SnoozeWaitsAndClockIsMonotonic)
{
	bigtime_t start = system_time();
	EXPECT_EQ(snooze(10000), B_OK);
	bigtime_t after = system_time();
	EXPECT_GE(after - start, 10000);
	// Takes a point in time, not a duration, hence the sum with the clock value.
	EXPECT_EQ(snooze_until(after + 5000), B_OK);
	EXPECT_GE(system_time(), after + 5000);
}

TEST(OSTest, DebuggerPrintsAndAborts)
{
	// The threadsafe style runs the test binary again for the death check instead of relying on a
	// bare fork, which is risky once a process has several threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(debugger("broken invariant"), "broken invariant");
}

} // namespace
