/*
 * Takes the lock on construction and releases it once at most, through Unlock or destruction.
 */
#include <Autolock.h>

BAutolock::BAutolock(BLocker* locker)
	:
	fLocker(locker),
	fLocked(locker != nullptr && locker->Lock())
{
}

BAutolock::BAutolock(BLocker& locker)
	:
	BAutolock(&locker)
{
}

BAutolock::~BAutolock()
{
	Unlock();
}

void
BAutolock::Unlock()
{
	if (fLocked)
		fLocker->Unlock();
	fLocked = false;
}
