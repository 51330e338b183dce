// The kit's one timer thread, which sends the messages of every BMessageRunner. Every call is safe
// from any thread except the timer thread itself.
#ifndef KIT_RUNNER_SCHEDULE_H
#define KIT_RUNNER_SCHEDULE_H

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;

class RunnerSchedule {
public:
	static RunnerSchedule& Default();

	// The runner's token; count negative for ever.
	int32 Add(BMessenger target, const BMessage& message, bigtime_t interval, int32 count,
		BMessenger replyTo);
	// Once it returns, the runner's message is not being sent and will not be sent again.
	void Remove(int32 token);
	// B_BAD_VALUE for a runner that has sent its last message.
	status_t SetInterval(int32 token, bigtime_t interval);
	status_t SetCount(int32 token, int32 count);
	status_t GetInfo(int32 token, bigtime_t* interval, int32* count) const;

private:
	struct Entry {
		BMessenger target;
		std::shared_ptr<BMessage> message;
		bigtime_t interval;
		int32 count;
		bigtime_t next;
		BMessenger replyTo;
	};

	RunnerSchedule() = default;
	void Loop();
	void SendDue(std::unique_lock<std::mutex>& guard, int32 token);

	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::map<int32, Entry> fEntries;
	int32 fNextToken = 1;
	int32 fSending = -1;
	// The one timer thread starts with the first runner and lives as long as the process.
	bool fLoopStarted = false;
};

#endif
