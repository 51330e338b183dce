// Pixels are staged under the window's own lock by any thread; everything else belongs to the
// server thread, except the frame, which is kept under the same lock for readers on other threads.
#ifndef KIT_X11_WINDOW_H
#define KIT_X11_WINDOW_H

#include "X11Image.h"

#include <Backend.h>

#include <X11/Xlib.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One window of the X11 backend: what the program asked for, what the X server last reported, and
// the last pixels presented, so Expose is repainted without asking the program.
class X11Window {
public:
	struct Area {
		int x, y, width, height;
	};

	X11Window(backend_window id, const Area& frame, const char* title, ServerLook look,
		ServerFeel feel, uint32 flags, uint32 workspaces);

	backend_window Id() const { return fId; }

	Area Frame() const;
	void SetFrame(const Area& frame);

	// Copies the dirty rectangles of the caller's image; true when a flush must be posted.
	bool Stage(const uint32* pixels, int32 bytesPerRow, int32 width, int32 height,
		const Area* dirty, int32 count);
	// Server thread: moves the staged pixels into the X image and puts them on the window.
	void Flush(Display* display, GC gc);
	// Server thread: repaints an area from the last pixels; false when they do not cover it.
	bool Repaint(Display* display, GC gc, const Area& area);

	// Server thread state.
	Window xid = None;
	XIC inputContext = nullptr;
	std::unique_ptr<X11Image> image;
	std::string title;
	ServerLook look;
	ServerFeel feel;
	uint32 flags;
	uint32 workspaces;
	float minWidth = 0, maxWidth = 32767, minHeight = 0, maxHeight = 32767;
	bool shown = false;
	bool mapped = false;
	bool minimized = false;
	bool active = false;
	bool pointerInside = false;
	// A screen saver's window (Backend::CreateSaverWindow): over every monitor, or, with a foreign
	// window, drawing into that window, which is not this backend's to map or destroy.
	bool saver = false;
	Window foreign = None;
	// The window this one belongs to (WM_TRANSIENT_FOR), 0 for none of its own.
	backend_window owner = 0;
	// A pop-up shown before pixels of its size were presented maps with its first frame.
	bool mapWithFrame = false;
	// The window just became active: the press that did it, if one did, is marked as such.
	bool activating = false;
	bigtime_t activatedAt = 0;

	bool IsPopUp() const { return (flags & kServerPopUpKinds) != 0; }
	bool IsMenu() const { return (flags & kServerMenuKinds) != 0; }
	// True when the last pixels put on the window cover its whole current size.
	bool HasFrame() const;
	// The frame the X server reported last, to tell moves from resizes.
	Area reported{0, 0, 0, 0};

private:
	const backend_window fId;
	mutable std::mutex fLock;
	Area fFrame;
	std::vector<uint32> fStaged;
	int fStagedWidth = 0;
	int fStagedHeight = 0;
	std::vector<Area> fDirty;
};

#endif
