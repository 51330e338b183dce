// Used on the server thread only, like every Xlib object of the backend.
#ifndef KIT_X11_IMAGE_H
#define KIT_X11_IMAGE_H

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <SupportDefs.h>

// A window's last pixels on the client side: shared memory with the X server (MIT-SHM) when the
// server is local, a plain XImage sent over the wire otherwise. Expose repaints come from here.
class X11Image {
public:
	// Tries shared memory when the server offers it (see SharedMemoryAvailable).
	X11Image(Display* display, Visual* visual, int depth, bool trySharedMemory);
	~X11Image();
	X11Image(const X11Image&) = delete;
	X11Image& operator=(const X11Image&) = delete;

	// Keeps the pixels when the size is unchanged; a new size starts out black.
	bool SetSize(int width, int height);
	int Width() const { return fWidth; }
	int Height() const { return fHeight; }
	bool Shared() const { return fShared; }

	// Copies a rectangle of a premultiplied ARGB32 buffer (opaque pixels) into the image.
	void Copy(const uint32* pixels, int stride, int x, int y, int width, int height);
	void Put(Drawable target, GC gc, int x, int y, int width, int height);

	static bool SharedMemoryAvailable(Display* display);

private:
	bool CreateShared(int width, int height);
	bool CreatePlain(int width, int height);
	void Release();
	bool NativeLayout() const;
	unsigned long Convert(uint32 argb) const;

	Display* fDisplay;
	Visual* fVisual;
	int fDepth;
	XImage* fImage = nullptr;
	XShmSegmentInfo fSegment{};
	bool fShared = false;
	bool fTryShared;
	int fWidth = 0;
	int fHeight = 0;
};

#endif
