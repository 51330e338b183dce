// A picture in memory in one colour space. A value the creating thread owns; hand it to another
// thread only whole (after drawing into it is done).
#ifndef KIT_BITMAP_H
#define KIT_BITMAP_H

#include <vector>

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BMessage;

enum : uint32 {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
	B_BITMAP_WILL_OVERLAY = 0x00000040,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
	B_BITMAP_NO_SERVER_LINK = 0x00000100
};

enum : int32 {
	B_ANY_BYTES_PER_ROW = -1
};

class BBitmap : public BArchivable {
public:
	// bounds is the picture's rectangle, edges included: (0, 0, 7, 7) is 8 x 8 pixels. The pixels
	// start at zero (B_BITMAP_CLEAR_TO_WHITE: white); rows are padded to four bytes.
	BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
		bool needsContiguous = false);
	BBitmap(BRect bounds, uint32 flags, color_space space,
		int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
	BBitmap(const BBitmap& source);
	// From an archive: "_frame" rect, "_cspace" int32, "_bmflags" int32, "_rowbytes" int32 and
	// "_data" raw bytes, row by row. InitCheck tells whether the archive made a bitmap.
	explicit BBitmap(BMessage* archive);
	~BBitmap() override;
	BBitmap& operator=(const BBitmap&) = delete;

	static BArchivable* Instantiate(BMessage* archive);
	status_t Archive(BMessage* archive, bool deep = true) const override;

	status_t InitCheck() const;
	bool IsValid() const;

	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;
	BRect Bounds() const;
	color_space ColorSpace() const;
	uint32 Flags() const;

	// Copies length bytes of data, laid out in space with rows of the bitmap's own length,
	// into the bitmap from offset on, converting B_RGB32, B_RGBA32, B_CMAP8 and B_GRAY8 into
	// the bitmap's space.
	void SetBits(const void* data, int32 length, int32 offset, color_space space);
	// Copies a whole picture of the same size, converting colour spaces as SetBits does.
	status_t ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
		color_space space);
	status_t ImportBits(const BBitmap* bitmap);

	// Bytes per pixel of the spaces a bitmap holds; 0 for the others.
	static int32 BytesPerPixel(color_space space);

private:
	void Allocate(BRect bounds, color_space space, int32 bytesPerRow, uint32 flags);
	rgb_color ReadPixel(const uint8* from, color_space space) const;
	void WritePixel(uint8* to, rgb_color color) const;

	std::vector<uint8> fBits;
	BRect fBounds;
	color_space fSpace;
	int32 fBytesPerRow;
	uint32 fFlags;
	status_t fInitStatus;
};

#endif
