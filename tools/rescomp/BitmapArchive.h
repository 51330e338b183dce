// Turns a pixel grid or a PPM image into an archived bitmap: a flattened message with the fields
// the interface kit's BBitmap reads back. Stateless; safe from any thread.
#ifndef RESCOMP_BITMAP_ARCHIVE_H
#define RESCOMP_BITMAP_ARCHIVE_H

#include <string>
#include <vector>

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class BitmapArchive {
public:
	// pixels holds width * height bytes (B_CMAP8 indices) or width * height words
	// (B_RGB32: blue, green, red, alpha in memory), row by row, top row first.
	static std::vector<uint8> Flattened(color_space space, int32 width, int32 height,
		const std::vector<uint8>& pixels);

	// Decodes a binary PPM (P6, maxval up to 255) into B_RGB32 pixels, fully opaque. False with a
	// reason in error for anything else.
	static bool DecodePpm(const std::vector<uint8>& file, int32* width, int32* height,
		std::vector<uint8>* pixels, std::string* error);

	static int32 RowBytes(color_space space, int32 width);
};

#endif
