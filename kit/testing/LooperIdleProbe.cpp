#include "LooperIdleProbe.h"

#include <vector>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>

namespace {

const bigtime_t kProbeTimeout = 500000;
const bigtime_t kPassInterval = 1000;

}

// A looper is idle when a probe posted to it comes back with nothing queued behind it: the probe
// waits its turn behind any message the looper holds, so none is overlooked.
bool LooperIdleProbe::AllIdle(BApplication* application)
{
	std::vector<BLooper*> loopers;
	if (application != NULL) {
		loopers.push_back(application);
		for (int32 i = 0; BWindow* window = application->WindowAt(i); i++)
			loopers.push_back(window);
	}
	for (BLooper* looper : loopers) {
		// Holding the lock keeps a quitting window from going away while its messenger is made.
		status_t locked = BLooper::LockLooperAlive(looper, kProbeTimeout);
		if (locked == B_BAD_VALUE)
			continue;
		if (locked != B_OK)
			return false;
		// A window the test itself holds (built, not yet shown) dispatches nothing.
		bool heldByTest = looper->CountLocks() > 1;
		BMessenger messenger(looper);
		looper->Unlock();
		if (heldByTest)
			continue;
		BMessage probe(_KIT_IDLE_PROBE_);
		BMessage reply;
		status_t status = messenger.SendMessage(&probe, &reply, kProbeTimeout, kProbeTimeout);
		if (status == B_BAD_PORT_ID || status == B_BAD_VALUE)
			continue;
		if (status != B_OK)
			return false;
		// The application answers as any handler does; its own queue tells the rest.
		bool idle = reply.what == B_REPLY ? reply.GetBool("idle", false)
			: looper == application && application->CountQueuedMessages() == 0;
		if (!idle)
			return false;
	}
	return true;
}

bool LooperIdleProbe::WaitIdle(BApplication* application, bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + timeout;
	int32 calmPasses = 0;
	while (system_time() < deadline) {
		calmPasses = AllIdle(application) ? calmPasses + 1 : 0;
		if (calmPasses >= 2)
			return true;
		snooze(kPassInterval);
	}
	return false;
}
