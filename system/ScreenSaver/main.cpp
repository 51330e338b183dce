// ScreenSaver                        the screen-saver preferences
// ScreenSaver --run [--module NAME]  the saver over the whole screen, until a key, a button or
//                                    the pointer moves
// ScreenSaver [--module NAME] -window-id ID, or with XSCREENSAVER_WINDOW set: the saver drawing
//                                    into that window, as an xscreensaver hack
#include "ScreenSaverApp.h"

int
main()
{
	ScreenSaverApp app;
	app.Run();
	return app.ExitStatus();
}
