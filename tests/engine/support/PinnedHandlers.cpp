/*
 * Makes the recording desktop when Google Test sets up its global environments, has the caller's
 * setup fill it, and then forces the one lookup that fixes the associations. Desktop may be called
 * only between SetUp and TearDown.
 */
#include "PinnedHandlers.h"

#include <Roster.h>

namespace {

PinnedHandlers* sInstalled = nullptr;
RecordingDesktop* sDesktop = nullptr;

}


PinnedHandlers*
PinnedHandlers::Install(Setup setup)
{
	sInstalled = new PinnedHandlers(std::move(setup));
	// Google Test takes ownership and deletes the environment itself.
	testing::AddGlobalTestEnvironment(sInstalled);
	return sInstalled;
}


RecordingDesktop&
PinnedHandlers::Desktop()
{
	return *sDesktop;
}


PinnedHandlers::PinnedHandlers(Setup setup)
	:
	fSetup(std::move(setup))
{
}


void
PinnedHandlers::SetUp()
{
	fDesktop = std::make_unique<RecordingDesktop>();
	sDesktop = fDesktop.get();
	fSetup(*fDesktop);
	// A lookup of a type nobody handles makes GIO read every association now.
	be_roster->Launch("x-kit-test/nobody-handles-this", 0, nullptr);
}


void
PinnedHandlers::TearDown()
{
	sDesktop = nullptr;
	fDesktop.reset();
}
