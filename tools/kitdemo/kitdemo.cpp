// Shows one window of the interface kit: a box with a string view, a check box and a button.
#include <Application.h>

#include "DemoWindow.h"

int
main()
{
	BApplication application("application/x-vnd.tessel-kitdemo");
	(new DemoWindow())->Show();
	application.Run();
	return 0;
}
