// Used by one thread at a time: a window's pacer on the window's thread, the output reader's on
// its reading thread.
#ifndef KIT_FRAME_PACER_H
#define KIT_FRAME_PACER_H

#include <OS.h>
#include <SupportDefs.h>

// Holds a stream of frames to at most one an interval (about 60 a second), so that a flood of
// changes costs drawing, or an output window's layout, once a frame. What answers the user goes
// out at once; in a burst of drawing asked for by other threads, or behind a busy queue, the first
// frame goes at once and each one after it waits out the interval since the last.
class FramePacer {
public:
	static constexpr bigtime_t kInterval = 16667;

	enum class Step {
		// Present the frame now.
		kNow,
		// Hold it back until it is due (UntilDue): nothing else would bring it.
		kLater,
		// Leave it: the messages still queued, or the frame already held back, bring it.
		kLeave
	};

	// What a window does with its drawing once a message is handled. queueEmpty: no message waits
	// behind it; forOtherThread: the message only asked for drawing on behalf of another thread;
	// heldBack: a frame is already held back. The clock is read only when the answer needs it.
	Step AfterMessage(bool queueEmpty, bool forOtherThread, bool heldBack,
		bigtime_t (*clock)() = system_time);

	// An interval starts at when: a frame was presented, or a batch took its first piece.
	void StartInterval(bigtime_t when) { fIntervalStart = when; }
	bool IsDue(bigtime_t now) const { return UntilDue(now) == 0; }
	// How long until the next frame is due; 0 once it is.
	bigtime_t UntilDue(bigtime_t now) const;

private:
	bigtime_t fIntervalStart = 0;
	// Frames are in a burst, held to the interval.
	bool fInBurst = false;
};

#endif
