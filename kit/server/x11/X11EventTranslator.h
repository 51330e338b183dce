// Used on the server thread only. Needs no display: it reads nothing but the events it is given,
// the keyboard map it was made with and its clock, so tests feed it events made by hand.
#ifndef KIT_X11_EVENT_TRANSLATOR_H
#define KIT_X11_EVENT_TRANSLATOR_H

#include "X11ClickCounter.h"
#include "X11Window.h"
#include "XdndTarget.h"

#include <Message.h>

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class X11PointerPresence;

// Turns X events into the kit's messages (null: nothing to tell the window). Remembers between
// events what that needs: the modifier keys held (for their sides), the keys down (for repeat
// counts) and the series of clicks; in the window, whether the pointer is inside it and whether
// it has just become active. Coordinates come in pixels and leave in points.
class X11EventTranslator {
public:
	// The keysym of a key code's first level in the first group.
	using KeySymOf = std::function<KeySym(unsigned int keycode)>;
	using Clock = std::function<bigtime_t()>;

	// What Xlib looked up for a key that is not a modifier key: its keysym and text (from
	// XLookupString or the input method), and the keysym of its first level.
	struct KeyLookup {
		KeySym keysym;
		std::string text;
		KeySym unshifted;
	};

	// The pointer entering and leaving windows is counted in presence.
	X11EventTranslator(int scale, KeySymOf keySymOf, Clock clock, X11PointerPresence& presence);

	// B_KEY_DOWN or B_KEY_UP; B_UNMAPPED_KEY_DOWN or B_UNMAPPED_KEY_UP for a key without text.
	std::unique_ptr<BMessage> Key(X11Window& window, const XKeyEvent& key, const KeyLookup& lookup);
	// A modifier key going down or up: B_MODIFIERS_CHANGED, when the modifiers change.
	std::unique_ptr<BMessage> ModifierKey(const XKeyEvent& key);
	// KeymapNotify: the keys held as the window gets the focus or the pointer.
	void KeymapChanged(const char keys[32]);
	// The modifiers of a keymap as XQueryKeymap gives it, with the locks of the state mask.
	uint32 ModifiersOfKeymap(const char keys[32], unsigned int state) const;
	// The modifiers of an event's state mask, with the sides of the modifier keys seen going down.
	uint32 ModifiersOf(unsigned int state) const;

	// B_MOUSE_DOWN, B_MOUSE_UP, or B_MOUSE_WHEEL_CHANGED for the wheel's buttons.
	std::unique_ptr<BMessage> Button(X11Window& window, const XButtonEvent& button);
	std::unique_ptr<BMessage> Motion(X11Window& window, const XMotionEvent& motion);
	// B_MOUSE_MOVED with the transit of the pointer entering or leaving the window.
	std::unique_ptr<BMessage> Crossing(X11Window& window, const XCrossingEvent& crossing);

	// False for the focus events of grabs and of the pointer, which change no window's activity.
	static bool IsFocusChange(const XFocusChangeEvent& focus);
	// B_WINDOW_ACTIVATED when the window's activity changes; pointerState, the pointer's state
	// mask, is asked for only then.
	std::unique_ptr<BMessage> Focus(X11Window& window, const XFocusChangeEvent& focus,
		const std::function<unsigned int()>& pointerState);

	// kServerWindowExposed for an area of the window (pixels) that must be drawn again.
	std::unique_ptr<BMessage> Exposed(const X11Window::Area& area) const;
	// B_WINDOW_MOVED and B_WINDOW_RESIZED for the client area's new place, as they apply.
	std::vector<std::unique_ptr<BMessage>> Configured(X11Window& window,
		const X11Window::Area& now);
	// B_MINIMIZE when the window manager minimized or restored the window.
	std::unique_ptr<BMessage> Minimized(X11Window& window, bool minimized);
	// A drop: files as references, the way file managers drop them; text as the platform's text
	// drags carry it.
	std::unique_ptr<BMessage> Dropped(const XdndTarget::Drop& drop, uint32 modifiers) const;

	// The kit's mouse buttons of an X state mask.
	static int32 ButtonsOf(unsigned int state);

private:
	std::unique_ptr<BMessage> InputEvent(uint32 what, uint32 modifiers) const;
	std::unique_ptr<BMessage> PointerEvent(uint32 what, unsigned int state, int32 buttons, int x,
		int y, int rootX, int rootY) const;
	template<typename Visit>
	static void ForEachKeyDown(const char keys[32], Visit visit);

	const int fScale;
	const KeySymOf fKeySymOf;
	const Clock fClock;
	X11PointerPresence& fPresence;
	X11ClickCounter fClicks;
	// Held modifier keys by key code, and auto-repeat counts of keys down.
	std::map<unsigned int, uint32> fHeldModifiers;
	std::map<unsigned int, int32> fKeysDown;
};

#endif
