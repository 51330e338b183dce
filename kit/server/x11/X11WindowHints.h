// Used on the server thread only.
#ifndef KIT_X11_WINDOW_HINTS_H
#define KIT_X11_WINDOW_HINTS_H

#include "X11Window.h"

#include <Rect.h>

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct X11Atoms;
class X11WindowIcon;

// What the program's windows tell the window manager and read back from it, as ICCCM and EWMH
// have it: the properties set on each window (WM_CLASS, WM_HINTS, WM_PROTOCOLS, WM_CLIENT_LEADER,
// WM_LOCALE_NAME, WM_NAME and _NET_WM_NAME, WM_NORMAL_HINTS, WM_TRANSIENT_FOR, _NET_WM_PID,
// _NET_WM_ICON, _NET_WM_USER_TIME, _NET_WM_WINDOW_TYPE, _MOTIF_WM_HINTS, _NET_WM_STATE,
// _NET_WM_DESKTOP), the requests sent to the root window for a window already managed
// (WM_CHANGE_STATE, _NET_WM_STATE, _NET_WM_DESKTOP, _NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP, the
// _NET_WM_PING answer), and the window manager's properties the backend follows (WM_STATE,
// _NET_WM_STATE, _NET_WORKAREA, _NET_FRAME_EXTENTS, _NET_CURRENT_DESKTOP,
// _NET_NUMBER_OF_DESKTOPS).
class X11WindowHints {
public:
	// leader leads the window group: the window manager treats the program's windows as one.
	X11WindowHints(Display* display, const X11Atoms& atoms, Window leader, int scale);
	~X11WindowHints();

	// Every property of a new window, userTime the time of the user's last input (0: none yet).
	void ApplyNew(X11Window& window, unsigned long userTime);
	// A screen saver's window: only its process, for tools that find the saver by it.
	void ApplySaver(X11Window& window);

	void ApplyTitle(X11Window& window);
	void ApplyNormalHints(X11Window& window);
	// The window type and the Motif decorations and functions of its look, feel and flags.
	void ApplyLook(X11Window& window);
	void ApplyInputHint(X11Window& window);
	void ApplyStates(X11Window& window);
	void ApplyWorkspaces(X11Window& window);
	// WM_TRANSIENT_FOR: the owner, or none.
	void ApplyTransientFor(X11Window& window, Window owner);
	// The time of the user's last input in the window, so that the window manager can tell a window
	// the user is busy in from one that pops up and would steal the focus.
	void NoteUserTime(X11Window& window, unsigned long time);
	// A window floating above all others follows the user to every workspace, as its feel promises.
	static bool IsSticky(const X11Window& window);

	void RequestMinimize(X11Window& window);
	void RequestActivation(X11Window& window, unsigned long time);
	void RequestWorkspace(long workspace, unsigned long time);
	void AnswerPing(X11Window& window, long serial);

	// Whether the window is minimized, after a change of the property; none when the property
	// says nothing about it.
	std::optional<bool> MinimizedIn(X11Window& window, Atom property);
	// Where windows may go: the screen less the work area's panels and the window's frame.
	BRect UsableFrame(X11Window& window, const BRect& screen);
	long CurrentWorkspace();
	long CountWorkspaces();

private:
	void ApplyClientLeader(Window xid);
	void ApplyLocaleName(X11Window& window);
	void ChangeState(X11Window& window, bool add, Atom state);
	void SendToRoot(Window xid, Atom type, long l0, long l1, long l2, long l3, long l4);
	std::vector<long> Cardinals(Window xid, Atom property);
	long RootCardinal(Atom property, long fallback);

	Display* fDisplay;
	const X11Atoms& fAtoms;
	Window fRoot;
	Window fLeader;
	const int fScale;
	// WM_CLASS of every window: the program's file name, and the same capitalised.
	std::string fInstanceName;
	std::string fClassName;
	// Read from the program's resources with the first window.
	std::unique_ptr<X11WindowIcon> fIcon;
};

#endif
