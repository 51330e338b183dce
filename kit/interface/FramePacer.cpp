#include "FramePacer.h"

#include <algorithm>


FramePacer::Step
FramePacer::AfterMessage(bool queueEmpty, bool forOtherThread, bool heldBack,
	bigtime_t (*clock)())
{
	if (queueEmpty && !forOtherThread) {
		fInBurst = false;
		return Step::kNow;
	}
	if (heldBack)
		return Step::kLeave;
	// The first frame of a burst goes out at once (a report from a worker thread shows without
	// delay); the ones after it wait their turn. A busy queue comes back here soon; an idle one
	// needs the frame held back for it.
	if (fInBurst && !IsDue(clock()))
		return queueEmpty ? Step::kLater : Step::kLeave;
	fInBurst = true;
	return Step::kNow;
}


bigtime_t
FramePacer::UntilDue(bigtime_t now) const
{
	return std::max<bigtime_t>(fIntervalStart + kInterval - now, 0);
}
