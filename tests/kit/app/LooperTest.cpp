// Loopers and messengers: ordering, threads, locking, quitting, replies and the dispatch hook.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "ReplyDelivery.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

const bigtime_t kPatience = 5000000;

// A gate the test opens; a handler that waits on it holds its looper's lock meanwhile.
class Gate {
public:
	void Open()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// The gate stays open, so a Wait that starts after Open returns at once.
		fOpen = true;
		fChanged.notify_all();
	}

	bool Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, std::chrono::microseconds(kPatience),
			[this] { return fOpen; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fOpen = false;
};

// One handled message. The thread and lock state are those at the time of handling; index and
// poster are -1 if the message does not carry them.
struct Seen {
	uint32 what;
	int32 index;
	int32 poster;
	thread_id thread;
	bool locked;
};

const uint32 kRecord = 'recd';
const uint32 kBlock = 'blck';
const uint32 kBlockThenQuit = 'bltq';
const uint32 kQuitInside = 'quti';
const uint32 kPing = 'ping';
const uint32 kSilent = 'slnt';
const uint32 kLater = 'latr';

// Records what it handles; kBlock waits on the gate, kQuitInside quits, kPing answers, kLater
// detaches the message and answers it from another thread.
class TestLooper : public BLooper {
public:
	// The flag behind deleted is set by the destructor and must outlive the looper. It lets a test
	// learn of the deletion without following the looper's pointer.
	explicit TestLooper(std::atomic<bool>* deleted = NULL, bool agreesToQuit = true)
		:
		BLooper("test looper"),
		fDeleted(deleted),
		fAgreesToQuit(agreesToQuit)
	{
	}

	~TestLooper() override
	{
		// Destroying a std::thread that is still joinable ends the whole process, so the answering
		// thread is waited for.
		if (fLater.joinable())
			fLater.join();
		if (fDeleted != NULL)
			fDeleted->store(true);
	}

	void MessageReceived(BMessage* message) override
	{
		Note(message);
		switch (message->what) {
			case kBlock:
				// Tells the test that the loop is now inside the handler and holds the lock. A
				// test that tried to lock before this might still get the lock.
				entered.store(true);
				gate.Wait();
				break;
			case kBlockThenQuit:
				entered.store(true);
				gate.Wait();
				Quit();
				break;
			case kQuitInside:
				Quit();
				break;
			case kPing: {
				BMessage reply('pong');
				reply.AddInt32("value", message->GetInt32("value", 0) + 1);
				ReplyDelivery::SendReply(message, &reply);
				break;
			}
			case kLater: {
				// Once detached, the message is no longer deleted by the loop, so it may outlive
				// this dispatch. The thread takes only the message, not the looper, and deletes it
				// after answering.
				BMessage* detached = DetachCurrentMessage();
				fLater = std::thread([detached] {
					BMessage reply('late');
					ReplyDelivery::SendReply(detached, &reply);
					delete detached;
				});
				break;
			}
			// Recorded but left unanswered. They are kept from the default branch, which would
			// treat them as not understood.
			case kRecord:
			case kSilent:
				break;
			default:
				BLooper::MessageReceived(message);
		}
	}

	bool QuitRequested() override
	{
		quitAsked.fetch_add(1);
		return fAgreesToQuit;
	}

	void DispatchCompleted(bool queueEmpty) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		completions.push_back({queueEmpty, IsLocked()});
	}

	std::vector<Seen> SeenSoFar()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSeen;
	}

	size_t CountSeen()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSeen.size();
	}

	Gate gate;
	std::atomic<bool> entered{false};
	std::atomic<int> quitAsked{0};
	// Pairs of queue empty and looper locked, in the order of dispatch. Tests read them directly,
	// so they must hold the looper's lock, under which the hook adds to them.
	std::vector<std::pair<bool, bool>> completions;

private:
	void Note(BMessage* message)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fSeen.push_back({message->what, message->GetInt32("index", -1),
			message->GetInt32("poster", -1), find_thread(NULL), IsLocked()});
	}

	std::mutex fMutex;
	std::vector<Seen> fSeen;
	std::atomic<bool>* fDeleted;
	bool fAgreesToQuit;
	std::thread fLater;
};

// Quits the looper from the test thread, as the platform wants it: locked.
void QuitLooper(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(LooperTest, HandlesMessagesInPostingOrderOnItsOwnThread)
{
	TestLooper* looper = new TestLooper;
	const thread_id loopThread = looper->Run();
	ASSERT_GT(loopThread, 0);
	EXPECT_EQ(looper->Thread(), loopThread);

	const int kPosters = 3;
	const int kEach = 200;
	std::vector<std::thread> posters;
	for (int poster = 0; poster < kPosters; poster++) {
		posters.emplace_back([looper, poster] {
			for (int i = 0; i < kEach; i++) {
				BMessage message(kRecord);
				message.AddInt32("index", i);
				message.AddInt32("poster", poster);
				looper->PostMessage(&message);
			}
		});
	}
	for (std::thread& poster : posters)
		poster.join();
	ASSERT_TRUE(WaitUntil([&] { return looper->CountSeen() == kPosters * kEach; }, kPatience));

	// Holds the index due next from each poster. The 600 messages may mix between posters, but
	// those of one poster have to arrive as 0, 1, 2 up to 199.
	std::vector<int32> next(kPosters, 0);
	for (const Seen& seen : looper->SeenSoFar()) {
		EXPECT_EQ(seen.thread, loopThread);
		EXPECT_NE(seen.thread, find_thread(NULL));
		EXPECT_TRUE(seen.locked);
		ASSERT_GE(seen.poster, 0);
		EXPECT_EQ(seen.index, next[seen.poster]++) << "poster " << seen.poster;
	}
	QuitLooper(looper);
}

TEST(LooperTest, LockWaitsWhileAMessageIsHandled)
{
	TestLooper* looper = new TestLooper;
	looper->Run();
	looper->PostMessage(kBlock);
	ASSERT_TRUE(WaitUntil([&] { return looper->entered.load(); }, kPatience));

	// The handler sits at the gate with the lock held, so 20 milliseconds cannot be enough. The
	// failed attempt must leave the loop's thread as the owner.
	EXPECT_EQ(looper->LockWithTimeout(20000), B_TIMED_OUT);
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_EQ(looper->LockingThread(), looper->Thread());

	std::thread opener([looper] {
		// Gives the main thread time to start waiting for the lock, so that it is usually handed
		// over to a waiter. The result is the same if the gate opens first.
		snooze(20000);
		looper->gate.Open();
	});
	EXPECT_EQ(looper->LockWithTimeout(kPatience), B_OK);
	opener.join();
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(looper->LockingThread(), find_thread(NULL));
	// The lock from the successful attempt above is still held, as Quit needs it.
	looper->Quit();
}

TEST(LooperTest, LockIsRecursiveAndOwnedByItsThread)
{
	TestLooper* looper = new TestLooper;
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_EQ(looper->CountLocks(), 2);

	// Two locks minus one leaves the thread as owner, so another thread still times out. Only the
	// second Unlock lets it in.
	looper->Unlock();
	EXPECT_TRUE(looper->IsLocked());
	status_t fromOther = B_OK;
	std::thread([&] { fromOther = looper->LockWithTimeout(10000); }).join();
	EXPECT_EQ(fromOther, B_TIMED_OUT);

	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	// The lock belongs to the thread that took it, so the same thread has to give it back before
	// it ends.
	std::thread([&] {
		fromOther = looper->LockWithTimeout(kPatience);
		if (fromOther == B_OK)
			looper->Unlock();
	}).join();
	EXPECT_EQ(fromOther, B_OK);
	QuitLooper(looper);
}

TEST(LooperTest, MessengerToAQuitLooperIsNoLongerValid)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	looper->Run();
	BMessenger messenger(looper);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_TRUE(messenger.IsTargetLocal());
	EXPECT_EQ(messenger.SendMessage(kRecord), B_OK);

	QuitLooper(looper);
	// Quit from another thread returns only when the loop has ended, so the flag is read without
	// waiting.
	EXPECT_TRUE(deleted.load());
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage(kRecord), B_BAD_PORT_ID);
	EXPECT_FALSE(messenger.LockTarget());
	// Starts as a dangling pointer that is not followed; the check after it shows that Target sets
	// it to null.
	BLooper* target = looper;
	EXPECT_EQ(messenger.Target(&target), nullptr);
	EXPECT_EQ(target, nullptr);
}

TEST(LooperTest, WaitingLockerLearnsThatTheLooperWentAway)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	looper->Run();
	looper->PostMessage(kBlockThenQuit);
	ASSERT_TRUE(WaitUntil([&] { return looper->entered.load(); }, kPatience));

	status_t waited = B_OK;
	// The locker may start only after the looper is gone: then its pointer already dangles.
	std::thread locker([&] { waited = BLooper::LockLooperAlive(looper, kPatience); });
	// Gives the locker time to queue up behind the handler. Both orders are valid and end in
	// B_BAD_VALUE.
	snooze(10000);
	looper->gate.Open();
	locker.join();
	EXPECT_EQ(waited, B_BAD_VALUE);
	EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }, kPatience));
}

TEST(LooperTest, QuitFromInsideAHandlerEndsTheLoopAndDeletesTheLooper)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	const thread_id thread = looper->Run();
	BMessenger messenger(looper);
	// With the lock held the loop cannot dispatch the first message yet, so the second is sure to
	// be in the queue when the looper quits. It also keeps the looper alive until both are posted.
	ASSERT_TRUE(looper->Lock());
	looper->PostMessage(kQuitInside);
	looper->PostMessage(kRecord);
	looper->Unlock();

	status_t exitValue = B_ERROR;
	// The looper is deleted on its own thread, so once that thread has ended the flag has its
	// final value.
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_TRUE(deleted.load());
	EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, QuitRequestedDecidesWhetherTheLooperQuits)
{
	for (bool agrees : {false, true}) {
		SCOPED_TRACE(agrees ? "agrees" : "refuses");
		std::atomic<bool> deleted{false};
		TestLooper* looper = new TestLooper(&deleted, agrees);
		looper->Run();
		BMessenger messenger(looper);
		BMessage reply;
		ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
		// The default is the opposite of what is expected, so a reply without the field fails the
		// check.
		EXPECT_EQ(reply.GetBool("result", !agrees), agrees);
		// A looper that agreed may be deleted a little after its reply. For one that refused the
		// condition holds at once, as the flag starts as false.
		ASSERT_TRUE(WaitUntil([&] { return deleted.load() == agrees; }, kPatience));
		if (!agrees) {
			EXPECT_EQ(looper->quitAsked.load(), 1);
			EXPECT_TRUE(messenger.IsValid());
			QuitLooper(looper);
		}
		EXPECT_TRUE(deleted.load());
	}
}

TEST(LooperTest, SynchronousSendGetsTheReply)
{
	struct Case {
		const char* name;
		uint32 what;
		bigtime_t replyTimeout;
		status_t status;
		uint32 replyWhat;
	};
	// The slow case has to stay last: its handler keeps the loop at the gate, and a case after it
	// would get no answer in time. Its reply is not looked at, so the 0 there has no meaning.
	const Case cases[] = {
		{"answered", kPing, kPatience, B_OK, 'pong'},
		{"answered later from another thread", kLater, kPatience, B_OK, 'late'},
		{"dropped without an answer", kSilent, kPatience, B_OK, B_NO_REPLY},
		{"not understood", 'what', kPatience, B_OK, B_MESSAGE_NOT_UNDERSTOOD},
		{"too slow", kBlock, 20000, B_TIMED_OUT, 0},
	};
	TestLooper* looper = new TestLooper;
	looper->Run();
	BMessenger messenger(looper);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage message(c.what);
		message.AddInt32("value", 41);
		BMessage reply;
		EXPECT_EQ(messenger.SendMessage(&message, &reply, B_INFINITE_TIMEOUT, c.replyTimeout),
			c.status);
		if (c.status == B_OK) {
			EXPECT_EQ(reply.what, c.replyWhat);
		}
		if (c.what == kPing) {
			// The looper adds one to the 41 sent, which shows that the reply comes from this very
			// message.
			EXPECT_EQ(reply.GetInt32("value", 0), 42);
		}
	}
	// Frees the handler of the slow case, so that the quit below need not wait until the gate's
	// own time limit.
	looper->gate.Open();
	QuitLooper(looper);
}

// A looper that sends a message to itself and waits for the answer would wait for ever.
class SelfSender : public BLooper {
public:
	void MessageReceived(BMessage* message) override
	{
		if (message->what != kRecord)
			return BLooper::MessageReceived(message);
		BMessage reply;
		result.store(BMessenger(this).SendMessage(kPing, &reply));
	}

	// Starts as B_OK and the test waits for it to change, so a send that succeeded would show as a
	// failed wait.
	std::atomic<status_t> result{B_OK};
};

TEST(LooperTest, SynchronousSendToItsOwnLooperIsRefused)
{
	SelfSender* looper = new SelfSender;
	looper->Run();
	looper->PostMessage(kRecord);
	ASSERT_TRUE(WaitUntil([&] { return looper->result.load() != B_OK; }, kPatience));
	EXPECT_EQ(looper->result.load(), B_MESSAGE_TO_SELF);
	QuitLooper(looper);
}

class RecordingHandler : public BHandler {
public:
	explicit RecordingHandler(const char* name)
		:
		BHandler(name)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fSeen.push_back(message->what);
		if (ReplyDelivery::IsSourceWaiting(message)
			|| ReplyDelivery::ReturnAddress(message).IsValid())
			ReplyDelivery::SendReply(message, 'rply');
	}

	std::vector<uint32> Seen()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSeen;
	}

private:
	std::mutex fMutex;
	std::vector<uint32> fSeen;
};

TEST(LooperTest, MessagesReachTheHandlerTheyAreAddressedTo)
{
	TestLooper* looper = new TestLooper;
	RecordingHandler child("child");
	RecordingHandler preferred("preferred");
	RecordingHandler stranger("stranger");
	looper->AddHandler(&child);
	looper->AddHandler(&preferred);
	looper->SetPreferredHandler(&preferred);
	EXPECT_EQ(child.Looper(), looper);
	// The looper is itself a handler and counts along with the two added ones.
	EXPECT_EQ(looper->CountHandlers(), 3);
	looper->Run();

	EXPECT_EQ(BMessenger(&child).SendMessage('chld'), B_OK);
	// A messenger with a looper but no handler means the preferred handler, and so does posting
	// with a null handler. Posting with no handler argument means the looper itself.
	EXPECT_EQ(BMessenger(NULL, looper).SendMessage('pref'), B_OK);
	ASSERT_TRUE(looper->Lock());
	EXPECT_EQ(looper->PostMessage('toch', &child), B_OK);
	EXPECT_EQ(looper->PostMessage('topr', NULL), B_OK);
	EXPECT_EQ(looper->PostMessage('self'), B_OK);
	EXPECT_EQ(looper->PostMessage('strn', &stranger), B_MISMATCHED_VALUES);
	looper->Unlock();

	status_t status = B_OK;
	BMessenger(&stranger, NULL, &status);
	EXPECT_EQ(status, B_BAD_HANDLER);
	TestLooper other;
	// The child belongs to the first looper, so naming another one with it is a contradiction and
	// not a way to move it.
	BMessenger(&child, &other, &status);
	EXPECT_EQ(status, B_MISMATCHED_VALUES);

	// Five messages were accepted: one for the looper and two for each handler. The refused one
	// must not turn up anywhere.
	ASSERT_TRUE(WaitUntil([&] { return looper->CountSeen() == 1 && preferred.Seen().size() == 2
		&& child.Seen().size() == 2; }, kPatience));
	EXPECT_EQ(child.Seen(), (std::vector<uint32>{'chld', 'toch'}));
	EXPECT_EQ(preferred.Seen(), (std::vector<uint32>{'pref', 'topr'}));
	EXPECT_EQ(looper->SeenSoFar()[0].what, 'self');
	// Both handlers live on this function's stack, so they are taken out before the looper goes.
	// Removing the preferred one also clears the looper's preference.
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->RemoveHandler(&child));
	EXPECT_TRUE(looper->RemoveHandler(&preferred));
	EXPECT_EQ(looper->PreferredHandler(), nullptr);
	looper->Quit();
}

TEST(LooperTest, UnhandledMessagesGoDownTheHandlerChain)
{
	TestLooper* looper = new TestLooper;
	RecordingHandler next("next");
	looper->AddHandler(&next);
	// TestLooper passes a message it does not know to BLooper, which hands it to the next handler.
	// 'unkn' therefore goes through both, and no reply of not understood ends its way early.
	looper->SetNextHandler(&next);
	looper->Run();
	EXPECT_EQ(BMessenger(looper).SendMessage('unkn'), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return next.Seen().size() == 1; }, kPatience));
	EXPECT_EQ(next.Seen()[0], 'unkn');
	QuitLooper(looper);
}

TEST(LooperTest, AsynchronousReplyGoesToTheReplyHandler)
{
	TestLooper* asker = new TestLooper;
	TestLooper* answerer = new TestLooper;
	RecordingHandler replies("replies");
	RecordingHandler target("target");
	asker->AddHandler(&replies);
	answerer->AddHandler(&target);
	asker->Run();
	answerer->Run();

	BMessage question('qstn');
	// The second argument is a handler and not a message to fill in, so the call returns without
	// waiting and the answer is posted to that handler's looper.
	EXPECT_EQ(BMessenger(&target).SendMessage(&question, &replies), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return replies.Seen().size() == 1; }, kPatience));
	EXPECT_EQ(replies.Seen()[0], 'rply');
	EXPECT_EQ(target.Seen(), std::vector<uint32>{'qstn'});

	for (TestLooper* looper : {asker, answerer}) {
		ASSERT_TRUE(looper->Lock());
		// Each handler is removed from the looper it was added to before that looper is deleted.
		looper->RemoveHandler(looper == asker ? &replies : &target);
		looper->Quit();
	}
}

TEST(LooperTest, DispatchCompletedFollowsEveryMessageWithTheLooperLocked)
{
	TestLooper* looper = new TestLooper;
	looper->Run();
	looper->PostMessage(kBlock);
	ASSERT_TRUE(WaitUntil([&] { return looper->entered.load(); }, kPatience));
	looper->PostMessage(kRecord);
	looper->PostMessage(kRecord);
	looper->gate.Open();
	ASSERT_TRUE(WaitUntil([&] { return looper->CountSeen() == 3; }, kPatience));

	ASSERT_TRUE(looper->Lock());
	const std::vector<std::pair<bool, bool>> expected
		= {{false, true}, {false, true}, {true, true}};
	EXPECT_EQ(looper->completions, expected);
	looper->Quit();
}

TEST(LooperTest, LooperThatNeverRanIsDeletedByQuit)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	// A new looper is locked by the thread that built it until it runs, so Quit can be called here
	// without another Lock.
	EXPECT_TRUE(looper->IsLocked());
	// Nothing handles this message, as there is no loop; Quit has to cope with a queue that is not
	// empty.
	looper->PostMessage(kPing);
	looper->Quit();
	EXPECT_TRUE(deleted.load());
}


TEST(LooperTest, LockLooperAliveLocksOnlyALooperThatStillExists)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	looper->Run();
	ASSERT_EQ(BLooper::LockLooperAlive(looper, kPatience), B_OK);
	EXPECT_TRUE(looper->IsLocked());
	looper->Unlock();

	looper->PostMessage(kBlock);
	ASSERT_TRUE(WaitUntil([&] { return looper->entered.load(); }, kPatience));
	EXPECT_EQ(BLooper::LockLooperAlive(looper, 10000), B_TIMED_OUT);
	// Without this the quit below would have to wait for the handler until the gate's time limit.
	looper->gate.Open();

	QuitLooper(looper);
	ASSERT_TRUE(deleted.load());
	// The pointer now dangles; the sanitizers would catch it being followed.
	EXPECT_EQ(BLooper::LockLooperAlive(looper, kPatience), B_BAD_VALUE);
	EXPECT_EQ(BLooper::LockLooperAlive(NULL, kPatience), B_BAD_VALUE);
}

// Threads lock loopers through their messengers, over and over, while the loopers quit by
// themselves: each attempt either holds a looper that still exists or learns that it is gone, and
// none touches a deleted looper (which the sanitizers report). The race is narrow, so many loopers
// quit at once while more threads than the machine has cores keep trying.
TEST(LooperTest, LockingThroughAMessengerRacesLoopersThatQuitThemselves)
{
	const int kRounds = 4;
	const int kLoopers = 150;
	const int kLockers = 32;
	std::atomic<int> locked{0};
	std::atomic<int> unexpected{0};
	for (int round = 0; round < kRounds; round++) {
		std::vector<std::atomic<bool>> deleted(kLoopers);
		std::vector<BMessenger> messengers;
		for (int i = 0; i < kLoopers; i++) {
			TestLooper* looper = new TestLooper(&deleted[i]);
			looper->Run();
			messengers.emplace_back(looper);
		}
		std::atomic<int> started{0};
		std::vector<std::thread> lockers;
		for (int t = 0; t < kLockers; t++) {
			lockers.emplace_back([&, t] {
				started.fetch_add(1);
				const bigtime_t deadline = system_time() + kPatience;
				for (bool anyLeft = true; anyLeft;) {
					if (system_time() > deadline) {
						unexpected.fetch_add(1);
						return;
					}
					anyLeft = false;
					for (int n = 0; n < kLoopers; n++) {
						const BMessenger& messenger = messengers[(n + t * 7) % kLoopers];
						const status_t status = messenger.LockTargetWithTimeout(kPatience);
						if (status == B_BAD_VALUE)
							continue;
						anyLeft = true;
						BLooper* target = NULL;
						messenger.Target(&target);
						if (status != B_OK || target == NULL || !target->IsLocked()) {
							unexpected.fetch_add(1);
							return;
						}
						locked.fetch_add(1);
						target->Unlock();
					}
				}
			});
		}
		EXPECT_TRUE(WaitUntil([&] { return started.load() == kLockers; }, kPatience));
		for (const BMessenger& messenger : messengers)
			messenger.SendMessage(kQuitInside);
		for (std::thread& locker : lockers)
			locker.join();
		EXPECT_TRUE(WaitUntil([&] {
			return std::all_of(deleted.begin(), deleted.end(),
				[](auto& gone) { return gone.load(); });
		}, kPatience));
	}
	EXPECT_EQ(unexpected.load(), 0);
	EXPECT_GT(locked.load(), 0);
}

} // namespace
