/*
 * Runs a message loop on a thread of its own. Posts from any thread put a message, a handler token
 * and an optional reply route into a queue guarded by its own mutex; the loop takes them out one
 * by one and dispatches each with the looper's lock held. The constructor leaves that lock with
 * the creating thread, and Run gives it up when the loop's thread starts. Once the loop ends, its
 * thread deletes the looper, so after Run a looper is ended through Quit and not by delete.
 */
#include <Looper.h>

#include <unistd.h>

#include <AppDefs.h>
#include <Message.h>

#include "LooperLock.h"
#include "ReplyDelivery.h"
#include "TokenRegistry.h"

// Quits the looper without asking QuitRequested; only Quit posts it, to the looper itself.
static const uint32 kQuitNow = '_QIT';
// The target token that stands for the looper's preferred handler.
static const int32 kPreferredHandler = -1;

// The target is kept as a token, not a pointer, because the handler may be deleted while the
// message waits.
struct QueuedMessage {
	std::unique_ptr<BMessage> message;
	int32 handlerToken;
	std::shared_ptr<BMessageDeliveryInfo> route;
};

BLooper::BLooper(const char* name, int32 priority, int32)
	:
	BHandler(name),
	fLock(std::make_shared<LooperLock>()),
	fPreferred(NULL),
	fCurrentMessage(NULL),
	fPriority(priority),
	fThread(-1),
	fQuitting(false),
	fRunning(false)
{
	// A new looper belongs to the thread that made it until Run hands it to its own thread.
	fLock->Acquire(B_INFINITE_TIMEOUT);
	// The looper is its own first handler, so a new one counts 1 handler and can be a target
	// itself.
	AddHandler(this);
	TokenRegistry::Default().AddLooper(this, fLock);
}

BLooper::~BLooper()
{
	// Unregistering comes first, so that no new caller can find the lock of a looper being torn
	// down.
	TokenRegistry::Default().RemoveLooper(this);
	_DrainQueue();
	// This includes the looper itself: with its pointer cleared, ~BHandler, which runs afterwards,
	// does not call RemoveHandler on it.
	for (BHandler* handler : fHandlers)
		handler->SetLooper(NULL);
}

thread_id BLooper::Run()
{
	if (fRunning.exchange(true))
		return B_BAD_VALUE;
	const thread_id thread = spawn_thread(_ThreadEntry, Name() != NULL ? Name() : "looper",
		fPriority, this);
	if (thread < 0) {
		// A failed spawn leaves the looper as not running, so Run may be tried again.
		fRunning.store(false);
		return thread;
	}
	// The spawned thread is suspended until resume_thread, so its id is stored before the loop can
	// ask for it.
	fThread.store(thread);
	// Ends the constructor's hold, without which the loop could not acquire the lock.
	fLock->Release();
	resume_thread(thread);
	return thread;
}

int32 BLooper::_ThreadEntry(void* data)
{
	BLooper* looper = static_cast<BLooper*>(data);
	looper->_RunLoop();
	delete looper;
	return B_OK;
}

void BLooper::_RunLoop()
{
	fRunning.store(true);
	for (;;) {
		// Waits without the looper's lock, so other threads can lock an idle looper.
		std::unique_ptr<QueuedMessage> entry = _NextMessage();
		fLock->Acquire(B_INFINITE_TIMEOUT);
		// The token is checked as well, so the same code sent to another handler is dispatched
		// like any message.
		if (entry->message->what == kQuitNow && entry->handlerToken == Token())
			fQuitting.store(true);
		else
			_Dispatch(*entry);
		// Returns with the lock still held, so the looper is deleted by the thread that holds it,
		// as LockLooperAlive relies on.
		if (fQuitting.load())
			return;
		DispatchCompleted(CountQueuedMessages() == 0);
		fLock->Release();
	}
}

void BLooper::_Dispatch(QueuedMessage& entry)
{
	BMessage* message = entry.message.get();
	ReplyDelivery::Attach(message, std::move(entry.route));
	fCurrentMessage = message;
	// Resolved now rather than at the post, so handlers removed in between are noticed.
	BHandler* target = _ResolveTarget(entry.handlerToken);
	if (target != NULL)
		DispatchMessage(message, target);
	// fCurrentMessage doubles as a flag: DetachCurrentMessage sets it to null, which tells that
	// the message was taken.
	if (fCurrentMessage == NULL) {
		// Detached: the handler owns it now, and may still reply with it.
		entry.message.release();
		return;
	}
	fCurrentMessage = NULL;
}

// A looper that never ran is simply deleted. On the loop's thread the loop is told to end; from
// any other thread the call orders the quit and blocks until the loop's thread has finished.
void BLooper::Quit()
{
	if (!fRunning.load()) {
		delete this;
		return;
	}
	if (_IsLoopThread()) {
		_EndLoop();
		return;
	}
	// Once the lock is given up the looper may be deleted at any moment: keep what is needed.
	const thread_id thread = fThread.load();
	std::shared_ptr<LooperLock> lock = fLock;
	_OrderQuit();
	// The loop needs the lock to handle the order, so waiting below with even one hold left would
	// never end.
	lock->ReleaseAll();
	status_t ignored;
	wait_for_thread(thread, &ignored);
}

bool BLooper::QuitRequested()
{
	return true;
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message)
{
	// Addressed to the looper itself; an explicit null target means the preferred handler instead.
	return PostMessage(message, this, NULL);
}

status_t BLooper::PostMessage(uint32 command, BHandler* target, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, target, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* target, BHandler* replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	if (target != NULL && target->Looper() != this)
		return B_MISMATCHED_VALUES;
	std::shared_ptr<BMessageDeliveryInfo> route;
	if (replyTo != NULL) {
		route = std::make_shared<BMessageDeliveryInfo>();
		route->replyTo = BMessenger(replyTo);
	}
	// The queue gets a copy, so the caller keeps its message.
	return _PostOwned(new BMessage(*message), target != NULL ? target->Token() : kPreferredHandler,
		std::move(route));
}

status_t BLooper::_PostOwned(BMessage* message, int32 handlerToken,
	std::shared_ptr<BMessageDeliveryInfo> route)
{
	auto entry = std::make_unique<QueuedMessage>();
	entry->message.reset(message);
	entry->handlerToken = handlerToken;
	entry->route = std::move(route);
	return _Enqueue(std::move(entry), false);
}

void BLooper::_PostFirst(std::vector<BMessage*> messages)
{
	// Pushing to the front in reverse keeps the given order: a, b before a waiting x ends as a, b,
	// x.
	for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
		auto entry = std::make_unique<QueuedMessage>();
		entry->message.reset(*it);
		entry->handlerToken = Token();
		_Enqueue(std::move(entry), true);
	}
}

// The order joins the end of the queue: messages already waiting are dispatched first, and those
// behind it are dropped by the destructor.
void BLooper::_OrderQuit()
{
	_PostOwned(new BMessage(kQuitNow), Token(), nullptr);
}

bool BLooper::_IsLoopThread() const
{
	return fThread.load() >= 0 && fThread.load() == find_thread(NULL);
}

status_t BLooper::_Enqueue(std::unique_ptr<QueuedMessage> entry, bool front)
{
	std::lock_guard<std::mutex> guard(fQueueMutex);
	if (front)
		fQueue.push_front(std::move(entry));
	else
		fQueue.push_back(std::move(entry));
	fQueueChanged.notify_one();
	return B_OK;
}

std::unique_ptr<QueuedMessage> BLooper::_NextMessage()
{
	std::unique_lock<std::mutex> guard(fQueueMutex);
	// The predicate covers messages queued before the wait as well as spurious wake-ups.
	fQueueChanged.wait(guard, [this] { return !fQueue.empty(); });
	std::unique_ptr<QueuedMessage> entry = std::move(fQueue.front());
	fQueue.pop_front();
	return entry;
}

void BLooper::_DrainQueue()
{
	// Waiting senders learn of each dropped message as its route is destroyed.
	std::deque<std::unique_ptr<QueuedMessage>> left;
	// left is declared before the guard and so destroyed after it: the dropped messages and routes
	// go away with the queue's mutex already released.
	std::lock_guard<std::mutex> guard(fQueueMutex);
	left.swap(fQueue);
}

BHandler* BLooper::_ResolveTarget(int32 handlerToken) const
{
	if (handlerToken == kPreferredHandler)
		return fPreferred != NULL ? fPreferred : const_cast<BLooper*>(this);
	BHandler* handler = TokenRegistry::Default().HandlerFor(handlerToken);
	// A handler that left this looper after the post gets nothing.
	return handler != NULL && handler->Looper() == this ? handler : NULL;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* target)
{
	// Sent to another handler, B_QUIT_REQUESTED is an ordinary message. A waiting sender is
	// answered, whether agreed or refused, before Quit is called.
	if (message->what == B_QUIT_REQUESTED && target == this) {
		const bool agreed = QuitRequested();
		if (ReplyDelivery::IsSourceWaiting(message)) {
			BMessage reply(B_REPLY);
			reply.AddBool("result", agreed);
			ReplyDelivery::SendReply(message, &reply);
		}
		if (agreed)
			Quit();
		return;
	}
	target->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

void BLooper::DispatchCompleted(bool)
{
}

BMessage* BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}

BMessage* BLooper::DetachCurrentMessage()
{
	// Ownership passes to the caller; the result is null outside a dispatch or after an earlier
	// detach.
	BMessage* message = fCurrentMessage;
	fCurrentMessage = NULL;
	return message;
}

void BLooper::AddHandler(BHandler* handler)
{
	// A handler that has a looper is ignored, this one included, so fHandlers holds no duplicates.
	if (handler == NULL || handler->Looper() != NULL)
		return;
	fHandlers.push_back(handler);
	handler->SetLooper(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this || handler->Looper() != this)
		return false;
	std::erase(fHandlers, handler);
	handler->SetLooper(NULL);
	// Otherwise fPreferred could dangle; with null, such messages fall back to the looper.
	if (fPreferred == handler)
		fPreferred = NULL;
	return true;
}

int32 BLooper::CountHandlers() const
{
	return static_cast<int32>(fHandlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= CountHandlers())
		return NULL;
	return fHandlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
	for (size_t i = 0; i < fHandlers.size(); i++) {
		if (fHandlers[i] == handler)
			return static_cast<int32>(i);
	}
	return -1;
}

BHandler* BLooper::PreferredHandler() const
{
	return fPreferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
	// A handler of another looper clears the preferred handler, just as null does.
	fPreferred = handler != NULL && handler->Looper() == this ? handler : NULL;
}

bool BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	return LockLooperAlive(this, timeout);
}

status_t BLooper::LockLooperAlive(const BLooper* looper, bigtime_t timeout)
{
	// Even a non-virtual member call through a pointer to a deleted looper reads freed memory;
	// the registry compares the address instead. Its lock outlives the looper, and the looper
	// is deleted only by the thread that holds it, so holding it keeps the looper.
	std::shared_ptr<LooperLock> lock = TokenRegistry::Default().LockFor(looper);
	if (!lock)
		return B_BAD_VALUE;
	return lock->Acquire(timeout);
}

void BLooper::Unlock()
{
	// The hook runs on the outermost release alone, while the lock is still held: at a count of 2
	// it is skipped.
	if (fLock->Count() == 1 && fLock->IsHeldByCaller())
		WillReleaseLock();
	fLock->Release();
}

void BLooper::WillReleaseLock()
{
}

bool BLooper::IsLocked() const
{
	// Asks the registry, so a looper no longer registered reports false.
	std::shared_ptr<LooperLock> lock = TokenRegistry::Default().LockFor(this);
	return lock && lock->IsHeldByCaller();
}

thread_id BLooper::LockingThread() const
{
	return fLock->Owner();
}

int32 BLooper::CountLocks() const
{
	return fLock->Count();
}

thread_id BLooper::Thread() const
{
	return fThread.load();
}

team_id BLooper::Team() const
{
	return getpid();
}

int32 BLooper::CountQueuedMessages() const
{
	// Needs the queue's mutex but not the looper's lock; the number may be outdated once it is
	// returned.
	std::lock_guard<std::mutex> guard(fQueueMutex);
	return static_cast<int32>(fQueue.size());
}
