// Threads, time and atomic operations of the kit. Every call is safe from any thread.
//
// Thread ids are small positive numbers of the kit's own registry, not pthread ids. A thread made
// by spawn_thread starts suspended and runs once resume_thread (or wait_for_thread) starts it.
// When it ends it keeps its exit value until a wait_for_thread collects it. Threads the kit did
// not start (the main thread, say) get an id the first time they ask for one.
//
// kill_thread does not end a thread at once, as no Linux thread can be ended safely from outside.
// It is a stop request: it sets the target's flag, which the thread reads with
// thread_stop_requested() and honours by returning from its function. A snooze in the target
// wakes at once with B_INTERRUPTED, so a thread that polls in a snooze loop stops promptly. A
// thread that was never resumed ends without running.
#ifndef KIT_OS_H
#define KIT_OS_H

#include <SupportDefs.h>

#define B_OS_NAME_LENGTH 32

enum {
	B_IDLE_PRIORITY = 0,
	B_LOWEST_ACTIVE_PRIORITY = 1,
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120,
};

typedef status_t (*thread_func)(void* data);

struct thread_info {
	thread_id thread;
	char name[B_OS_NAME_LENGTH];
	int32 priority;
};

// A new suspended thread running func(data); its id, or B_NO_MEMORY when none could be made.
// Priorities are recorded but do not change the Linux scheduling.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
// B_BAD_THREAD_ID for an unknown id, B_BAD_THREAD_STATE when it already runs.
status_t resume_thread(thread_id thread);
// Waits until the thread has ended and gives its exit value; the id is then gone.
// B_BAD_THREAD_ID for an unknown id or the calling thread itself.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
enum : uint32 {
	B_RELATIVE_TIMEOUT = 0x8
};
// As wait_for_thread; with B_RELATIVE_TIMEOUT it gives up after timeout microseconds with
// B_TIMED_OUT, and the thread stays to be waited for again.
status_t wait_for_thread_etc(thread_id thread, uint32 flags, bigtime_t timeout,
	status_t* exitValue);
// The stop request described above; B_BAD_THREAD_ID for an unknown or finished thread.
status_t kill_thread(thread_id thread);
// True when a kill_thread has asked the calling thread to stop.
bool thread_stop_requested();
// Names the thread; Linux sees at most the first 15 bytes.
status_t rename_thread(thread_id thread, const char* newName);
// The id of the living thread with this name, the calling thread's for null; B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
status_t get_thread_info(thread_id thread, thread_info* info);

// Sleeps the given microseconds; B_INTERRUPTED when a stop request ends it early.
status_t snooze(bigtime_t microseconds);
// Sleeps until the given system_time(); as snooze otherwise.
status_t snooze_until(bigtime_t time, int timeBase = 0);
// Microseconds of a monotonic clock.
bigtime_t system_time();

// Atomic operations on plain variables; each returns the value before the change.
int32 atomic_add(int32* value, int32 addValue);
int32 atomic_and(int32* value, int32 andValue);
int32 atomic_or(int32* value, int32 orValue);
int32 atomic_set(int32* value, int32 newValue);
int32 atomic_get(int32* value);
int64 atomic_add64(int64* value, int64 addValue);
int64 atomic_set64(int64* value, int64 newValue);
int64 atomic_get64(int64* value);

// Prints the message to standard error and aborts the program.
[[noreturn]] void debugger(const char* message);

#endif
