/*
 * Keeps one hook in an atomic that Run loads once, so the pointer it tests is the pointer it
 * calls.
 */
#include "ApplicationStartHook.h"

#include <atomic>

namespace {

std::atomic<ApplicationStartHook::Hook> sHook{nullptr};

} // namespace

void ApplicationStartHook::Set(Hook hook)
{
	sHook.store(hook);
}

void ApplicationStartHook::Run()
{
	if (Hook hook = sHook.load())
		hook();
}
