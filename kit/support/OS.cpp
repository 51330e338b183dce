#include <OS.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/futex.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Linux keeps 15 bytes of a thread's name.
constexpr size_t kLinuxNameLength = 15;

// Waits longer than a few years would overflow the clock's arithmetic; they wait for ever.
constexpr bigtime_t kLongestTimedWait = 100LL * 365 * 24 * 3600 * 1000000;

// A record only moves forward through these states. Adopted threads start at kRunning, and a
// finished kit thread stays registered until a wait collects it.
enum class ThreadState { kSuspended, kRunning, kFinished };

// One kit thread. Every field but the stop flag is guarded by the registry's mutex.
struct ThreadRecord {
	thread_id id = -1;
	std::string name;
	int32 priority = B_NORMAL_PRIORITY;
	thread_func func = nullptr;
	void* data = nullptr;
	ThreadState state = ThreadState::kSuspended;
	status_t exitValue = B_OK;
	pthread_t handle {};
	std::atomic<bool> stopRequested { false };
	// Becomes 1 with the stop request; a snoozing thread sleeps on it as a futex, so that a
	// sleep costs one system call and the stop request still ends it at once.
	std::atomic<int32> stopWord { 0 };
	std::condition_variable changed;
};

typedef std::shared_ptr<ThreadRecord> RecordRef;

// Not recursive, so CurrentRecord(), which may take it, must be called before locking it.
std::mutex sRegistryLock;
std::unordered_map<thread_id, RecordRef> sThreads;
// Ids count up from 1, which keeps them apart from negative status codes and from the -1 that
// marks a free BLocker.
thread_id sNextId = 1;

// Removes a thread the kit adopted (rather than started) from the registry when it ends.
struct AdoptedThread {
	RecordRef record;

	// Runs at thread exit through the thread-local tAdopted. Threads started by the kit leave its
	// record null, so their entries survive for wait_for_thread to read.
	~AdoptedThread()
	{
		if (record == nullptr)
			return;
		std::lock_guard<std::mutex> guard(sRegistryLock);
		sThreads.erase(record->id);
	}
};

thread_local RecordRef tCurrent;
thread_local AdoptedThread tAdopted;

void
ApplyLinuxName(pthread_t handle, const std::string& name)
{
	// pthread_setname_np rejects a longer name outright instead of shortening it, so the cut is
	// made here; the record keeps the longer name.
	pthread_setname_np(handle, name.substr(0, kLinuxNameLength).c_str());
}

RecordRef
NewRecordLocked(const char* name, int32 priority)
{
	RecordRef record = std::make_shared<ThreadRecord>();
	record->id = sNextId++;
	record->name = name != nullptr ? std::string(name).substr(0, B_OS_NAME_LENGTH - 1) : "";
	record->priority = priority;
	sThreads[record->id] = record;
	return record;
}

RecordRef
CurrentRecord()
{
	// After the first call a thread finds its record here without touching the registry lock.
	if (tCurrent != nullptr)
		return tCurrent;
	char name[B_OS_NAME_LENGTH] = {};
	pthread_getname_np(pthread_self(), name, sizeof(name));
	std::lock_guard<std::mutex> guard(sRegistryLock);
	tCurrent = NewRecordLocked(name, B_NORMAL_PRIORITY);
	// func stays null in an adopted record, which is how wait_for_thread_etc recognises and
	// refuses it.
	tCurrent->state = ThreadState::kRunning;
	tCurrent->handle = pthread_self();
	tAdopted.record = tCurrent;
	return tCurrent;
}

RecordRef
FindRecordLocked(thread_id id)
{
	auto found = sThreads.find(id);
	return found == sThreads.end() ? nullptr : found->second;
}

void*
RunThread(void* argument)
{
	// Takes over the heap-allocated reference made by StartLocked, so it is freed when this
	// function returns.
	std::unique_ptr<RecordRef> owned(static_cast<RecordRef*>(argument));
	RecordRef record = *owned;
	tCurrent = record;
	{
		std::lock_guard<std::mutex> guard(sRegistryLock);
		record->handle = pthread_self();
		ApplyLinuxName(record->handle, record->name);
	}
	// A thread killed before it got this far never enters its function. The function runs without
	// the registry lock, so it can call the kit freely; func and data were set before the start.
	status_t exitValue = record->stopRequested.load() ? B_INTERRUPTED : record->func(record->data);
	std::lock_guard<std::mutex> guard(sRegistryLock);
	record->exitValue = exitValue;
	// Set under the lock together with the exit value, so a waiter that sees kFinished also sees
	// the final value.
	record->state = ThreadState::kFinished;
	record->changed.notify_all();
	return nullptr;
}

status_t
StartLocked(const RecordRef& record)
{
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	// The new thread needs a reference of its own, since the caller's may be gone before it runs.
	// Ownership passes over only if pthread_create succeeds.
	RecordRef* argument = new RecordRef(record);
	pthread_t handle;
	int error = pthread_create(&handle, &attributes, RunThread, argument);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		delete argument;
		return B_NO_MEMORY;
	}
	// Setting this after creation is still in time: RunThread needs the registry lock, held here,
	// before it can go on to mark the record finished.
	record->state = ThreadState::kRunning;
	return B_OK;
}

} // namespace

thread_id
spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	if (func == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(sRegistryLock);
	RecordRef record = NewRecordLocked(name, priority);
	record->func = func;
	record->data = data;
	return record->id;
}

status_t
resume_thread(thread_id thread)
{
	std::lock_guard<std::mutex> guard(sRegistryLock);
	RecordRef record = FindRecordLocked(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	if (record->state != ThreadState::kSuspended)
		return B_BAD_THREAD_STATE;
	return StartLocked(record);
}

status_t
wait_for_thread(thread_id thread, status_t* exitValue)
{
	return wait_for_thread_etc(thread, 0, B_INFINITE_TIMEOUT, exitValue);
}

status_t
wait_for_thread_etc(thread_id thread, uint32 flags, bigtime_t timeout, status_t* exitValue)
{
	RecordRef self = CurrentRecord();
	std::unique_lock<std::mutex> guard(sRegistryLock);
	RecordRef record = FindRecordLocked(thread);
	if (record == nullptr || record == self || record->func == nullptr)
		return B_BAD_THREAD_ID;
	if (record->state == ThreadState::kSuspended) {
		status_t started = StartLocked(record);
		if (started != B_OK)
			return started;
	}
	auto finished = [&record] { return record->state == ThreadState::kFinished; };
	if ((flags & B_RELATIVE_TIMEOUT) == 0 || timeout == B_INFINITE_TIMEOUT)
		record->changed.wait(guard, finished);
	else if (!record->changed.wait_for(guard,
		std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)), finished))
		return B_TIMED_OUT;
	sThreads.erase(thread);
	if (exitValue != nullptr)
		*exitValue = record->exitValue;
	return B_OK;
}

status_t
kill_thread(thread_id thread)
{
	std::lock_guard<std::mutex> guard(sRegistryLock);
	RecordRef record = FindRecordLocked(thread);
	if (record == nullptr || record->state == ThreadState::kFinished)
		return B_BAD_THREAD_ID;
	// Neither stop field is ever cleared, so every later snooze of that thread returns
	// B_INTERRUPTED at once. The word must be set before the wake, or a woken sleeper would read 0
	// and sleep again.
	record->stopRequested.store(true);
	record->stopWord.store(1);
	syscall(SYS_futex, reinterpret_cast<int32*>(&record->stopWord), FUTEX_WAKE_PRIVATE, INT32_MAX,
		nullptr, nullptr, 0);
	record->changed.notify_all();
	// A suspended thread is started just so that RunThread can skip its function and finish with
	// B_INTERRUPTED, giving waiters a result.
	if (record->state == ThreadState::kSuspended)
		return StartLocked(record);
	return B_OK;
}

bool
thread_stop_requested()
{
	return CurrentRecord()->stopRequested.load();
}

status_t
rename_thread(thread_id thread, const char* newName)
{
	if (newName == nullptr)
		return B_BAD_VALUE;
	// Registers the calling thread if the kit has not seen it yet.
	CurrentRecord();
	std::lock_guard<std::mutex> guard(sRegistryLock);
	RecordRef record = FindRecordLocked(thread);
	if (record == nullptr || record->state == ThreadState::kFinished)
		return B_BAD_THREAD_ID;
	record->name = std::string(newName).substr(0, B_OS_NAME_LENGTH - 1);
	// A thread still starting up names itself from the record once its handle is known.
	if (record->state == ThreadState::kRunning && record->handle != pthread_t {})
		ApplyLinuxName(record->handle, record->name);
	return B_OK;
}

thread_id
find_thread(const char* name)
{
	if (name == nullptr)
		return CurrentRecord()->id;
	std::lock_guard<std::mutex> guard(sRegistryLock);
	// The map has no order, so when several live threads share the name, which one is returned is
	// unspecified. Suspended threads match too.
	for (const auto& [id, record] : sThreads) {
		if (record->state != ThreadState::kFinished && record->name == name)
			return id;
	}
	return B_NAME_NOT_FOUND;
}

status_t
get_thread_info(thread_id thread, thread_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(sRegistryLock);
	RecordRef record = FindRecordLocked(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	info->thread = record->id;
	strncpy(info->name, record->name.c_str(), sizeof(info->name) - 1);
	info->name[sizeof(info->name) - 1] = '\0';
	info->priority = record->priority;
	return B_OK;
}

status_t
snooze(bigtime_t microseconds)
{
	RecordRef self = CurrentRecord();
	std::atomic<int32>& stopWord = self->stopWord;
	timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	const bool forever = microseconds >= kLongestTimedWait;
	if (!forever) {
		const bigtime_t wait = std::max<bigtime_t>(microseconds, 0);
		deadline.tv_sec += wait / 1000000;
		deadline.tv_nsec += (wait % 1000000) * 1000;
		// Both parts are below one second, so one carry is enough: 900000000 ns plus a 200000
		// microsecond wait makes 1100000000, which becomes one more second and 100000000 ns.
		if (deadline.tv_nsec >= 1000000000) {
			deadline.tv_sec++;
			deadline.tv_nsec -= 1000000000;
		}
	}
	// FUTEX_WAIT_BITSET takes an absolute time, so a wake-up that is not the stop request
	// sleeps on until the same deadline.
	while (stopWord.load() == 0) {
		// The kernel sleeps only if the word is still 0, so a stop arriving after the loop's check
		// makes the call return at once and the loop end.
		long result = syscall(SYS_futex, reinterpret_cast<int32*>(&stopWord),
			FUTEX_WAIT_BITSET_PRIVATE, 0, forever ? nullptr : &deadline, nullptr,
			FUTEX_BITSET_MATCH_ANY);
		if (result != 0 && errno == ETIMEDOUT)
			return B_OK;
	}
	return B_INTERRUPTED;
}

status_t
snooze_until(bigtime_t time, int)
{
	// The time must be on the system_time() clock. One already past gives a negative wait, which
	// snooze treats as 0.
	return snooze(time - system_time());
}

bigtime_t
system_time()
{
	// A monotonic clock, so changes to the wall clock do not disturb intervals.
	auto now = std::chrono::steady_clock::now().time_since_epoch();
	return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

int32
atomic_add(int32* value, int32 addValue)
{
	// As with the other atomic calls that modify a value, the result is what it held before:
	// adding 1 to 4 stores 5 and returns 4.
	return std::atomic_ref<int32>(*value).fetch_add(addValue);
}

int32
atomic_and(int32* value, int32 andValue)
{
	return std::atomic_ref<int32>(*value).fetch_and(andValue);
}

int32
atomic_or(int32* value, int32 orValue)
{
	return std::atomic_ref<int32>(*value).fetch_or(orValue);
}

int32
atomic_set(int32* value, int32 newValue)
{
	return std::atomic_ref<int32>(*value).exchange(newValue);
}

int32
atomic_get(int32* value)
{
	return std::atomic_ref<int32>(*value).load();
}

int64
atomic_add64(int64* value, int64 addValue)
{
	return std::atomic_ref<int64>(*value).fetch_add(addValue);
}

int64
atomic_set64(int64* value, int64 newValue)
{
	return std::atomic_ref<int64>(*value).exchange(newValue);
}

int64
atomic_get64(int64* value)
{
	return std::atomic_ref<int64>(*value).load();
}

void
debugger(const char* message)
{
	fprintf(stderr, "debugger: %s\n", message != nullptr ? message : "");
	fflush(stderr);
	abort();
}
