/*
 * Runs the application object until Run returns, then deletes it.
 */
#include "Tamblet.h"

int
main()
{
	TambletApp* application = new TambletApp();
	application->Run();
	delete application;
	return 0;
}
