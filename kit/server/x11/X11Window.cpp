#include "X11Window.h"

#include <algorithm>
#include <cstring>

namespace {

// Clips an area to a width x height image; false when nothing is left.
bool Clip(X11Window::Area& area, int width, int height)
{
	// The far edges are computed before x and y are clamped, so the cut part leaves the width too:
	// x = -5 with width 20 gives right = 15, then x = 0 and width 15.
	int right = std::min(area.x + area.width, width);
	int bottom = std::min(area.y + area.height, height);
	area.x = std::max(area.x, 0);
	area.y = std::max(area.y, 0);
	area.width = right - area.x;
	area.height = bottom - area.y;
	return area.width > 0 && area.height > 0;
}

}

X11Window::X11Window(backend_window id, const Area& frame, const char* title, ServerLook look,
	ServerFeel feel, uint32 flags, uint32 workspaces)
	:
	title(title != nullptr ? title : ""),
	look(look),
	feel(feel),
	flags(flags),
	workspaces(workspaces),
	fId(id),
	fFrame(frame)
{
}

X11Window::Area X11Window::Frame() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fFrame;
}

void X11Window::SetFrame(const Area& frame)
{
	std::lock_guard<std::mutex> lock(fLock);
	fFrame = frame;
}

bool X11Window::Stage(const uint32* pixels, int32 bytesPerRow, int32 width, int32 height,
	const Area* dirty, int32 count)
{
	std::lock_guard<std::mutex> lock(fLock);
	bool flushPending = !fDirty.empty();
	if (width != fStagedWidth || height != fStagedHeight) {
		fStaged.assign(static_cast<size_t>(width) * height, 0xff000000);
		fStagedWidth = width;
		fStagedHeight = height;
	}
	for (int32 i = 0; i < count; i++) {
		Area area = dirty[i];
		if (!Clip(area, width, height))
			continue;
		for (int row = area.y; row < area.y + area.height; row++) {
			const char* source = reinterpret_cast<const char*>(pixels)
				+ static_cast<size_t>(bytesPerRow) * row;
			std::memcpy(&fStaged[static_cast<size_t>(row) * width + area.x],
				source + static_cast<size_t>(area.x) * 4, static_cast<size_t>(area.width) * 4);
		}
		fDirty.push_back(area);
	}
	return !flushPending && !fDirty.empty();
}

void X11Window::Flush(Display* display, GC gc)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fDirty.empty() || image == nullptr)
		return;
	// Has to be compared before SetSize(), which makes the two sizes equal.
	bool sizeChanged = image->Width() != fStagedWidth || image->Height() != fStagedHeight;
	if (!image->SetSize(fStagedWidth, fStagedHeight))
		return;
	// A new image starts black: bring all staged pixels over, not only the dirty ones.
	if (sizeChanged)
		fDirty.assign(1, Area{0, 0, fStagedWidth, fStagedHeight});
	for (const Area& area : fDirty) {
		image->Copy(fStaged.data(), fStagedWidth * 4, area.x, area.y, area.width, area.height);
		// Put even before the MapNotify: without a window manager the map is already done on the
		// server, and with one a lost put is repainted on Expose.
		image->Put(xid, gc, area.x, area.y, area.width, area.height);
	}
	fDirty.clear();
	XFlush(display);
}

// Frame() takes fLock, which is not recursive, so this must not be called with the lock held.
bool X11Window::HasFrame() const
{
	Area frame = Frame();
	return image != nullptr && image->Width() == frame.width && image->Height() == frame.height;
}

bool X11Window::Repaint(Display* display, GC gc, const Area& area)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (image == nullptr || image->Width() == 0)
		return false;
	Area visible = area;
	// Judged on the unclipped area: with an image 100 wide, x = 90 and width 20 reach 110, so ten
	// columns are put and the result is still false.
	bool covered = area.x + area.width <= image->Width() && area.y + area.height <= image->Height();
	if (Clip(visible, image->Width(), image->Height())) {
		image->Put(xid, gc, visible.x, visible.y, visible.width, visible.height);
		XFlush(display);
	}
	return covered;
}
