/*
 * Holds a pixel buffer in one colour space and converts other spaces into it. Allocate sets the
 * geometry, the buffer and fInitStatus for new and unarchived bitmaps, and the methods that touch
 * pixels check that status first. Conversion goes pixel by pixel: ReadPixel turns source bytes
 * into an rgb_color and WritePixel stores it in the bitmap's own space. Neither checks bounds, so
 * the loops that call them must stay inside both buffers.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Message.h>
#include <TypeConstants.h>

namespace {

// Registers the class during static initialization, so archives can be instantiated by name; the
// comma expression only gives the constant a value.
const bool sRegistered = (BArchivable::RegisterClass("BBitmap", BBitmap::Instantiate), true);

}


BBitmap::BBitmap(BRect bounds, color_space space, bool, bool)
{
	Allocate(bounds, space, B_ANY_BYTES_PER_ROW, 0);
}


BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	Allocate(bounds, space, bytesPerRow, flags);
}


// The vector copies the pixels, so the two bitmaps share no buffer and can be changed
// independently.
BBitmap::BBitmap(const BBitmap& source)
	:
	BArchivable(),
	fBits(source.fBits),
	fBounds(source.fBounds),
	fSpace(source.fSpace),
	fBytesPerRow(source.fBytesPerRow),
	fFlags(source.fFlags),
	fInitStatus(source.fInitStatus)
{
}


BBitmap::BBitmap(BMessage* archive)
	:
	BArchivable(archive),
	fSpace(B_NO_COLOR_SPACE),
	fBytesPerRow(0),
	fFlags(0),
	fInitStatus(B_BAD_VALUE)
{
	// Without a frame and a colour space the initial values stand and InitCheck reports
	// B_BAD_VALUE; flags and row length have defaults.
	BRect frame;
	int32 space = 0;
	if (archive == NULL || archive->FindRect("_frame", &frame) != B_OK
		|| archive->FindInt32("_cspace", &space) != B_OK)
		return;
	int32 flags = archive->GetInt32("_bmflags", 0);
	int32 rowBytes = archive->GetInt32("_rowbytes", B_ANY_BYTES_PER_ROW);
	Allocate(frame, (color_space)space, rowBytes, (uint32)flags);
	if (fInitStatus != B_OK)
		return;
	const void* data = NULL;
	ssize_t size = 0;
	// Copies the smaller of the two sizes: short data leaves the remaining pixels as Allocate set
	// them, and surplus bytes are ignored.
	if (archive->FindData("_data", B_RAW_TYPE, &data, &size) == B_OK)
		std::memcpy(fBits.data(), data, std::min<size_t>(size, fBits.size()));
}


BBitmap::~BBitmap()
{
}


BArchivable*
BBitmap::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BBitmap"))
		return NULL;
	BBitmap* bitmap = new BBitmap(archive);
	if (bitmap->InitCheck() != B_OK) {
		delete bitmap;
		return NULL;
	}
	return bitmap;
}


status_t
BBitmap::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	if (status != B_OK)
		return status;
	if (fInitStatus != B_OK)
		return fInitStatus;
	archive->AddString("class", "BBitmap");
	archive->AddRect("_frame", fBounds);
	archive->AddInt32("_cspace", fSpace);
	archive->AddInt32("_bmflags", (int32)fFlags);
	archive->AddInt32("_rowbytes", fBytesPerRow);
	return archive->AddData("_data", B_RAW_TYPE, fBits.data(), fBits.size());
}


status_t
BBitmap::InitCheck() const
{
	return fInitStatus;
}


bool
BBitmap::IsValid() const
{
	return fInitStatus == B_OK;
}


void*
BBitmap::Bits() const
{
	// The cast lets even a const bitmap hand out writable pixels.
	return fInitStatus == B_OK ? const_cast<uint8*>(fBits.data()) : NULL;
}


int32
BBitmap::BitsLength() const
{
	return (int32)fBits.size();
}


int32
BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}


BRect
BBitmap::Bounds() const
{
	return fBounds;
}


color_space
BBitmap::ColorSpace() const
{
	return fSpace;
}


uint32
BBitmap::Flags() const
{
	return fFlags;
}


int32
BBitmap::BytesPerPixel(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
			return 4;
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		default:
			return 0;
	}
}


void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	if (fInitStatus != B_OK || data == NULL || length <= 0 || offset < 0)
		return;
	if (space == fSpace) {
		// Clipped to the buffer's end: at offset 60 of 64 bytes at most 4 are copied, and an
		// offset past the end copies nothing.
		int32 count = std::min(length, BitsLength() - offset);
		if (count > 0)
			std::memcpy(fBits.data() + offset, data, count);
		return;
	}
	int32 sourceBytes = BytesPerPixel(space);
	// Not 0 here: Allocate reports B_OK only for a space with a known pixel size, so the division
	// below is defined.
	int32 ownBytes = BytesPerPixel(fSpace);
	if (sourceBytes == 0)
		return;
	const uint8* from = (const uint8*)data;
	// offset counts bytes of this bitmap, so its own pixel size turns it into a pixel number,
	// while from advances by the source's pixel size. In a B_RGB32 bitmap 8 pixels wide, offset 40
	// is pixel 10: row 1, column 2. A trailing part of a source pixel is dropped.
	for (int32 pixel = offset / ownBytes; length >= sourceBytes; pixel++, length -= sourceBytes) {
		int32 row = pixel / (fBounds.IntegerWidth() + 1);
		int32 column = pixel % (fBounds.IntegerWidth() + 1);
		if (row > fBounds.IntegerHeight())
			break;
		WritePixel(fBits.data() + row * fBytesPerRow + column * ownBytes,
			ReadPixel(from, space));
		from += sourceBytes;
	}
}


status_t
BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
	color_space space)
{
	int32 sourceBytes = BytesPerPixel(space);
	if (fInitStatus != B_OK || data == NULL || sourceBytes == 0 || offset < 0)
		return B_BAD_VALUE;
	int32 width = fBounds.IntegerWidth() + 1;
	int32 height = fBounds.IntegerHeight() + 1;
	// A negative length stands for source rows padded to four bytes: 5 pixels of B_CMAP8 give (5 +
	// 3) & ~3 = 8.
	if (bytesPerRow < 0)
		bytesPerRow = ((width * sourceBytes) + 3) & ~3;
	const uint8* source = (const uint8*)data + offset;
	int32 available = length - offset;
	int32 ownBytes = BytesPerPixel(fSpace);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			int32 at = y * bytesPerRow + x * sourceBytes;
			// Data that runs out early still counts as success; the pixels not reached keep their
			// old values.
			if (at + sourceBytes > available)
				return B_OK;
			WritePixel(fBits.data() + y * fBytesPerRow + x * ownBytes,
				ReadPixel(source + at, space));
		}
	}
	return B_OK;
}


status_t
BBitmap::ImportBits(const BBitmap* bitmap)
{
	// Only the sizes must match, not the corners: (0, 0, 7, 7) and (10, 10, 17, 17) are both 8 x
	// 8.
	if (bitmap == NULL || !bitmap->IsValid()
		|| bitmap->fBounds.IntegerWidth() != fBounds.IntegerWidth()
		|| bitmap->fBounds.IntegerHeight() != fBounds.IntegerHeight())
		return B_BAD_VALUE;
	return ImportBits(bitmap->fBits.data(), bitmap->BitsLength(), bitmap->fBytesPerRow, 0,
		bitmap->fSpace);
}


void
BBitmap::Allocate(BRect bounds, color_space space, int32 bytesPerRow, uint32 flags)
{
	// Whole-number edges keep the pixel counts exact: (0.5, 0, 7.9, 7) becomes (0, 0, 7, 7).
	fBounds = BRect(std::floor(bounds.left), std::floor(bounds.top), std::floor(bounds.right),
		std::floor(bounds.bottom));
	fSpace = space;
	fFlags = flags;
	int32 pixelBytes = BytesPerPixel(space);
	if (!fBounds.IsValid() || pixelBytes == 0) {
		fBytesPerRow = 0;
		fInitStatus = B_BAD_VALUE;
		return;
	}
	int32 width = fBounds.IntegerWidth() + 1;
	int32 minimum = width * pixelBytes;
	// A row length too short for the pixels, B_ANY_BYTES_PER_ROW included, falls back to the
	// minimum rounded up to four bytes, so 3 pixels of B_GRAY8 take 4. A longer one is kept
	// unrounded.
	fBytesPerRow = bytesPerRow >= minimum ? bytesPerRow : (minimum + 3) & ~3;
	fBits.assign((size_t)fBytesPerRow * (fBounds.IntegerHeight() + 1), 0);
	if ((flags & B_BITMAP_CLEAR_TO_WHITE) != 0) {
		uint8* row = fBits.data();
		for (int32 y = 0; y <= fBounds.IntegerHeight(); y++, row += fBytesPerRow) {
			// Only pixels turn white; row padding stays zero. WritePixel takes its layout from
			// fSpace, which therefore has to be set before this loop.
			for (int32 x = 0; x < width; x++)
				WritePixel(row + x * pixelBytes, make_color(255, 255, 255));
		}
	}
	fInitStatus = B_OK;
}


rgb_color
BBitmap::ReadPixel(const uint8* from, color_space space) const
{
	switch (space) {
		case B_RGB32:
			// The bytes lie in the order blue, green, red, alpha. The fourth byte of B_RGB32 is
			// ignored and the pixel counts as opaque.
			return make_color(from[2], from[1], from[0], 255);
		case B_RGBA32:
			return make_color(from[2], from[1], from[0], from[3]);
		case B_CMAP8:
			return system_colors()[from[0]];
		case B_GRAY8:
			return make_color(from[0], from[0], from[0]);
		default:
			return make_color(0, 0, 0);
	}
}


void
BBitmap::WritePixel(uint8* to, rgb_color color) const
{
	switch (fSpace) {
		case B_RGB32:
		case B_RGBA32:
			to[0] = color.blue;
			to[1] = color.green;
			to[2] = color.red;
			to[3] = fSpace == B_RGBA32 ? color.alpha : 255;
			break;
		case B_CMAP8:
			to[0] = index_for_color(color);
			break;
		case B_GRAY8:
			// The weights add up to 1, so white stays 255, while pure red gives 76.
			to[0] = (uint8)std::lround(0.299 * color.red + 0.587 * color.green
				+ 0.114 * color.blue);
			break;
		default:
			break;
	}
}
