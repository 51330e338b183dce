#include <atomic>

#include <OS.h>
#include <PointerWatch.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

class PointerWatchTest : public DesktopFixture {
protected:
	// A kit thread blocked in a wait without limit; its exit value tells how the wait ended.
	thread_id StartWaiter()
	{
		thread_id waiter = spawn_thread([](void* data) -> status_t {
			static_cast<std::atomic<bool>*>(data)->store(true);
			return BPointerWatch::WaitUntilOverWindows() ? 1 : 0;
		}, "pointer waiter", B_NORMAL_PRIORITY, &started);
		resume_thread(waiter);
		EXPECT_TRUE(desktop->WaitFor([&] { return started.load(); }));
		snooze(20000);
		return waiter;
	}

	status_t Collect(thread_id waiter)
	{
		status_t result = -1;
		// A waiter that never ends fails the test through the test's time limit.
		wait_for_thread(waiter, &result);
		return result;
	}

	std::atomic<bool> started{false};
};

TEST_F(PointerWatchTest, WaitEndsWhenThePointerComesOverAShownWindow)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "watched", B_TITLED_WINDOW, 0);
	ShowAndSettle(window);
	desktop->MovePointer(BPoint(20, 20));
	EXPECT_FALSE(BPointerWatch::WaitUntilOverWindows(0));

	thread_id waiter = StartWaiter();
	desktop->MovePointer(BPoint(150, 150));
	EXPECT_EQ(Collect(waiter), 1);
	EXPECT_TRUE(BPointerWatch::WaitUntilOverWindows(0));

	Locked(window, [&] { window->Hide(); });
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_FALSE(BPointerWatch::WaitUntilOverWindows(0)) << "a hidden window holds no pointer";
}

TEST_F(PointerWatchTest, StoppedThreadLeavesItsWait)
{
	desktop->MovePointer(BPoint(20, 20));
	thread_id waiter = StartWaiter();
	kill_thread(waiter);
	BPointerWatch::Interrupt();
	EXPECT_EQ(Collect(waiter), 0);
}

}
