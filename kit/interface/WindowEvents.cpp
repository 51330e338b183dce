/*
 * Takes ownership of each event: posts it to the window, then deletes it.
 */
#include "WindowEvents.h"

#include <Looper.h>
#include <Message.h>

WindowEvents::WindowEvents(BLooper* window)
	:
	fWindow(window)
{
}

void WindowEvents::BackendEvent(BMessage* event)
{
	fWindow->PostMessage(event, fWindow);
	delete event;
}
