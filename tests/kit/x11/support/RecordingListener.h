// Records a backend window's events; BackendEvent runs on the backend's thread, the waits on the
// test's.
#ifndef TESTS_X11_RECORDING_LISTENER_H
#define TESTS_X11_RECORDING_LISTENER_H

#include <Backend.h>
#include <Message.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RecordingListener : public BackendListener {
public:
	void BackendEvent(BMessage* event) override;

	// The first recorded event (not taken before) with the code that passes the test, waiting at
	// most the timeout; null when none came. Events up to it are taken.
	std::unique_ptr<BMessage> Next(uint32 what, std::chrono::milliseconds timeout,
		std::function<bool(const BMessage&)> test = nullptr);
	void Clear();

private:
	std::mutex fLock;
	std::condition_variable fArrived;
	std::vector<std::unique_ptr<BMessage>> fEvents;
};

#endif
