// The demo's one window. Runs on its own thread; its hooks run there with the window locked.
#ifndef KITDEMO_DEMO_WINDOW_H
#define KITDEMO_DEMO_WINDOW_H

#include <Window.h>

class BCheckBox;
class BStringView;

class DemoWindow : public BWindow {
public:
	DemoWindow();

	void MessageReceived(BMessage* message) override;

private:
	BStringView* fStatus;
	BCheckBox* fCheck;
	int32 fPresses;
};

#endif
