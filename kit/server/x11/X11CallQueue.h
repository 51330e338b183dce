// Post and Call are safe from any thread; RunPending runs on the server thread only.
#ifndef KIT_X11_CALL_QUEUE_H
#define KIT_X11_CALL_QUEUE_H

#include <SupportDefs.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Work for the server thread, the only thread that talks to Xlib. Posting wakes the thread through
// an eventfd that it polls beside the X connection.
class X11CallQueue {
public:
	X11CallQueue();
	~X11CallQueue();
	X11CallQueue(const X11CallQueue&) = delete;
	X11CallQueue& operator=(const X11CallQueue&) = delete;

	int WakeFd() const { return fWakeFd; }
	void SetServerThread(std::thread::id id) { fServerThread.store(id); }
	bool OnServerThread() const { return std::this_thread::get_id() == fServerThread.load(); }

	void Post(std::function<void()> work);
	// Runs the work on the server thread and waits at most the timeout for its answer; on the
	// server thread itself it runs at once.
	template<typename T>
	std::optional<T> Call(std::function<T()> work, std::chrono::milliseconds timeout);
	void RunPending();

private:
	int fWakeFd;
	std::atomic<std::thread::id> fServerThread{};
	std::mutex fLock;
	std::vector<std::function<void()>> fPending;
};

template<typename T>
std::optional<T> X11CallQueue::Call(std::function<T()> work, std::chrono::milliseconds timeout)
{
	if (OnServerThread())
		return work();
	auto answer = std::make_shared<std::promise<T>>();
	std::future<T> future = answer->get_future();
	Post([answer, work = std::move(work)] { answer->set_value(work()); });
	if (future.wait_for(timeout) != std::future_status::ready)
		return std::nullopt;
	return future.get();
}

#endif
