#include "RecordingListener.h"

void RecordingListener::BackendEvent(BMessage* event)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fEvents.emplace_back(event);
	}
	fArrived.notify_all();
}

std::unique_ptr<BMessage> RecordingListener::Next(uint32 what, std::chrono::milliseconds timeout,
	std::function<bool(const BMessage&)> test)
{
	std::unique_lock<std::mutex> lock(fLock);
	auto take = [&]() -> std::unique_ptr<BMessage> {
		for (size_t i = 0; i < fEvents.size(); i++) {
			if (fEvents[i]->what == what && (!test || test(*fEvents[i]))) {
				std::unique_ptr<BMessage> found = std::move(fEvents[i]);
				fEvents.erase(fEvents.begin(), fEvents.begin() + i + 1);
				return found;
			}
		}
		return nullptr;
	};
	std::unique_ptr<BMessage> found;
	fArrived.wait_for(lock, timeout, [&] { return (found = take()) != nullptr; });
	return found;
}

void RecordingListener::Clear()
{
	std::lock_guard<std::mutex> lock(fLock);
	fEvents.clear();
}
