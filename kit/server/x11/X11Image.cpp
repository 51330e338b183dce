#include "X11Image.h"

#include "X11ErrorTrap.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

X11Image::X11Image(Display* display, Visual* visual, int depth, bool trySharedMemory)
	:
	fDisplay(display),
	fVisual(visual),
	fDepth(depth),
	fTryShared(trySharedMemory)
{
}

X11Image::~X11Image()
{
	Release();
}

bool X11Image::SharedMemoryAvailable(Display* display)
{
	if (std::getenv("KIT_X11_NO_SHM") != nullptr)
		return false;
	int major = 0, minor = 0;
	Bool pixmaps = False;
	return XShmQueryVersion(display, &major, &minor, &pixmaps) == True;
}

// The new size is stored only on success. After a failure both dimensions stay 0 from Release(),
// so Copy() finds nothing to write to.
bool X11Image::SetSize(int width, int height)
{
	if (fImage != nullptr && width == fWidth && height == fHeight)
		return true;
	Release();
	if (width <= 0 || height <= 0)
		return false;
	if (fTryShared && CreateShared(width, height))
		fShared = true;
	else if (!CreatePlain(width, height))
		return false;
	fWidth = width;
	fHeight = height;
	std::memset(fImage->data, 0, static_cast<size_t>(fImage->bytes_per_line) * height);
	return true;
}

bool X11Image::CreateShared(int width, int height)
{
	fImage = XShmCreateImage(fDisplay, fVisual, fDepth, ZPixmap, nullptr, &fSegment, width, height);
	if (fImage == nullptr)
		return false;
	fSegment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(fImage->bytes_per_line) * height,
		IPC_CREAT | 0600);
	if (fSegment.shmid >= 0) {
		fSegment.shmaddr = fImage->data = static_cast<char*>(shmat(fSegment.shmid, nullptr, 0));
		fSegment.readOnly = False;
		X11ErrorTrap trap(fDisplay);
		bool attached = fImage->data != reinterpret_cast<char*>(-1)
			&& XShmAttach(fDisplay, &fSegment) && !trap.Failed();
		// Marked for removal now, so the segment goes away with the last detach even if we crash.
		shmctl(fSegment.shmid, IPC_RMID, nullptr);
		if (attached)
			return true;
		if (fImage->data != reinterpret_cast<char*>(-1))
			shmdt(fSegment.shmaddr);
	}
	// A remote server cannot reach our memory; stop trying for this display.
	fTryShared = false;
	fImage->data = nullptr;
	XDestroyImage(fImage);
	fImage = nullptr;
	return false;
}

bool X11Image::CreatePlain(int width, int height)
{
	fImage = XCreateImage(fDisplay, fVisual, fDepth, ZPixmap, 0, nullptr, width, height, 32, 0);
	if (fImage == nullptr)
		return false;
	fImage->data = static_cast<char*>(
		std::calloc(static_cast<size_t>(fImage->bytes_per_line), height));
	return fImage->data != nullptr;
}

void X11Image::Release()
{
	if (fImage == nullptr)
		return;
	if (fShared) {
		XShmDetach(fDisplay, &fSegment);
		// Waits until the server has processed the detach before the memory is unmapped on this
		// side.
		XSync(fDisplay, False);
		shmdt(fSegment.shmaddr);
		fImage->data = nullptr;
	}
	XDestroyImage(fImage);
	fImage = nullptr;
	fShared = false;
	fWidth = fHeight = 0;
}

bool X11Image::NativeLayout() const
{
	bool hostLittle = std::endian::native == std::endian::little;
	return fImage->bits_per_pixel == 32 && fImage->red_mask == 0xff0000
		&& fImage->green_mask == 0xff00 && fImage->blue_mask == 0xff
		&& (fImage->byte_order == LSBFirst) == hostLittle;
}

unsigned long X11Image::Convert(uint32 argb) const
{
	auto channel = [](uint32 value, unsigned long mask) {
		if (mask == 0)
			return 0ul;
		int shift = std::countr_zero(mask);
		unsigned long top = mask >> shift;
		return ((value * top + 127) / 255) << shift;
	};
	return channel((argb >> 16) & 0xff, fImage->red_mask)
		| channel((argb >> 8) & 0xff, fImage->green_mask)
		| channel(argb & 0xff, fImage->blue_mask);
}

void X11Image::Copy(const uint32* pixels, int stride, int x, int y, int width, int height)
{
	if (fImage == nullptr || x >= fWidth || y >= fHeight)
		return;
	if (x < 0) {
		width += x;
		x = 0;
	}
	if (y < 0) {
		height += y;
		y = 0;
	}
	width = std::min(width, fWidth - x);
	height = std::min(height, fHeight - y);
	if (width <= 0 || height <= 0)
		return;
	bool native = NativeLayout();
	for (int row = y; row < y + height; row++) {
		const uint32* source = reinterpret_cast<const uint32*>(
			reinterpret_cast<const char*>(pixels) + static_cast<size_t>(stride) * row) + x;
		if (native) {
			std::memcpy(fImage->data + static_cast<size_t>(fImage->bytes_per_line) * row + x * 4,
				source, static_cast<size_t>(width) * 4);
			continue;
		}
		for (int column = 0; column < width; column++)
			XPutPixel(fImage, x + column, row, Convert(source[column]));
	}
}

void X11Image::Put(Drawable target, GC gc, int x, int y, int width, int height)
{
	if (fImage == nullptr)
		return;
	if (fShared)
		XShmPutImage(fDisplay, target, gc, fImage, x, y, x, y, width, height, False);
	else
		XPutImage(fDisplay, target, gc, fImage, x, y, x, y, width, height);
}
