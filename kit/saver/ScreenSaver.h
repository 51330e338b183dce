// The base of a screen-saver module. A saver host creates the module through the module's
// instantiate_screen_saver, calls the configuration hooks on the thread of the window that shows
// the panel, and the saver hooks on a drawing thread of its own, with the saver view's window
// locked while a hook runs.
#ifndef KIT_SCREEN_SAVER_H
#define KIT_SCREEN_SAVER_H

#include <SupportDefs.h>

class BMessage;
class BView;

// What a host with direct screen access hands to DirectConnected; the X11 host never has such
// access, so on this system DirectConnected is never called.
struct direct_buffer_info;

class BScreenSaver {
public:
	// The state is the module's saved state (may be null); the host keeps neither pointer.
	BScreenSaver(BMessage* archive, image_id id);
	virtual ~BScreenSaver();

	// The panel: the host provides an empty view; the module adds its controls to it.
	virtual void StartConfig(BView* configView);
	virtual void StopConfig();

	// The saver: the host calls StartSaver once with the view to draw in (small when preview is
	// true), then Draw every TickSize() with the frame count from 0, then StopSaver. A result
	// other than B_OK from StartSaver ends the run before the first Draw.
	virtual status_t StartSaver(BView* view, bool preview);
	virtual void StopSaver();
	virtual void Draw(BView* view, int32 frame);

	// Direct screen access, for hosts that have it.
	virtual void DirectConnected(direct_buffer_info* info);
	virtual void DirectDraw(int32 frame);

	// Information for the host's panel, such as the module's name.
	virtual void SupplyInfo(BMessage* info) const;
	// Tells the module that modules were installed or removed.
	virtual void ModulesChanged(const BMessage* info);
	// Fills the message with the state to keep; the host hands it back at the next creation.
	virtual status_t SaveState(BMessage* into) const;

	// B_OK when the module was built as it should; the host uses no module that reports
	// anything else.
	virtual status_t InitCheck();

	// The time between two Draw calls, in microseconds.
	void SetTickSize(bigtime_t tickSize);
	bigtime_t TickSize() const;

	// Draws for onCount frames, rests for offCount, and so on; (0, 0), the default, draws always.
	void SetLoop(int32 onCount, int32 offCount);
	int32 LoopOnCount() const;
	int32 LoopOffCount() const;

	// The tick of modules that set none: 20 frames a second.
	static const bigtime_t kDefaultTickSize = 50000;

private:
	BScreenSaver(const BScreenSaver&) = delete;
	BScreenSaver& operator=(const BScreenSaver&) = delete;

	bigtime_t fTickSize;
	int32 fLoopOnCount;
	int32 fLoopOffCount;
};

// The entry every module file exports (with C linkage): a new module built from its saved state,
// owned by the caller.
extern "C" BScreenSaver* instantiate_screen_saver(BMessage* state, image_id id);

// The type of that entry, for hosts that look it up.
typedef BScreenSaver* (*instantiate_screen_saver_func)(BMessage* state, image_id id);

#endif
