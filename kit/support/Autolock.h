// Holds a BLocker for one scope; lives on the stack of the thread that made it.
#ifndef KIT_AUTOLOCK_H
#define KIT_AUTOLOCK_H

#include <Locker.h>

class BAutolock {
public:
	BAutolock(BLocker* locker);
	BAutolock(BLocker& locker);
	~BAutolock();

	// Whether the lock was taken (false for a null locker).
	bool IsLocked() const { return fLocked; }
	// Releases the lock before the scope ends.
	void Unlock();

private:
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	BLocker* fLocker;
	bool fLocked;
};

#endif
