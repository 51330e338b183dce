/*
 * Handlers and loopers are found by token, and each looper's lock by its address, all under one
 * mutex. The maps hold plain pointers and own neither handlers nor loopers, so these must be
 * removed before they are deleted. The locks are shared, so a caller that fetched one can keep
 * using it after its looper has gone.
 */
#include "TokenRegistry.h"

#include <Looper.h>

#include "LooperLock.h"

TokenRegistry& TokenRegistry::Default()
{
	// Never destroyed: loopers of static lifetime may unregister after static destruction began.
	static TokenRegistry* registry = new TokenRegistry;
	return *registry;
}

int32 TokenRegistry::AddHandler(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Removal does not free a number for reuse, so an old token does not lead to a newer handler.
	const int32 token = fNextToken++;
	fHandlers[token] = handler;
	return token;
}

void TokenRegistry::RemoveHandler(int32 token)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fHandlers.erase(token);
}

void TokenRegistry::AddLooper(BLooper* looper, std::shared_ptr<LooperLock> lock)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// The looper must already have its token when it is added.
	fLoopers[looper->Token()] = looper;
	fLocks[looper] = std::move(lock);
}

void TokenRegistry::RemoveLooper(BLooper* looper)
{
	std::shared_ptr<LooperLock> lock;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fLoopers.erase(looper->Token());
		auto found = fLocks.find(looper);
		if (found == fLocks.end())
			return;
		lock = std::move(found->second);
		fLocks.erase(found);
	}
	// Called after the registry's mutex is released, so the two locks are not nested here; the
	// local pointer keeps the lock object alive meanwhile.
	lock->MarkGone();
}

std::shared_ptr<LooperLock> TokenRegistry::LockFor(const BLooper* looper) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLocks.find(looper);
	return found == fLocks.end() ? nullptr : found->second;
}

std::shared_ptr<LooperLock> TokenRegistry::LockForToken(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto looper = fLoopers.find(looperToken);
	if (looper == fLoopers.end())
		return nullptr;
	auto found = fLocks.find(looper->second);
	return found == fLocks.end() ? nullptr : found->second;
}

bool TokenRegistry::IsLooperAlive(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fLoopers.count(looperToken) != 0;
}

BLooper* TokenRegistry::LooperFor(int32 looperToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(looperToken);
	// Nothing keeps the looper alive once the mutex is released on return; WithLooper is the call
	// that holds it during use.
	return found == fLoopers.end() ? nullptr : found->second;
}

BHandler* TokenRegistry::HandlerFor(int32 token) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(token);
	return found == fHandlers.end() ? nullptr : found->second;
}

status_t TokenRegistry::WithLooper(int32 looperToken,
	const std::function<status_t(BLooper*)>& action) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(looperToken);
	if (found == fLoopers.end())
		return B_BAD_PORT_ID;
	// Runs with the mutex held, which makes RemoveLooper wait until it is done. The mutex is not
	// recursive, so action must not call back into the registry.
	return action(found->second);
}
