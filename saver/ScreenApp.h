// The application of the module's file when it is started as a program. Its hooks run on the
// main thread, as every application's.
#ifndef SAVER_SCREEN_APP_H
#define SAVER_SCREEN_APP_H

#include <Application.h>

// Shows the About alert and quits.
class ScreenApp : public BApplication {
public:
	ScreenApp();

	void AboutRequested() override;
};

#endif
