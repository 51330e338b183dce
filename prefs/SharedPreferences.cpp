/*
 * Both calls forward to one std::mutex, so the holding thread must not lock again.
 */
#include "SharedPreferences.h"


SharedPreferences::SharedPreferences()
{
}


SharedPreferences::~SharedPreferences()
{
}


void
SharedPreferences::lock()
{
	fLock.lock();
}


void
SharedPreferences::unlock()
{
	fLock.unlock();
}
