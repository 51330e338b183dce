// The application's icon as the window manager reads it: _NET_WM_ICON, made once from the
// program's resources in the sizes window managers and task bars show. Used on the server
// thread only.
#ifndef KIT_X11_WINDOW_ICON_H
#define KIT_X11_WINDOW_ICON_H

#include <vector>

#include <X11/Xlib.h>

class X11WindowIcon {
public:
	// Reads the running program's icons; a program without icons sets none.
	X11WindowIcon();

	void ApplyTo(Display* display, Window window, Atom netWmIcon) const;

	// The property's items: for each size its width, its height, then its pixels, ARGB, rows
	// top first. Xlib takes 32-bit items as longs.
	const std::vector<long>& Property() const { return fProperty; }

private:
	std::vector<long> fProperty;
};

#endif
