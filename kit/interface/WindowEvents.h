// Takes the display server's events for one window to the window's queue. Called on the
// backend's thread; it only posts, and never waits for the window.
#ifndef KIT_WINDOW_EVENTS_H
#define KIT_WINDOW_EVENTS_H

#include <Backend.h>

class BLooper;

class WindowEvents : public BackendListener {
public:
	explicit WindowEvents(BLooper* window);

	void BackendEvent(BMessage* event) override;

private:
	BLooper* fWindow;
};

#endif
