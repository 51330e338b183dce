// Shows the widgets of ylib in one window.
#include <Application.h>

#include "YlibDemoWindow.h"

int
main()
{
	BApplication application("application/x-vnd.tessel-ylibdemo");
	(new YlibDemoWindow())->Show();
	application.Run();
	return 0;
}
