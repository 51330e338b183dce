// Tells when an application's loopers (it and its windows) have nothing left to do, by posting
// each a probe. Called from a test's own thread, holding no looper's lock but those of windows the
// test built and holds (they dispatch nothing, so they count as idle).
#ifndef KIT_LOOPER_IDLE_PROBE_H
#define KIT_LOOPER_IDLE_PROBE_H

#include <SupportDefs.h>

class BApplication;

class LooperIdleProbe {
public:
	// True when every looper has an empty queue and no message in hand; true for no application.
	static bool AllIdle(BApplication* application);
	// True once AllIdle held twice in a row; false when that did not happen within the timeout.
	static bool WaitIdle(BApplication* application, bigtime_t timeout);
};

#endif
