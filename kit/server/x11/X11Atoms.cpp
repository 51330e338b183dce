/*
 * Fills the struct's atoms from one table that pairs each member's address with its name. The
 * constructor hands all names to Xlib in a single call and stores each answer through the pointer
 * in the same row, so the table's order is the only link between a name and its member.
 */
#include "X11Atoms.h"

#include <iterator>
#include <utility>
#include <vector>

X11Atoms::X11Atoms(Display* display)
{
	// A new atom needs both a member in the struct and a row here; without the row the member
	// stays uninitialized.
	const std::pair<Atom*, const char*> table[] = {
		{&wmProtocols, "WM_PROTOCOLS"},
		{&wmDeleteWindow, "WM_DELETE_WINDOW"},
		{&wmState, "WM_STATE"},
		{&wmClientLeader, "WM_CLIENT_LEADER"},
		{&wmLocaleName, "WM_LOCALE_NAME"},
		{&netWmPing, "_NET_WM_PING"},
		{&netWmUserTime, "_NET_WM_USER_TIME"},
		{&netWorkarea, "_NET_WORKAREA"},
		{&netFrameExtents, "_NET_FRAME_EXTENTS"},
		{&netWmName, "_NET_WM_NAME"},
		{&netWmPid, "_NET_WM_PID"},
		{&netWmWindowType, "_NET_WM_WINDOW_TYPE"},
		{&netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
		{&netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
		{&netWmWindowTypeToolbar, "_NET_WM_WINDOW_TYPE_TOOLBAR"},
		{&netWmWindowTypeDropdownMenu, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
		{&netWmWindowTypePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
		{&netWmWindowTypeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
		{&netWmState, "_NET_WM_STATE"},
		{&netWmStateAbove, "_NET_WM_STATE_ABOVE"},
		{&netWmStateSticky, "_NET_WM_STATE_STICKY"},
		{&netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
		{&netWmDesktop, "_NET_WM_DESKTOP"},
		{&netCurrentDesktop, "_NET_CURRENT_DESKTOP"},
		{&netNumberOfDesktops, "_NET_NUMBER_OF_DESKTOPS"},
		{&netActiveWindow, "_NET_ACTIVE_WINDOW"},
		{&motifWmHints, "_MOTIF_WM_HINTS"},
		{&netWmIcon, "_NET_WM_ICON"},
		{&utf8String, "UTF8_STRING"},
		{&text, "TEXT"},
		{&targets, "TARGETS"},
		{&clipboard, "CLIPBOARD"},
		{&kitSelection, "_KIT_SELECTION"},
		{&incr, "INCR"},
		{&xdndAware, "XdndAware"},
		{&xdndEnter, "XdndEnter"},
		{&xdndPosition, "XdndPosition"},
		{&xdndStatus, "XdndStatus"},
		{&xdndLeave, "XdndLeave"},
		{&xdndDrop, "XdndDrop"},
		{&xdndFinished, "XdndFinished"},
		{&xdndSelection, "XdndSelection"},
		{&xdndTypeList, "XdndTypeList"},
		{&xdndActionCopy, "XdndActionCopy"},
		{&uriList, "text/uri-list"},
		{&kitDrop, "_KIT_DROP"},
	};
	// XInternAtoms takes char** although it does not write to the names, hence the const_cast on
	// the literals.
	std::vector<char*> names;
	for (const auto& entry : table)
		names.push_back(const_cast<char*>(entry.second));
	std::vector<Atom> atoms(names.size());
	// False means a name the server has not seen yet is created, so a member does not end up as
	// None.
	XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
	for (size_t i = 0; i < atoms.size(); i++)
		*table[i].first = atoms[i];
}
