// Entries waiting to go into the desktop's recently-used list. Writing the list means reading it,
// guessing a content type and replacing the file with an fsync, a few milliseconds that the
// window asking for it should not wait for; one thread of the queue writes them in the order
// they came, so none of this program's entries overwrites another. The thread ends whenever the
// queue is empty and is started again by the next entry; the queue is drained before the
// program exits.
#ifndef KIT_RECENT_LIST_QUEUE_H
#define KIT_RECENT_LIST_QUEUE_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class RecentListQueue {
public:
	struct Entry {
		std::string path;
		std::string appSignature;
	};
	typedef std::function<void(const Entry&)> Writer;

	explicit RecentListQueue(Writer writer);
	~RecentListQueue();

	RecentListQueue(const RecentListQueue&) = delete;
	RecentListQueue& operator=(const RecentListQueue&) = delete;

	void Push(Entry entry);
	// Returns once every entry pushed before the call has been written.
	void Flush();

private:
	void Drain();

	Writer fWriter;
	std::mutex fLock;
	std::condition_variable fDone;
	std::deque<Entry> fEntries;
	bool fWriting;
	std::thread fThread;
};

#endif
