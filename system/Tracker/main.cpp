// Tracker [PATH...]
// Tracker --add-on FILE FOLDER [ENTRY...]
//
// Opens each path on the desktop (a folder in the file manager, a file with its preferred
// application) and ends, or runs a file-manager add-on on a folder and its selected entries and
// ends. Started without arguments it stays and serves messages sent under its signature until it
// is asked to quit.
#include "TrackerApp.h"

int main()
{
	TrackerApp app;
	app.Run();
	return app.ExitStatus();
}
