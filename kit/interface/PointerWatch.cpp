#include "PointerWatch.h"

#include <Backend.h>

#include "ServerLink.h"

bool
BPointerWatch::WaitUntilOverWindows(bigtime_t timeout)
{
	return ServerLink::Get()->WaitForPointerOverWindows(timeout);
}


void
BPointerWatch::Interrupt()
{
	ServerLink::Get()->WakePointerWaiters();
}
