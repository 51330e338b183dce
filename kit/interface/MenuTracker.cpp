#include "MenuTracker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <OS.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "MenuFieldBar.h"
#include "MenuPrivate.h"
#include "MenuWindow.h"
#include "ServerLink.h"

using namespace menu_private;

namespace {

// How often the pointer is looked at while no event arrives: hovering needs no click.
constexpr std::chrono::milliseconds kPollInterval(10);
// A menu scrolls this many pixels a second while the pointer rests on its arrow, and this many
// items a turn of the wheel.
constexpr float kArrowScrollSpeed = 400;
constexpr float kWheelItems = 3;

}

// One condition serves two kinds of waiter, the tracking thread waiting for events and Stop
// waiting for the session's end, so changes are announced with notify_all.
std::mutex MenuTracker::sLock;
std::condition_variable MenuTracker::sChanged;
MenuTracker* MenuTracker::sCurrent = NULL;


MenuTracker::MenuTracker()
	:
	fBackend(ServerLink::Get()),
	fFromBar(false),
	fRoot(NULL),
	fOwnerWindow(0),
	fPopUp(NULL),
	fInitialSpot(-1),
	fAsync(false),
	fSticky(false),
	fCloseOnRelease(false),
	fDone(false),
	fMoved(false),
	fOpeningPress(false),
	fLastScroll(0),
	fChosen(NULL)
{
	uint32 buttons = 0;
	fBackend->GetPointer(&fLastPointer, &buttons);
	fOpenPointer = fLastPointer;
	fOpenTime = system_time();
	fOpeningPress = buttons != 0;
}


status_t
MenuTracker::StartFromBar(BMenuBar* bar, int32 index, const BMessage* press)
{
	BWindow* window = bar->Window();
	if (window == NULL || index < 0 || index >= bar->CountItems())
		return B_BAD_VALUE;
	MenuTracker* tracker = new MenuTracker();
	tracker->fFromBar = true;
	tracker->fRoot = bar;
	tracker->fBar = BMessenger(bar, window);
	tracker->fOwnerWindow = window->_BackendWindow();
	// The press is taken from its event: by the time it is handled, the button of a quick click
	// is up again and the pointer may have moved on.
	bool byPress = press != NULL && press->what == B_MOUSE_DOWN;
	tracker->fOpeningPress = byPress;
	tracker->fSticky = !byPress;
	if (byPress) {
		tracker->fOpenPointer = press->GetPoint("screen_where", tracker->fOpenPointer);
		tracker->fOpenTime = press->GetInt64("when", tracker->fOpenTime);
	}
	tracker->fInitialSpot = index;

	Level level{bar, NULL, tracker->fBar, bar->ConvertToScreen(bar->Bounds()), {}, -1, true};
	level.origin = bar->ConvertToScreen(B_ORIGIN);
	level.items = level.frame;
	for (int32 i = 0; i < bar->CountItems(); i++) {
		BMenuItem* item = bar->ItemAt(i);
		level.spots.push_back(Spot{item->Frame(), item, item->Submenu(),
			item->IsSelectable() && item->IsEnabled()});
	}
	tracker->fLevels.push_back(level);
	return Launch(tracker);
}


BMenuItem*
MenuTracker::Pop(BPopUpMenu* menu, BPoint where, bool openAnyway, bool async)
{
	MenuTracker* tracker = new MenuTracker();
	tracker->fRoot = menu;
	tracker->fPopUp = menu;
	tracker->fPopUpWhere = where;
	tracker->fAsync = async;
	tracker->fSticky = !tracker->fOpeningPress;
	tracker->fCloseOnRelease = !openAnyway;
	std::future<BMenuItem*> result = tracker->fResult.get_future();
	if (Launch(tracker) != B_OK || async)
		return NULL;
	return result.get();
}


status_t
MenuTracker::Launch(MenuTracker* tracker)
{
	{
		std::lock_guard<std::mutex> lock(sLock);
		// Launch owns the tracker from here on and deletes it when refusing, so callers must not
		// touch it afterwards.
		if (sCurrent != NULL) {
			delete tracker;
			return B_BUSY;
		}
		sCurrent = tracker;
	}
	std::thread(&MenuTracker::Run, tracker).detach();
	return B_OK;
}


bool
MenuTracker::IsTracking()
{
	std::lock_guard<std::mutex> lock(sLock);
	// The answer can be outdated as soon as the lock is released; Launch makes its own test under
	// the lock.
	return sCurrent != NULL;
}


void
MenuTracker::Push(const Event& event)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (sCurrent == NULL)
		return;
	sCurrent->fEvents.push_back(event);
	sChanged.notify_all();
}


void
MenuTracker::PostMouse(bool down, BPoint screenWhere, bigtime_t when)
{
	Push(Event{down ? Event::kDown : Event::kUp, screenWhere, when, 0, 0});
}


void
MenuTracker::PostViewMouse(const BView* view, bool down, BPoint where)
{
	const BMessage* event = view->Window() != NULL ? view->Window()->CurrentMessage() : NULL;
	bigtime_t when = event != NULL ? event->GetInt64("when", system_time()) : system_time();
	PostMouse(down, view->ConvertToScreen(where), when);
}


void
MenuTracker::PostKey(uint8 key)
{
	Push(Event{Event::kKey, BPoint(), 0, key, 0});
}


void
MenuTracker::PostWheel(float delta)
{
	Push(Event{Event::kWheel, BPoint(), 0, 0, delta});
}


void
MenuTracker::Stop(const BMenu* root)
{
	std::unique_lock<std::mutex> lock(sLock);
	MenuTracker* tracker = sCurrent;
	if (tracker == NULL || tracker->fRoot != root)
		return;
	tracker->fEvents.push_back(Event{Event::kStop, BPoint(), 0, 0, 0});
	sChanged.notify_all();
	sChanged.wait(lock, [tracker] { return sCurrent != tracker; });
}


// #pragma mark - the tracking thread


void
MenuTracker::Run()
{
	if (fFromBar)
		OpenSubmenu(0, fInitialSpot);
	else
		OpenMenu(fPopUp, BRect(fPopUpWhere, fPopUpWhere), true);
	while (!fDone) {
		Event event;
		if (NextEvent(&event))
			Handle(event);
		else
			Poll();
	}
	Finish();
	{
		std::lock_guard<std::mutex> lock(sLock);
		sCurrent = NULL;
		sChanged.notify_all();
	}
	HandOver();
	delete this;
}


bool
MenuTracker::NextEvent(Event* event)
{
	std::unique_lock<std::mutex> lock(sLock);
	// The predicate covers events queued before the wait began and wakeups meant for Stop.
	if (!sChanged.wait_for(lock, kPollInterval, [this] { return !fEvents.empty(); }))
		return false;
	*event = fEvents.front();
	fEvents.pop_front();
	return true;
}


void
MenuTracker::Handle(const Event& event)
{
	switch (event.kind) {
		case Event::kDown:
			Press(event.where);
			break;
		case Event::kUp:
			Release(event.where, event.when);
			break;
		case Event::kKey:
			Key(event.key);
			break;
		case Event::kWheel:
			Wheel(event.delta);
			break;
		case Event::kStop:
			fChosen = NULL;
			fDone = true;
			break;
	}
}


void
MenuTracker::Poll()
{
	BPoint where;
	uint32 buttons = 0;
	if (fBackend->GetPointer(&where, &buttons) != B_OK)
		return;
	if (where != fLastPointer) {
		// Once set, fMoved stays set, so a pointer that wanders off and returns to its starting
		// point still counts as moved.
		fMoved = fMoved || where != fOpenPointer;
		Hover(where);
	}
	// This runs for a resting pointer too, as that is when an arrow scrolls.
	AutoScroll();
}


// #pragma mark - input


void
MenuTracker::Hover(BPoint where)
{
	fLastPointer = where;
	Hit hit = HitTest(where);
	int32 deepest = (int32)fLevels.size() - 1;
	if (hit.level < 0) {
		// Off every menu: only the innermost highlight goes, the path to it stays.
		if (deepest >= FirstMenuLevel())
			Select(deepest, -1);
		return;
	}
	Level& level = fLevels[hit.level];
	if (hit.spot < 0 || !level.spots[hit.spot].selectable) {
		// Gaps and disabled titles in the bar leave the open menu alone, so crossing them does not
		// make it vanish.
		if (fFromBar && hit.level == 0)
			return;
		CloseAbove(hit.level);
		Select(hit.level, -1);
		return;
	}
	if (level.selected == hit.spot) {
		// Back on the item whose submenu is open, that submenu stays and deeper ones close: with
		// levels 0 to 3 open and the pointer on level 1's selected item, level 3 goes and level 2
		// remains.
		CloseAbove(hit.level + 1);
		return;
	}
	// Menus opened from the old item close before the new one is selected. The reference to level
	// survives this, as popping leaves earlier elements in place, but not OpenSubmenu, which may
	// reallocate the vector; nothing uses it after that.
	CloseAbove(hit.level);
	Select(hit.level, hit.spot);
	if (level.spots[hit.spot].submenu != NULL)
		OpenSubmenu(hit.level, hit.spot);
}


void
MenuTracker::Press(BPoint where)
{
	fOpeningPress = false;
	Hit hit = HitTest(where);
	if (hit.level < 0) {
		fDone = true;
		return;
	}
	if (fFromBar && hit.level == 0 && hit.spot >= 0 && hit.spot == fLevels[0].selected) {
		// A click on the open menu's title closes it.
		fDone = true;
		return;
	}
	Hover(where);
}


void
MenuTracker::Release(BPoint where, bigtime_t when)
{
	bool openingClick = IsOpeningClick(where, when);
	fOpeningPress = false;
	Hover(where);
	if (openingClick) {
		fSticky = true;
		return;
	}
	Hit hit = HitTest(where);
	if (hit.level >= 0 && hit.spot >= 0 && IsChoosable(fLevels[hit.level].spots[hit.spot])) {
		Choose(hit.level, hit.spot);
		return;
	}
	if (fSticky)
		return;
	// The release that ends the opening press: over a menu the menus stay open for clicking.
	if (hit.level < 0 || (fCloseOnRelease && !fFromBar)) {
		fDone = true;
		return;
	}
	fSticky = true;
}


// The release of the press that opened the menus, soon after it or with no move between, leaves
// them open for clicking: the item that happens to lie under the pointer was never pointed at.
// Both are judged by the events, not by when they are handled, so a menu that takes long to
// open does not turn a click into a press, drag and release.
bool
MenuTracker::IsOpeningClick(BPoint where, bigtime_t when) const
{
	if (!fOpeningPress)
		return false;
	return when - fOpenTime < kOpeningClickTime || (!fMoved && where == fOpenPointer);
}


void
MenuTracker::Key(uint8 key)
{
	int32 deepest = (int32)fLevels.size() - 1;
	Level& level = fLevels[deepest];
	switch (key) {
		case B_ESCAPE:
			// Escape steps back one menu at a time and ends the session at the first; the bar's
			// level is not counted as a menu.
			if (deepest > FirstMenuLevel())
				CloseAbove(deepest - 1);
			else
				fDone = true;
			break;
		case B_UP_ARROW:
			MoveSelection(-1);
			break;
		case B_DOWN_ARROW:
			MoveSelection(1);
			break;
		case B_RIGHT_ARROW:
			if (level.selected >= 0 && level.spots[level.selected].submenu != NULL) {
				OpenSubmenu(deepest, level.selected);
				// The new menu has nothing selected, so one step down lands on its first
				// selectable item.
				MoveSelection(1);
			} else if (fFromBar)
				SwitchBarItem(1);
			break;
		case B_LEFT_ARROW:
			if (deepest > FirstMenuLevel())
				CloseAbove(deepest - 1);
			else if (fFromBar)
				SwitchBarItem(-1);
			break;
		case B_ENTER:
		case B_SPACE:
			if (level.selected < 0)
				break;
			if (level.spots[level.selected].submenu != NULL) {
				OpenSubmenu(deepest, level.selected);
				MoveSelection(1);
			} else if (IsChoosable(level.spots[level.selected]))
				Choose(deepest, level.selected);
			break;
		default:
			break;
	}
}


void
MenuTracker::Wheel(float delta)
{
	// The wheel acts on the menu under the pointer, or on the innermost one if the pointer is off
	// them all.
	Hit hit = HitTest(fLastPointer);
	int32 index = hit.level >= 0 ? hit.level : (int32)fLevels.size() - 1;
	Level& level = fLevels[index];
	if (level.maxOffset <= 0 || level.spots.empty())
		return;
	// The step follows the first item's height: at Height() 17 an item takes 18 pixels, so one
	// turn scrolls 54.
	float step = kWheelItems * (level.spots.front().frame.Height() + 1);
	ScrollLevel(index, level.offset + delta * step);
	// The items moved under a still pointer, so the highlight has to be worked out again.
	Hover(fLastPointer);
}


void
MenuTracker::AutoScroll()
{
	Hit hit = HitTest(fLastPointer);
	int32 direction = 0;
	if (hit.level >= 0 && fLevels[hit.level].maxOffset > 0) {
		const Level& level = fLevels[hit.level];
		direction = fLastPointer.y < level.items.top ? -1
			: fLastPointer.y > level.items.bottom ? 1
			: 0;
	}
	bigtime_t now = system_time();
	if (direction == 0 || fLastScroll == 0) {
		fLastScroll = direction == 0 ? 0 : now;
		return;
	}
	float distance = std::floor((now - fLastScroll) * kArrowScrollSpeed / 1000000);
	if (distance < 1)
		return;
	fLastScroll = now;
	ScrollLevel(hit.level, fLevels[hit.level].offset + direction * distance);
}


// #pragma mark - menus


MenuTracker::Hit
MenuTracker::HitTest(BPoint where) const
{
	// Innermost first, because a submenu may cover part of the menu it came from.
	for (int32 index = (int32)fLevels.size() - 1; index >= 0; index--) {
		const Level& level = fLevels[index];
		if (!level.frame.Contains(where))
			continue;
		// The arrow strips belong to the menu but not to its items; without this test, items
		// scrolled beneath a strip would be hit.
		if (!level.items.Contains(where))
			return Hit{index, -1};
		for (int32 spot = 0; spot < (int32)level.spots.size(); spot++) {
			if (SpotFrame(index, spot).Contains(where))
				return Hit{index, spot};
		}
		return Hit{index, -1};
	}
	return Hit{-1, -1};
}


BRect
MenuTracker::SpotFrame(int32 level, int32 spot) const
{
	return fLevels[level].spots[spot].frame.OffsetByCopy(fLevels[level].origin);
}


// Moves the menu under its window; the submenus opened from it would hang off where their items
// were, so they close.
void
MenuTracker::ScrollLevel(int32 index, float offset)
{
	Level& level = fLevels[index];
	// Offsets are whole pixels from 0 to maxOffset, so a menu that fits, with maxOffset 0, does
	// not scroll.
	offset = std::clamp(std::round(offset), 0.0f, level.maxOffset);
	if (offset == level.offset)
		return;
	CloseAbove(index);
	// The origin moves against the offset: scrolling from 0 to 54 raises it by 54, which keeps
	// SpotFrame matching what the window will show once it handles the message.
	level.origin.y += level.offset - offset;
	level.offset = offset;
	BMessage scroll(kMsgScrollMenu);
	scroll.AddFloat("offset", offset);
	BMessenger(level.window).SendMessage(&scroll);
}


void
MenuTracker::ScrollIntoView(int32 index, int32 spot)
{
	const Level& level = fLevels[index];
	BRect frame = SpotFrame(index, spot);
	// Scrolls by just the hidden part: an item whose top lies 12 pixels above the visible area
	// lowers the offset by 12.
	if (frame.top < level.items.top)
		ScrollLevel(index, level.offset - (level.items.top - frame.top));
	else if (frame.bottom > level.items.bottom)
		ScrollLevel(index, level.offset + (frame.bottom - level.items.bottom));
}


bool
MenuTracker::IsChoosable(const Spot& spot) const
{
	return spot.selectable && spot.submenu == NULL;
}


int32
MenuTracker::FirstMenuLevel() const
{
	return fFromBar ? 1 : 0;
}


void
MenuTracker::Select(int32 level, int32 spot)
{
	Level& target = fLevels[level];
	if (target.selected == spot)
		return;
	// The tracker's own record changes at once and the view follows by message, so decisions here
	// do not wait for drawing.
	target.selected = spot;
	BMessage message(kMsgSelectItem);
	message.AddInt32("index", spot);
	target.view.SendMessage(&message);
}


void
MenuTracker::MoveSelection(int32 step)
{
	int32 deepest = (int32)fLevels.size() - 1;
	if (deepest < FirstMenuLevel())
		return;
	Level& level = fLevels[deepest];
	int32 count = (int32)level.spots.size();
	int32 index = level.selected;
	// At most one full round, so a menu with nothing selectable leaves the selection as it is.
	for (int32 tries = 0; tries < count; tries++) {
		// With five items and none selected, a step down gives (-1 + 1 + 5) % 5 = 0. A step up
		// needs its own case, as the formula would give 3 where the last item is 4.
		index = index < 0 && step < 0 ? count - 1 : (index + step + count) % count;
		if (level.spots[index].selectable) {
			Select(deepest, index);
			ScrollIntoView(deepest, index);
			return;
		}
	}
}


void
MenuTracker::SwitchBarItem(int32 step)
{
	Level& bar = fLevels[0];
	int32 count = (int32)bar.spots.size();
	int32 index = bar.selected;
	for (int32 tries = 0; tries < count; tries++) {
		index = (index + step + count) % count;
		// Titles that are disabled or have no menu are passed over, with wrapping at both ends of
		// the bar.
		if (bar.spots[index].selectable && bar.spots[index].submenu != NULL) {
			CloseAbove(0);
			Select(0, index);
			OpenSubmenu(0, index);
			return;
		}
	}
}


void
MenuTracker::OpenSubmenu(int32 level, int32 spot)
{
	Select(level, spot);
	// This reference points into fLevels, so its values are passed on before OpenMenu grows the
	// vector.
	const Spot& owner = fLevels[level].spots[spot];
	if (owner.submenu == NULL || !owner.selectable)
		return;
	OpenMenu(owner.submenu, SpotFrame(level, spot), fLevels[level].row);
}


// The menu opens below its anchor (a bar's item, a pop-up point) or right of it (an item of a
// column), moved or flipped so that it stays on the screen; one taller than the screen fills its
// height and scrolls.
void
MenuTracker::OpenMenu(BMenu* menu, BRect anchor, bool below)
{
	// Taken before the new level is pushed, while the stack still shows whether a menu is open.
	bool first = (int32)fLevels.size() == FirstMenuLevel();
	// A menu field's menu pops up over its field, as a pop-up menu does.
	bool dropsDown = first && fFromBar && dynamic_cast<const MenuFieldBar*>(fRoot) == NULL;
	MenuWindow* window = new MenuWindow(menu, dropsDown ? kServerDropDownMenu : kServerPopUpMenu);
	if (fOwnerWindow != 0)
		fBackend->SetOwner(window->_BackendWindow(), fOwnerWindow);
	window->AddChild(menu);
	BRect bounds = menu->Bounds();
	BRect screen = fBackend->ScreenFrame();
	bool scrolls = bounds.Height() > screen.Height();
	float height = scrolls ? screen.Height() : bounds.Height();
	BPoint where = below ? BPoint(anchor.left, anchor.bottom + 1)
		: BPoint(anchor.right + 1, anchor.top - 1);
	// Past the right edge, a submenu flips to its parent's left side: on a screen ending at 1279,
	// a menu 150 wide beside an item from 1100 to 1200 would reach 1351, so it starts at 949. A
	// menu opening below just slides left.
	if (where.x + bounds.Width() > screen.right)
		where.x = below ? screen.right - bounds.Width() : anchor.left - bounds.Width() - 1;
	// Opening below, the menu flips above its anchor if it fits there; otherwise it is pushed up
	// to end at the screen's bottom. The limits that follow let the left and top edges win.
	if (where.y + height > screen.bottom)
		where.y = below && anchor.top - height - 1 >= screen.top
			? anchor.top - height - 1 : screen.bottom - height;
	where.x = std::max(where.x, screen.left);
	where.y = std::max(where.y, screen.top);
	window->MoveTo(where);
	if (scrolls)
		window->MakeScrollable(height);
	else
		window->ResizeTo(bounds.Width(), bounds.Height());

	Level level{menu, window, BMessenger(menu, window), BRect(where.x, where.y,
		where.x + bounds.Width(), where.y + height), {}, -1, menu->Layout() == B_ITEMS_IN_ROW};
	level.origin = where;
	level.items = level.frame;
	// Both strips take room from the items: a menu of height 1000 on a screen of height 767 shows
	// 739 at a time, so maxOffset is 261.
	if (scrolls) {
		level.origin.y += kScrollArrowHeight;
		level.items.InsetBy(0, kScrollArrowHeight);
		level.maxOffset = bounds.Height() - level.items.Height();
	}
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		// States are fixed at this moment; an item enabled or disabled later keeps its old
		// behaviour until the menu is opened again.
		level.spots.push_back(Spot{item->Frame(), item, item->Submenu(),
			item->IsSelectable() && item->IsEnabled()});
	}
	fLevels.push_back(level);
	// The first menu holds the keyboard while it is open; its window never takes the focus.
	if (first)
		menu->MakeFocus(true);
	window->Show();
}


void
MenuTracker::CloseAbove(int32 level)
{
	// Innermost windows close first. The window pointer is copied out before the pop, which
	// destroys the level holding it.
	while ((int32)fLevels.size() - 1 > level) {
		MenuWindow* window = fLevels.back().window;
		fLevels.pop_back();
		// The application quits every window it has, menu windows too, when it is asked to quit
		// while a menu is open: this one may be gone already.
		if (BLooper::LockLooperAlive(window, B_INFINITE_TIMEOUT) == B_OK)
			window->Quit();
	}
	// An item whose submenu has just closed loses its highlight, except in the bar, where the
	// title stays selected. A level of -1, used to close a pop-up completely, has no parent to
	// update.
	if (level >= 0 && level < (int32)fLevels.size()) {
		Level& parent = fLevels[level];
		if (parent.selected >= 0 && parent.spots[parent.selected].submenu != NULL
			&& (!fFromBar || level > 0))
			Select(level, -1);
	}
}


void
MenuTracker::Choose(int32 level, int32 spot)
{
	// The item is merely noted here; it is acted on in Finish, once the menus are closed.
	fChosen = fLevels[level].spots[spot].item;
	fDone = true;
}


// Closes every menu window, so that the menus are back with their owners. The choice of an
// asynchronous pop-up goes straight to its item from here, while no other session can start on
// its menu.
void
MenuTracker::Finish()
{
	CloseAbove(FirstMenuLevel() - 1);
	if (fFromBar)
		Select(0, -1);
	else if (fAsync && fChosen != NULL)
		fPopUp->_ChooseItem(fChosen);
}


// Only once the session has ended: a click on the bar right after the choice, or the caller of
// Pop, may open the next menu at once, and would find this session still running before.
void
MenuTracker::HandOver()
{
	if (fFromBar) {
		if (fChosen == NULL)
			return;
		BMessage chosen(kMsgItemChosen);
		chosen.AddPointer("item", fChosen);
		fBar.SendMessage(&chosen);
	} else if (!fAsync)
		fResult.set_value(fChosen);
}
