// Runs on its own thread, as every window; the saver draws from the runner's thread.
#ifndef SYSTEM_SCREEN_SAVER_SAVER_WINDOW_H
#define SYSTEM_SCREEN_SAVER_SAVER_WINDOW_H

#include <memory>

#include <Point.h>
#include <Window.h>

class BScreenSaver;
class SaverModule;
class SaverRunner;

// The running saver: over every monitor with the pointer hidden, ended by any key, button or
// motion of the pointer; or, for xscreensaver, inside the window it hands over, ended when
// xscreensaver ends the program.
class SaverWindow : public BWindow {
public:
	// foreign: 0 for the full screen, else the window to draw into. The state is the module's
	// saved state. On failure (no such window, a module that cannot be built) the reason goes
	// to error and the window shows nothing; Quit it.
	SaverWindow(const SaverModule& module, const BMessage& state, uint64 foreign,
		status_t* error);
	~SaverWindow() override;

	// The saver starts drawing once the window shows.
	void Show() override;
	void DispatchMessage(BMessage* message, BHandler* target) override;
	bool QuitRequested() override;

	// A pointer that moves less than this, in pixels, is a hand resting on the mouse.
	static const int kMotionSlack = 4;

private:
	bool EndsTheSaver(const BMessage* message);

	std::unique_ptr<BScreenSaver> fSaver;
	std::unique_ptr<SaverRunner> fRunner;
	const bool fFullScreen;
	bool fPointerKnown;
	BPoint fPointer;
};

#endif
