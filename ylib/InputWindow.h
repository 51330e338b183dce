// A window: runs on its own thread once shown; call it from elsewhere only with it locked. Its
// reply reaches the target asynchronously, on the target's looper thread.
#ifndef YLIB_INPUT_WINDOW_H
#define YLIB_INPUT_WINDOW_H

#include <Messenger.h>
#include <Window.h>

class BButton;
class BHandler;
class BTextControl;

enum : uint32 {
	// From the "set" button to the window.
	kInputWindowSet = 'setb',
	// To the target, with "value" (string): the entered text.
	kInputWindowReply = 'iwrp'
};

// A small dialog, centred on the screen, that asks for one line of text, sends it to the target
// and closes itself. It shows itself on construction; the caller only receives the reply.
class InputWindow : public BWindow {
public:
	// target is not owned; the window keeps a messenger to it, so a target gone by the time
	// the text is confirmed is told apart safely.
	InputWindow(BHandler* target, const char* title, window_type type, uint32 flags,
		uint32 workspaces);
	~InputWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void DeliverEntry();
	status_t PostReply(const char* text);

	BTextControl* fInputBar;
	BButton* fSetButton;
	BMessenger fTarget;
};

#endif
