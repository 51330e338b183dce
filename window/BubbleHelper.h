// Registrations come from any thread under the helper's own lock; the polling thread "helper" owns
// the bubble window and works on it only while holding that window's lock.
#ifndef TAMBLET_BUBBLE_HELPER_H
#define TAMBLET_BUBBLE_HELPER_H

#include <atomic>

#include <List.h>
#include <Locker.h>
#include <OS.h>
#include <Point.h>
#include <String.h>

class BTextView;
class BView;
class BWindow;

// Shows the help text of the view under a resting pointer in a small bubble below the pointer.
// One instance per process.
class BubbleHelper {
public:
	BubbleHelper();
	virtual ~BubbleHelper();

	// A null text removes the view's help; another text replaces it.
	void SetHelp(BView* view, const char* text);
	// The registered text, or null. The pointer stays valid only until the view's next SetHelp.
	const char* GetHelp(BView* view);
	void EnableHelp(bool enabled = true);

	// The view under a screen point in the application's windows, or null.
	BView* FindView(BPoint where);
	// These three work on the bubble window: call them holding its lock.
	void DisplayHelp(const char* text, BPoint where);
	void ShowBubble(BPoint where);
	void HideBubble();

	// The bubble window once the polling thread has made it, else null.
	BWindow* BubbleWindow() const { return fBubbleWindow.load(); }

	// The time between two polls of the pointer (normally a tenth of a second); tests shorten it
	// so that resting and timing out take a few milliseconds.
	static void SetPollInterval(bigtime_t interval);
	static bigtime_t PollInterval();

private:
	struct HelpEntry;

	static int32 _helper(void* data);
	void Helper();
	bool WaitForApplication();
	void CreateBubble();
	// Sleeps while the pointer is away from the application's windows; false when the thread is
	// asked to stop.
	bool WaitForPointer(int32* restCount);
	void Poll(BPoint* last, int32* restCount);
	// The bubble's part of a pass. Each of these returns false when the bubble window is no
	// longer locked (it went, or the thread is asked to stop); the pass then ends at once.
	bool ShowWhileResting(BPoint where);
	bool KeepBubble(BPoint where, int32 limit);
	bool WaitForPointerToLeave(BPoint where);
	// Unlocks the bubble window for one poll interval and locks it again.
	bool Relock();
	// Sleeps for the given number of poll intervals; false when the thread is asked to stop.
	bool Rest(int32 intervals);
	void ReadPointer(BPoint* where, uint32* buttons);
	// The help text of the view under the point or of its nearest registered ancestor.
	bool FindHelpText(BPoint where, BString* text);
	// The view under the point, its window left locked for the caller; null with nothing locked.
	BView* LockedViewAt(BPoint where, BWindow** lockedWindow);
	BView* ViewAt(BWindow* window, BPoint where);
	bool CopyHelp(BView* view, BString* text);
	int32 IndexOf(BView* view) const;

	thread_id fHelperThread;
	BList* fHelpList;
	std::atomic<BWindow*> fBubbleWindow;
	BTextView* fBubbleView;
	std::atomic<bool> fEnabled;
	BLocker fListLock;
};

#endif
