// "Tracker Find.." reaches the file manager even when it is not running: the roster starts it.
#include <InterfaceDefs.h>

#include "ShellWindow.h"
#include "support/EngineFixture.h"

namespace {

class TrackerFindTest : public EngineFixture {};

TEST_F(TrackerFindTest, TheMenuItemStartsTrackerWhenItDoesNotRun)
{
	StartWith();
	Locked(window, [&] { window->Activate(true); });
	ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
	desktop->PressKey("f", 0, B_COMMAND_KEY);
	std::vector<Call> calls = TrackerCalls(1);
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_TRUE(calls[0].empty()) << "the request travels as a message, not as an argument";
}

}
