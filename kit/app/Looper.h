// A looper runs its own thread (or, for the application, the thread that calls Run); messages are
// dispatched there in posting order with the looper locked. PostMessage, Lock and Quit are safe
// from any thread; everything else is for the thread that holds the lock.
#ifndef KIT_LOOPER_H
#define KIT_LOOPER_H

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <vector>

#include <Handler.h>
#include <Messenger.h>
#include <AppDefs.h>
#include <OS.h>

class BMessage;
class LooperLock;
struct QueuedMessage;
struct BMessageDeliveryInfo;

enum { B_LOOPER_PORT_DEFAULT_CAPACITY = 200 };

class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = NULL, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	// Delete a looper only through Quit, or directly when it was never Run.
	~BLooper() override;

	// Spawns the looper's thread, named after the looper, and returns its id (or an error when it
	// already runs). The looper must be locked by the caller, as after construction.
	virtual thread_id Run();

	// On the looper's own thread: the loop ends once the current dispatch returns, and the looper
	// deletes itself. From another thread the caller must hold the lock: Quit releases it, posts
	// the looper an order to quit and waits until its thread has ended. A looper that never ran is
	// deleted at once.
	virtual void Quit();
	virtual bool QuitRequested();

	// The looper keeps its own copy; the caller keeps its message. target null: the preferred
	// handler, or the looper itself when there is none.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* target, BHandler* replyTo = NULL);
	status_t PostMessage(BMessage* message, BHandler* target, BHandler* replyTo = NULL);

	virtual void DispatchMessage(BMessage* message, BHandler* target);
	void MessageReceived(BMessage* message) override;
	BMessage* CurrentMessage() const;
	// The caller owns the returned message; a reply may still be sent with it.
	BMessage* DetachCurrentMessage();

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;
	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	// Recursive and owned by a thread. LockWithTimeout gives B_OK, B_TIMED_OUT, or B_BAD_VALUE
	// when the looper is deleted while the caller waits. The looper must exist at the call: for a
	// pointer to a looper that may have gone meanwhile, use LockLooperAlive.
	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	// Kit-internal: locks the looper looper points at without following the pointer, so it may
	// point at a looper already deleted. B_OK with the looper locked (it then stays until
	// unlocked), B_BAD_VALUE when it is gone (or looper is null), B_TIMED_OUT. A looper made
	// since at the same address is the one locked; callers that care check what they got.
	static status_t LockLooperAlive(const BLooper* looper, bigtime_t timeout);
	void Unlock();
	bool IsLocked() const;
	thread_id LockingThread() const;
	int32 CountLocks() const;

	thread_id Thread() const;
	team_id Team() const;
	int32 CountQueuedMessages() const;

	// Kit-internal: queues a message that a messenger delivers; takes ownership. handlerToken -1
	// means the preferred handler; route says where a reply goes (may be null).
	status_t _PostOwned(BMessage* message, int32 handlerToken,
		std::shared_ptr<BMessageDeliveryInfo> route);

protected:
	// Called by the loop after each dispatched message, with the looper still locked; queueEmpty
	// tells whether more messages are waiting. Windows use it to redraw after each message and,
	// while their queue stays busy, to limit how often they present.
	virtual void DispatchCompleted(bool queueEmpty);
	// Called by Unlock when the calling thread gives up its last hold of the lock, just before the
	// lock is released. Windows use it to have drawing that another thread left unpresented shown.
	virtual void WillReleaseLock();

	// Runs the loop on the calling thread until the looper quits; returns with the looper locked.
	// Used by the application, whose loop runs on the main thread.
	void _RunLoop();
	// Takes the messages and puts them in front of the queue, in the given order; used for the
	// application's start-up messages.
	void _PostFirst(std::vector<BMessage*> messages);
	// Posts the order that ends the loop without asking QuitRequested.
	void _OrderQuit();
	// Ends the loop once the current dispatch returns; for the loop's own thread.
	void _EndLoop() { fQuitting.store(true); }
	bool _IsLoopThread() const;
	void _SetThread(thread_id thread) { fThread.store(thread); }

private:
	static int32 _ThreadEntry(void* data);
	status_t _Enqueue(std::unique_ptr<QueuedMessage> entry, bool front);
	std::unique_ptr<QueuedMessage> _NextMessage();
	void _Dispatch(QueuedMessage& entry);
	BHandler* _ResolveTarget(int32 handlerToken) const;
	void _DrainQueue();

	std::shared_ptr<LooperLock> fLock;
	mutable std::mutex fQueueMutex;
	std::condition_variable fQueueChanged;
	std::deque<std::unique_ptr<QueuedMessage>> fQueue;
	std::vector<BHandler*> fHandlers;
	BHandler* fPreferred;
	BMessage* fCurrentMessage;
	int32 fPriority;
	std::atomic<thread_id> fThread;
	std::atomic<bool> fQuitting;
	std::atomic<bool> fRunning;
};

#endif
