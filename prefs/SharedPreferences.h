// Any thread may use the store while it holds the lock (std::lock_guard on the store). The lock is
// taken last and held only while the store is read, changed or saved, never while waiting for a
// looper, so it cannot take part in a deadlock between windows.
#ifndef TAMBLET_SHARED_PREFERENCES_H
#define TAMBLET_SHARED_PREFERENCES_H

#include <mutex>

#include "Preferences.h"

// The settings store of a shell window, which the preferences window opened from it edits on its
// own thread. Both hold it by shared pointer, so it stays valid while either is open.
class SharedPreferences : public Preferences {
public:
	SharedPreferences();
	~SharedPreferences() override;

	void lock();
	void unlock();

private:
	std::mutex fLock;
};

#endif
