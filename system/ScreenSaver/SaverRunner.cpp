#include "SaverRunner.h"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include <OS.h>
#include <ScreenSaver.h>
#include <View.h>
#include <Window.h>

namespace {

// How often the drawing thread looks again for the window's lock while it stops.
const bigtime_t kLockRetry = 50000;
// Between asking the commands to end and ending them by force.
const bigtime_t kTermGrace = 200000;

// The processes this one has started (the host starts none itself but for its modules).
std::vector<pid_t>
Children()
{
	std::vector<pid_t> children;
	DIR* processes = opendir("/proc");
	if (processes == NULL)
		return children;
	const pid_t self = getpid();
	while (dirent* entry = readdir(processes)) {
		const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
		if (pid <= 0)
			continue;
		std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
		std::string line;
		std::getline(stat, line);
		// "pid (name) state ppid ...": the name may hold blanks and parentheses.
		const std::string::size_type close = line.rfind(')');
		if (close == std::string::npos)
			continue;
		char state;
		int parent = 0;
		if (sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == self)
			children.push_back(pid);
	}
	closedir(processes);
	return children;
}

// A child that leads a group of its own (as Nocturo's commands do) takes its whole group with
// it: a pipeline, a job it put in the background.
void
SignalChildren(int signal)
{
	for (pid_t child : Children()) {
		if (getpgid(child) == child)
			kill(-child, signal);
		else
			kill(child, signal);
	}
}

// Lets go of every hold this thread has on the window, and takes them again when it ends.
class ReleasedWindow {
public:
	explicit ReleasedWindow(BWindow* window)
		:
		fWindow(window),
		fCount(0)
	{
		while (fWindow != NULL && fWindow->IsLocked()) {
			fWindow->Unlock();
			fCount++;
		}
	}

	~ReleasedWindow()
	{
		for (int32 i = 0; i < fCount; i++)
			fWindow->Lock();
	}

private:
	BWindow* fWindow;
	int32 fCount;
};

} // namespace


SaverRunner::SaverRunner(BScreenSaver* saver, BView* view, bool preview)
	:
	fSaver(saver),
	fView(view),
	fWindow(view->Window()),
	fPreview(preview),
	fStopping(false),
	fDone(false)
{
}


SaverRunner::~SaverRunner()
{
	Stop();
}


status_t
SaverRunner::Start()
{
	if (fWindow == NULL || !fWindow->Lock())
		return B_BAD_VALUE;
	const status_t status = fSaver->StartSaver(fView, fPreview);
	fWindow->Unlock();
	if (status != B_OK)
		return status;
	fStopping.store(false);
	fDone = false;
	fThread = std::thread([this] { Run(); });
	return B_OK;
}


void
SaverRunner::Stop()
{
	if (!fThread.joinable())
		return;
	{
		ReleasedWindow released(fWindow);
		{
			std::lock_guard<std::mutex> lock(fLock);
			fStopping.store(true);
		}
		fWake.notify_all();
		if (!WaitForDrawing(kGrace))
			EndDrawing();
		fThread.join();
	}
	if (fWindow->Lock()) {
		fSaver->StopSaver();
		fWindow->Unlock();
	}
}


// Draw every tick; with a loop set, only in its on phase.
void
SaverRunner::Run()
{
	rename_thread(find_thread(NULL), "saver drawing");
	bigtime_t next = system_time();
	for (int32 tick = 0, frame = 0; !fStopping.load(); tick++) {
		if (InOnPhase(tick)) {
			if (!LockWindow())
				break;
			fSaver->Draw(fView, frame++);
			fWindow->Unlock();
		}
		next += fSaver->TickSize();
		// A Draw that took longer than a tick delays the next one instead of starting a burst.
		next = std::max(next, system_time());
		WaitForTick(next);
	}
	std::lock_guard<std::mutex> lock(fLock);
	fDone = true;
	fWake.notify_all();
}


// The window may be held by the one who stops the saver: the attempt is repeated until the lock
// is had or the saver stops.
bool
SaverRunner::LockWindow()
{
	while (!fStopping.load()) {
		if (fWindow->LockWithTimeout(kLockRetry) == B_OK) {
			if (!fStopping.load())
				return true;
			fWindow->Unlock();
		}
	}
	return false;
}


bool
SaverRunner::InOnPhase(int32 tick) const
{
	const int32 on = fSaver->LoopOnCount();
	const int32 off = fSaver->LoopOffCount();
	if (on <= 0 || off <= 0)
		return true;
	return tick % (on + off) < on;
}


void
SaverRunner::WaitForTick(bigtime_t when)
{
	std::unique_lock<std::mutex> lock(fLock);
	const bigtime_t wait = when - system_time();
	if (wait > 0) {
		fWake.wait_for(lock, std::chrono::microseconds(wait),
			[this] { return fStopping.load(); });
	}
}


bool
SaverRunner::WaitForDrawing(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	return fWake.wait_for(lock, std::chrono::microseconds(timeout), [this] { return fDone; });
}


// The Draw still runs: end what it waits for, first asking, then by force, and again for any
// command the module starts after (with repeat on, Nocturo starts the next run at once).
void
SaverRunner::EndDrawing()
{
	SignalChildren(SIGTERM);
	if (WaitForDrawing(kTermGrace))
		return;
	do
		SignalChildren(SIGKILL);
	while (!WaitForDrawing(kLockRetry));
}
