#include "FontPreparer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_set>

#include "FontMetricsCache.h"
#include "ServerFontFace.h"

namespace {

std::mutex sLock;
std::condition_variable_any sAdded;
std::condition_variable sIdle;
std::deque<const ServerFontFace*> sWaiting;
std::unordered_set<const ServerFontFace*> sAddedOnce;
bool sPreparing = false;
std::atomic<bool> sStarted{false};

void Prepare(std::stop_token stop)
{
	std::unique_lock<std::mutex> lock(sLock);
	while (sAdded.wait(lock, stop, [] { return !sWaiting.empty(); })
		&& !stop.stop_requested()) {
		const ServerFontFace* face = sWaiting.front();
		sWaiting.pop_front();
		sPreparing = true;
		lock.unlock();
		face->Prepare();
		lock.lock();
		sPreparing = false;
		sIdle.notify_all();
	}
}

} // namespace

void FontPreparer::Start()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// Made before the thread, so that at exit they are destroyed after it is joined.
		ServerFontFace::PangoLock();
		FontMetricsCache::Shared();
		static std::jthread thread(Prepare);
		sStarted.store(true);
	});
}

void FontPreparer::Add(const ServerFontFace* face)
{
	if (!sStarted.load())
		return;
	std::lock_guard<std::mutex> guard(sLock);
	if (!sAddedOnce.insert(face).second)
		return;
	sWaiting.push_back(face);
	sAdded.notify_one();
}

void FontPreparer::Finish()
{
	std::unique_lock<std::mutex> lock(sLock);
	sWaiting.clear();
	sIdle.wait(lock, [] { return !sPreparing; });
}
