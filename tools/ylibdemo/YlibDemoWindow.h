// A window: runs on its own thread once shown.
#ifndef YLIB_DEMO_WINDOW_H
#define YLIB_DEMO_WINDOW_H

#include <Window.h>

class YStringView;
class YTextControl;

// A command field with a completion list, a check box, a string view, a menu bar with a menu,
// and a button that asks for a text in an InputWindow and shows the reply in the string view.
class YlibDemoWindow : public BWindow {
public:
	YlibDemoWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	YTextControl* fCommand;
	YStringView* fReply;
};

#endif
