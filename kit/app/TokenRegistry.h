// The process's registry of live handlers and loopers; every call is safe from any thread. A
// messenger names its target by tokens and asks here whether the target still exists.
#ifndef KIT_TOKEN_REGISTRY_H
#define KIT_TOKEN_REGISTRY_H

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <SupportDefs.h>

class BHandler;
class BLooper;
class LooperLock;

class TokenRegistry {
public:
	static TokenRegistry& Default();

	int32 AddHandler(BHandler* handler);
	void RemoveHandler(int32 token);

	void AddLooper(BLooper* looper, std::shared_ptr<LooperLock> lock);
	void RemoveLooper(BLooper* looper);

	// Null once the looper is gone; the pointer is compared, never followed.
	std::shared_ptr<LooperLock> LockFor(const BLooper* looper) const;
	// The same by token, so that a looper made since at the address of a deleted one is not taken
	// for it.
	std::shared_ptr<LooperLock> LockForToken(int32 looperToken) const;
	bool IsLooperAlive(int32 looperToken) const;
	BLooper* LooperFor(int32 looperToken) const;
	BHandler* HandlerFor(int32 token) const;
	// Calls action with the looper while it cannot be deleted; B_BAD_PORT_ID when it is gone.
	// action must not lock a looper or wait.
	status_t WithLooper(int32 looperToken, const std::function<status_t(BLooper*)>& action) const;

private:
	mutable std::mutex fMutex;
	int32 fNextToken = 1;
	std::unordered_map<int32, BHandler*> fHandlers;
	std::unordered_map<int32, BLooper*> fLoopers;
	std::unordered_map<const BLooper*, std::shared_ptr<LooperLock>> fLocks;
};

#endif
