#include "BubbleHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Autolock.h>
#include <PointerWatch.h>
#include <Region.h>
#include <Screen.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

namespace {

int32 runcount = 0;
std::atomic<bigtime_t> pollInterval{100000};

// Passes on which the pointer must rest, after the first, before the bubble shows.
const int32 kRestPasses = 5;
// Every text stays for at least this many passes.
const int32 kMinimumDisplayPasses = 20;
const bigtime_t kWindowLockTimeout = 1000000;
const rgb_color kBubbleColor = {240, 240, 100, 255};
const rgb_color kTextColor = {0, 0, 0, 255};

}


// Owns a copy of the text, so copying an entry is ruled out: two entries would free the same
// string. The view serves only as a key and is compared, not followed.
struct BubbleHelper::HelpEntry {
	HelpEntry(BView* view, const char* text) : view(view), text(strdup(text)) {}
	~HelpEntry() { free(text); }
	HelpEntry(const HelpEntry&) = delete;
	HelpEntry& operator=(const HelpEntry&) = delete;

	BView* view;
	char* text;
};


BubbleHelper::BubbleHelper()
	:
	fHelperThread(-1),
	fHelpList(NULL),
	fBubbleWindow(NULL),
	fBubbleView(NULL),
	fEnabled(false)
{
	// atomic_add returns the value from before the addition, so the first instance sees 0. The
	// destructor takes the count back.
	if (atomic_add(&runcount, 1) != 0)
		debugger("only one BubbleHelper instance allowed/necessary");

	// The list must exist before the thread starts, as the lookups use it without a null check.
	fHelpList = new BList(30);
	fHelperThread = spawn_thread(_helper, "helper", B_NORMAL_PRIORITY, this);
	if (fHelperThread >= 0)
		resume_thread(fHelperThread);
	fEnabled = true;
}


BubbleHelper::~BubbleHelper()
{
	// The thread stops at its next sleep and lets go of every lock it holds, so it is waited for
	// before the window it works on goes.
	if (fHelperThread >= 0) {
		kill_thread(fHelperThread);
		BPointerWatch::Interrupt();
		wait_for_thread(fHelperThread, NULL);
	}
	BWindow* bubble = fBubbleWindow.load();
	if (bubble != NULL && bubble->Lock())
		bubble->Quit();

	for (int32 index = fHelpList->CountItems() - 1; index >= 0; index--)
		delete static_cast<HelpEntry*>(fHelpList->RemoveItem(index));
	delete fHelpList;
	atomic_add(&runcount, -1);
}


void
BubbleHelper::SetHelp(BView* view, const char* text)
{
	if (view == NULL)
		return;
	BAutolock lock(fListLock);
	// Removing the old entry first leaves at most one per view, so the first match in IndexOf is
	// the only one.
	int32 index = IndexOf(view);
	if (index >= 0)
		delete static_cast<HelpEntry*>(fHelpList->RemoveItem(index));
	if (text != NULL)
		fHelpList->AddItem(new HelpEntry(view, text));
}


const char*
BubbleHelper::GetHelp(BView* view)
{
	BAutolock lock(fListLock);
	int32 index = IndexOf(view);
	if (index < 0)
		return NULL;
	return static_cast<HelpEntry*>(fHelpList->ItemAt(index))->text;
}


void
BubbleHelper::EnableHelp(bool enabled)
{
	fEnabled = enabled;
}


BView*
BubbleHelper::FindView(BPoint where)
{
	BWindow* window = NULL;
	BView* view = LockedViewAt(where, &window);
	if (window != NULL)
		window->Unlock();
	return view;
}


void
BubbleHelper::DisplayHelp(const char* text, BPoint where)
{
	fBubbleView->SetText(text);
	// The end line lies far beyond any help text, so all lines are summed. The extra 4 gives a
	// margin of 2 above and below.
	float height = fBubbleView->TextHeight(0, 2000000) + 4;
	float width = 0;
	for (int32 line = 0; line < fBubbleView->CountLines(); line++) {
		const int32 whole = static_cast<int32>(fBubbleView->LineWidth(line));
		width = std::max(width, static_cast<float>(whole));
	}

	BWindow* bubble = fBubbleWindow.load();
	bubble->ResizeTo(width + 4, height);
	fBubbleView->SetTextRect(BRect(2, 2, width + 2, height + 2));

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// The bubble starts 20 below the pointer. If it would reach the last 3 pixels of the screen,
	// it goes above instead: with the pointer at y 740, height 20 and screen bottom 767, 760
	// becomes 716, so the bubble ends at 736, 4 above the pointer.
	BPoint position = where + BPoint(0, 20);
	if (position.y + height > screen.bottom - 3)
		position.y -= height + 24;
	if (position.x + width + 4 > screen.right)
		position.x = screen.right - (width + 4);
	ShowBubble(position);
}


void
BubbleHelper::ShowBubble(BPoint where)
{
	BWindow* bubble = fBubbleWindow.load();
	bubble->MoveTo(where);
	bubble->SetWorkspaces(B_CURRENT_WORKSPACE);
	if (bubble->IsHidden())
		bubble->Show();
}


void
BubbleHelper::HideBubble()
{
	BWindow* bubble = fBubbleWindow.load();
	bubble->MoveTo(-1000, -1000);
	// Hide calls nest in a BWindow; the check keeps a single Show enough to bring the bubble back.
	if (!bubble->IsHidden())
		bubble->Hide();
}


void
BubbleHelper::SetPollInterval(bigtime_t interval)
{
	pollInterval = interval;
}


bigtime_t
BubbleHelper::PollInterval()
{
	return pollInterval.load();
}


int32
BubbleHelper::_helper(void* data)
{
	static_cast<BubbleHelper*>(data)->Helper();
	return 0;
}


void
BubbleHelper::Helper()
{
	if (!WaitForApplication())
		return;
	CreateBubble();

	BPoint last(-1, -1);
	int32 restCount = 0;
	while (be_app_messenger.IsValid()) {
		if (!WaitForPointer(&restCount))
			return;
		Poll(&last, &restCount);
		if (!Rest(1))
			return;
	}
}


// While the pointer is over none of the application's windows no view is under it: the thread
// sleeps until it comes back instead of reading it ten times a second. It came back from
// elsewhere, so it has moved: the rest starts again.
bool
BubbleHelper::WaitForPointer(int32* restCount)
{
	if (BPointerWatch::WaitUntilOverWindows(0))
		return true;
	*restCount = 0;
	return BPointerWatch::WaitUntilOverWindows();
}


bool
BubbleHelper::WaitForApplication()
{
	while (!be_app_messenger.IsValid()) {
		if (!Rest(2))
			return false;
	}
	while (be_app->IsLaunching()) {
		if (!Rest(2))
			return false;
	}
	return true;
}


void
BubbleHelper::CreateBubble()
{
	// The window begins off screen and hidden; Run starts its message loop without showing it.
	BWindow* bubble = new BWindow(BRect(-100, -100, -50, -50), "", B_BORDERED_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE | B_AVOID_FOCUS, B_CURRENT_WORKSPACE);
	fBubbleView = new BTextView(BRect(0, 0, 50, 50), "", BRect(2, 2, 48, 48), B_FOLLOW_ALL,
		B_WILL_DRAW);
	fBubbleView->MakeEditable(false);
	fBubbleView->MakeSelectable(false);
	fBubbleView->SetWordWrap(false);
	fBubbleView->SetLowColor(kBubbleColor);
	fBubbleView->SetViewColor(kBubbleColor);
	fBubbleView->SetHighColor(kTextColor);
	bubble->AddChild(fBubbleView);
	bubble->Run();

	bubble->Lock();
	bubble->Activate(false);
	rename_thread(bubble->Thread(), "bubble");
	bubble->Unlock();
	// Stored last, so whoever reads a non-null pointer finds a finished window with its text view.
	fBubbleWindow = bubble;
}


void
BubbleHelper::Poll(BPoint* last, int32* restCount)
{
	BWindow* bubble = fBubbleWindow.load();
	if (!fEnabled || !bubble->Lock())
		return;

	BPoint where;
	uint32 buttons;
	ReadPointer(&where, &buttons);
	// The counter reads 0 on the first pass at an unchanged place and 6 on the seventh, which
	// looks for help: about 0.7 seconds at the default interval. It restarts there too, so a place
	// without help is looked up again after seven more passes.
	if (where != *last || buttons != 0)
		*restCount = 0;
	else if ((*restCount)++ > kRestPasses) {
		*restCount = 0;
		if (!ShowWhileResting(where))
			return;
	}
	*last = where;
	bubble->Unlock();
}


bool
BubbleHelper::ShowWhileResting(BPoint where)
{
	BString text;
	if (!FindHelpText(where, &text))
		return true;
	DisplayHelp(text.String(), where);
	// The time grows with the text, one pass per byte: 60 bytes allow 61 passes, about 6 seconds
	// at the default interval. Movement or a button ends it sooner.
	if (!KeepBubble(where, std::max(text.Length(), kMinimumDisplayPasses)))
		return false;
	HideBubble();
	return WaitForPointerToLeave(where);
}


bool
BubbleHelper::KeepBubble(BPoint where, int32 limit)
{
	for (int32 repetition = 0; repetition <= limit; repetition++) {
		if (!Relock())
			return false;
		BPoint now;
		uint32 buttons;
		ReadPointer(&now, &buttons);
		if (buttons != 0 || now != where)
			break;
	}
	return true;
}


bool
BubbleHelper::WaitForPointerToLeave(BPoint where)
{
	// Without this wait the bubble would return again and again over a pointer that stays put.
	BPoint now = where;
	while (now == where) {
		if (!Relock())
			return false;
		uint32 buttons;
		ReadPointer(&now, &buttons);
	}
	return true;
}


bool
BubbleHelper::Relock()
{
	BWindow* bubble = fBubbleWindow.load();
	// The bubble's own thread needs this lock to draw the text, so it must be free during the
	// sleep.
	bubble->Unlock();
	if (!Rest(1))
		return false;
	return bubble->Lock();
}


bool
BubbleHelper::Rest(int32 intervals)
{
	snooze(intervals * PollInterval());
	return !thread_stop_requested();
}


void
BubbleHelper::ReadPointer(BPoint* where, uint32* buttons)
{
	// Passing false asks for the present pointer state and not for queued mouse messages. Screen
	// coordinates are needed because the bubble moves: in its own coordinates a resting pointer
	// would seem to jump.
	fBubbleView->GetMouse(where, buttons, false);
	fBubbleView->ConvertToScreen(where);
}


bool
BubbleHelper::FindHelpText(BPoint where, BString* text)
{
	BWindow* window = NULL;
	BView* view = LockedViewAt(where, &window);
	if (window == NULL)
		return false;
	// The parent chain belongs to the other window: it is walked while that window is locked.
	bool found = false;
	for (; view != NULL && !found; view = view->Parent())
		found = CopyHelp(view, text);
	window->Unlock();
	return found;
}


BView*
BubbleHelper::LockedViewAt(BPoint where, BWindow** lockedWindow)
{
	BWindow* bubble = fBubbleWindow.load();
	BWindow* window;
	for (int32 index = 0; (window = be_app->WindowAt(index)) != NULL; index++) {
		// The bubble itself is never a candidate. A window that stays busy for a second is passed
		// over, so it cannot hold up the thread for good.
		if (window == bubble || window->LockWithTimeout(kWindowLockTimeout) != B_OK)
			continue;
		BView* view = ViewAt(window, where);
		if (view != NULL) {
			*lockedWindow = window;
			return view;
		}
		window->Unlock();
	}
	return NULL;
}


BView*
BubbleHelper::ViewAt(BWindow* window, BPoint where)
{
	BRect frame = window->Frame();
	if (!frame.Contains(where))
		return NULL;
	// FindView expects window coordinates: with the frame at (30, 30), screen point (50, 45)
	// becomes (20, 15).
	BView* view = window->FindView(where - frame.LeftTop());
	if (view == NULL)
		return NULL;
	// The clipping region leaves out parts covered by other windows, so a view hidden at this
	// point does not count.
	BRegion clipping;
	view->GetClippingRegion(&clipping);
	return clipping.Contains(view->ConvertFromScreen(where)) ? view : NULL;
}


bool
BubbleHelper::CopyHelp(BView* view, BString* text)
{
	BAutolock lock(fListLock);
	int32 index = IndexOf(view);
	if (index < 0)
		return false;
	// Copied while the list is locked, because SetHelp on another thread may free the stored
	// string.
	text->SetTo(static_cast<HelpEntry*>(fHelpList->ItemAt(index))->text);
	return true;
}


int32
BubbleHelper::IndexOf(BView* view) const
{
	// Callers hold fListLock, also while they use the index, since a removal shifts later entries.
	for (int32 index = 0; index < fHelpList->CountItems(); index++) {
		if (static_cast<HelpEntry*>(fHelpList->ItemAt(index))->view == view)
			return index;
	}
	return -1;
}
