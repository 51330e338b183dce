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
class BPopUpMenu;
class MenuWindow;

class MenuTracker {
public:
	// On the bar's window thread, with it locked: opens the menu of the bar's item at index.
	// B_BUSY while another session runs.
	static status_t StartFromBar(BMenuBar* bar, int32 index, bool buttonHeld);
	// Opens the menu at a screen point. Synchronous: returns the chosen item once every menu
	// window is closed. Asynchronous: returns null at once and, on a choice, marks and invokes
	// the item from the tracking thread.
	static BMenuItem* Pop(BPopUpMenu* menu, BPoint where, bool openAnyway, bool async);

	static bool IsTracking();
	// Input seen by the windows of a session; ignored when no session runs.
	static void PostMouse(bool down, BPoint screenWhere);
	static void PostKey(uint8 key);
	static void PostFocusLost(int32 session);
	// Ends the session that root's menus belong to and waits until its menus are closed.
	static void Stop(const BMenu* root);

private:
	struct Spot {
		BRect frame;
		BMenuItem* item;
		BMenu* submenu;
		bool selectable;
	};

	struct Level {
		BMenu* menu;
		MenuWindow* window;
		BMessenger view;
		BRect frame;
		std::vector<Spot> spots;
		int32 selected;
		bool row;
	};

	struct Event {
		enum Kind { kDown, kUp, kKey, kFocusLost, kStop } kind;
		BPoint where;
		uint8 key;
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
	void Release(BPoint where);
	void Key(uint8 key);
	void FocusLost();

	Hit HitTest(BPoint where) const;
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

	static std::mutex sLock;
	static std::condition_variable sChanged;
	static MenuTracker* sCurrent;
	static int32 sNextSession;

	Backend* fBackend;
	int32 fSession;
	std::vector<Level> fLevels;
	std::deque<Event> fEvents;
	bool fFromBar;
	const BMenu* fRoot;
	BMessenger fBar;
	backend_window fOwnerWindow;
	bool fReactivateOwner;
	BPopUpMenu* fPopUp;
	BPoint fPopUpWhere;
	int32 fInitialSpot;
	bool fAsync;
	std::promise<BMenuItem*> fResult;
	bool fButtonHeld;
	bool fSticky;
	bool fCloseOnRelease;
	bool fDone;
	BPoint fLastPointer;
	BMenuItem* fChosen;
};

#endif
