#include "ApplicationHooks.h"

#include <atomic>

namespace {

std::atomic<ApplicationHooks::Hook> sStart{nullptr};
std::atomic<ApplicationHooks::Hook> sEnd{nullptr};

void RunHook(const std::atomic<ApplicationHooks::Hook>& slot)
{
	if (ApplicationHooks::Hook hook = slot.load())
		hook();
}

} // namespace

void ApplicationHooks::Set(Hook start, Hook end)
{
	sStart.store(start);
	sEnd.store(end);
}

void ApplicationHooks::RunStart()
{
	RunHook(sStart);
}

void ApplicationHooks::RunEnd()
{
	RunHook(sEnd);
}
