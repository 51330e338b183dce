// Interned once on the server thread when the connection opens; read-only afterwards.
#ifndef KIT_X11_ATOMS_H
#define KIT_X11_ATOMS_H

#include <X11/Xlib.h>

// The ICCCM, EWMH, Motif, XDND and selection atoms the backend speaks with, fetched in one round
// trip.
struct X11Atoms {
	Atom wmProtocols, wmDeleteWindow, wmState, wmClientLeader, wmLocaleName;
	Atom netWmPing, netWmUserTime, netWorkarea, netFrameExtents;
	Atom netWmName, netWmPid, netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog,
		netWmWindowTypeToolbar, netWmWindowTypeDropdownMenu, netWmWindowTypePopupMenu,
		netWmWindowTypeTooltip,
		netWmState, netWmStateAbove, netWmStateSticky, netWmStateHidden, netWmDesktop,
		netCurrentDesktop, netNumberOfDesktops, netActiveWindow;
	Atom motifWmHints;
	Atom netWmIcon;
	Atom utf8String, text, targets, clipboard, kitSelection, incr;
	Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished,
		xdndSelection, xdndTypeList, xdndActionCopy, uriList, kitDrop;

	explicit X11Atoms(Display* display);
};

#endif
