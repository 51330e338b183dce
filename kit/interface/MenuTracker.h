// Tracks the process's open menus: one session at a time, on a thread of its own. A session locks
// only the menu windows it makes; it reaches menu bars and menu fields by posting to them and
// never waits for their windows. The static calls are safe from any thread.
#ifndef KIT_MENU_TRACKER_H
#define KIT_MENU_TRACKER_H

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <vector>

#include <Backend.h>
#include <Messenger.h>
#include <Point.h>
#include <Rect.h>

class BMenu;
class BMenuBar;
class BMenuItem;
class BMessage;
class BPopUpMenu;
class BView;
class MenuWindow;

class MenuTracker {
public:
	// On the bar's window thread, with it locked: opens the menu of the bar's item at index.
	// press is the B_MOUSE_DOWN that opens it ("screen_where", "when"), null when a key does.
	// B_BUSY while another session runs.
	static status_t StartFromBar(BMenuBar* bar, int32 index, const BMessage* press);
	// Opens the menu at a screen point. Synchronous: returns the chosen item once every menu
	// window is closed. Asynchronous: returns null at once and, on a choice, marks and invokes
	// the item from the tracking thread.
	static BMenuItem* Pop(BPopUpMenu* menu, BPoint where, bool openAnyway, bool async);

	static bool IsTracking();
	// Input seen by the windows of a session; ignored when no session runs. when is the event's
	// "when".
	static void PostMouse(bool down, BPoint screenWhere, bigtime_t when);
	// The same from a view's MouseDown or MouseUp, for the event its window is handling.
	static void PostViewMouse(const BView* view, bool down, BPoint where);
	static void PostKey(uint8 key);
	// The wheel, turned over an open menu: positive scrolls down.
	static void PostWheel(float delta);
	// Ends the session that root's menus belong to and waits until its menus are closed.
	static void Stop(const BMenu* root);

private:
	struct Spot {
		// In the coordinates of the level's menu.
		BRect frame;
		BMenuItem* item;
		BMenu* submenu;
		bool selectable;
	};

	struct Level {
		BMenu* menu;
		MenuWindow* window;
		BMessenger view;
		// The screen rectangle the level covers.
		BRect frame;
		std::vector<Spot> spots;
		int32 selected;
		bool row;
		// Where the menu's origin lies on the screen, scrolled by offset, and the part of the
		// screen in which its items show.
		BPoint origin;
		BRect items;
		float offset = 0;
		float maxOffset = 0;
	};

	struct Event {
		enum Kind { kDown, kUp, kKey, kWheel, kStop } kind;
		BPoint where;
		bigtime_t when;
		uint8 key;
		float delta;
	};

	struct Hit {
		int32 level;
		int32 spot;
	};

	MenuTracker();
	static status_t Launch(MenuTracker* tracker);
	static void Push(const Event& event);

	void Run();
	bool NextEvent(Event* event);
	void Handle(const Event& event);
	void Poll();

	void Hover(BPoint where);
	void Press(BPoint where);
	void Release(BPoint where, bigtime_t when);
	bool IsOpeningClick(BPoint where, bigtime_t when) const;
	void Key(uint8 key);
	void Wheel(float delta);
	// Scrolls a menu taller than the screen while the pointer rests on one of its arrows.
	void AutoScroll();

	Hit HitTest(BPoint where) const;
	BRect SpotFrame(int32 level, int32 spot) const;
	void ScrollLevel(int32 level, float offset);
	void ScrollIntoView(int32 level, int32 spot);
	bool IsChoosable(const Spot& spot) const;
	int32 FirstMenuLevel() const;
	void Select(int32 level, int32 spot);
	void MoveSelection(int32 step);
	void SwitchBarItem(int32 step);
	void OpenSubmenu(int32 level, int32 spot);
	void OpenMenu(BMenu* menu, BRect anchor, bool below);
	void CloseAbove(int32 level);
	void Choose(int32 level, int32 spot);
	void Finish();
	void HandOver();

	static std::mutex sLock;
	static std::condition_variable sChanged;
	static MenuTracker* sCurrent;

	Backend* fBackend;
	std::vector<Level> fLevels;
	std::deque<Event> fEvents;
	bool fFromBar;
	const BMenu* fRoot;
	BMessenger fBar;
	backend_window fOwnerWindow;
	BPopUpMenu* fPopUp;
	BPoint fPopUpWhere;
	int32 fInitialSpot;
	bool fAsync;
	std::promise<BMenuItem*> fResult;
	bool fSticky;
	bool fCloseOnRelease;
	bool fDone;
	BPoint fLastPointer;
	// Where and when the press that opened the menus was (or the pointer when they opened),
	// whether the pointer has left that point since, and whether the button that opened them is
	// still to be released.
	BPoint fOpenPointer;
	bigtime_t fOpenTime;
	bool fMoved;
	bool fOpeningPress;
	bigtime_t fLastScroll;
	BMenuItem* fChosen;
};

#endif
