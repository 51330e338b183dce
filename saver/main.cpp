// The module's file started as a program: it shows the About alert and ends.
#include "ScreenApp.h"

int
main()
{
	ScreenApp app;
	app.Run();
	return 0;
}
