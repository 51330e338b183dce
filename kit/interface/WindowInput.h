// Owned by its window; used on the window's thread, or with the window locked.
#ifndef KIT_WINDOW_INPUT_H
#define KIT_WINDOW_INPUT_H

#include <Point.h>
#include <SupportDefs.h>

#include "WindowShortcuts.h"

class BButton;
class BMenuBar;
class BMessage;
class BView;
class BWindow;

// Where a window's input goes. A key goes to a shortcut, an editing command or the default button
// before the focus view; what no view takes moves the focus (Tab) or presses the default button
// (Enter). The mouse goes to the view under the pointer, or to the view holding it
// (SetMouseHolder) until the buttons are up; the wheel and drops go to the view under them.
class WindowInput {
public:
	// topView takes what falls on no other view.
	WindowInput(BWindow* window, BView* topView);

	void KeyDown(BMessage* message);
	void KeyUp(BMessage* message);
	void MouseDown(BMessage* message);
	void MouseUp(BMessage* message);
	void MouseMoved(BMessage* message);
	void WheelTurned(BMessage* message);
	void Dropped(BMessage* message);
	void KeyNotTaken(const char* bytes, int32 numBytes);

	BView* Focus() const { return fFocus; }
	// notifyOld false: the view giving up the focus is the one asking, and needs no call back.
	void SetFocus(BView* view, bool notifyOld = true);
	// The view the pointer moved in last; NULL for none or the top view.
	BView* LastMouseMovedView() const;
	void SetMouseHolder(BView* view);
	// Forgets view, which leaves the window.
	void Forget(BView* view);

	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const { return fDefaultButton; }
	WindowShortcuts& Shortcuts() { return fShortcuts; }
	void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }
	BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }

private:
	bool SendShortcut(const char* bytes, uint32 modifiers);
	// Handed to the focus view at once, so that keys typed after it are not taken first.
	bool SendEditingCommand(BMessage* keyDown);
	void NavigateFocus(bool backwards);
	// The view under the pointer, the top view where there is no other.
	BView* ViewUnder(BPoint where) const;
	void SendMouseMoved(BView* view, BPoint windowWhere, uint32 transit);

	BWindow* fWindow;
	BView* fTopView;
	BView* fFocus;
	BView* fLastMouseView;
	BView* fMouseHolder;
	// The pointer is inside the view holding the mouse.
	bool fHolderInside;
	// Between the press that activated the window and its release.
	bool fSwallowingClick;
	BPoint fLastPointer;
	BButton* fDefaultButton;
	BMenuBar* fKeyMenuBar;
	WindowShortcuts fShortcuts;
};

#endif
