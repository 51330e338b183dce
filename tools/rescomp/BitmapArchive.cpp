/*
 * Decodes binary PPM images into four-byte pixels, and packs pixels or colour indices into a
 * flattened message that describes a bitmap. The two halves share one layout: DecodePpm fills a
 * vector with no gaps between rows, and Flattened takes such a vector and pads each row to
 * RowBytes. Nothing is kept between calls.
 */
#include "BitmapArchive.h"

#include <cctype>
#include <cstring>

#include <AppDefs.h>
#include <DataIO.h>
#include <Message.h>
#include <Rect.h>
#include <TypeConstants.h>

namespace {

// Reads one number of a PPM header, skipping white space and comments before it.
bool
HeaderNumber(const std::vector<uint8>& file, size_t* at, int32* value)
{
	while (*at < file.size()) {
		if (file[*at] == '#') {
			// Stops on the newline itself, which the next round skips as white space.
			while (*at < file.size() && file[*at] != '\n')
				(*at)++;
		} else if (std::isspace(file[*at])) {
			(*at)++;
		} else {
			break;
		}
	}
	int64 number = 0;
	size_t start = *at;
	// The bound ends the loop before the number can overflow: 655350 is read in full, then refused
	// below.
	while (*at < file.size() && std::isdigit(file[*at]) && number <= 65535)
		number = number * 10 + (file[(*at)++] - '0');
	*value = static_cast<int32>(number);
	return *at > start && number <= 65535;
}

} // namespace

int32
BitmapArchive::RowBytes(color_space space, int32 width)
{
	// Rounds an indexed row up to a multiple of four bytes: width 5 gives 8.
	if (space == B_CMAP8)
		return (width + 3) / 4 * 4;
	return width * 4;
}

std::vector<uint8>
BitmapArchive::Flattened(color_space space, int32 width, int32 height,
	const std::vector<uint8>& pixels)
{
	int32 rowBytes = RowBytes(space, width);
	size_t pixelBytes = space == B_CMAP8 ? 1 : 4;
	std::vector<uint8> data(static_cast<size_t>(rowBytes) * height, 0);
	for (int32 y = 0; y < height; y++) {
		// Source rows are tight and target rows padded, so each is copied alone; the padding stays
		// zero. pixels must hold all height rows, as nothing here checks its size.
		std::memcpy(data.data() + static_cast<size_t>(y) * rowBytes,
			pixels.data() + static_cast<size_t>(y) * width * pixelBytes, width * pixelBytes);
	}

	BMessage archive(B_ARCHIVED_OBJECT);
	archive.AddString("class", "BBitmap");
	// A BRect includes its right and bottom edges, hence the minus one.
	archive.AddRect("_frame", BRect(0, 0, width - 1, height - 1));
	archive.AddInt32("_cspace", space);
	archive.AddInt32("_bmflags", 1);
	archive.AddInt32("_rowbytes", rowBytes);
	archive.AddData("_data", B_RAW_TYPE, data.data(), static_cast<ssize_t>(data.size()));

	BMallocIO flat;
	archive.Flatten(&flat);
	const uint8* bytes = static_cast<const uint8*>(flat.Buffer());
	return std::vector<uint8>(bytes, bytes + flat.BufferLength());
}

bool
BitmapArchive::DecodePpm(const std::vector<uint8>& file, int32* width, int32* height,
	std::vector<uint8>* pixels, std::string* error)
{
	if (file.size() < 2 || file[0] != 'P' || file[1] != '6') {
		*error = "not a binary PPM image (P6)";
		return false;
	}
	size_t at = 2;
	int32 maxValue = 0;
	if (!HeaderNumber(file, &at, width) || !HeaderNumber(file, &at, height)
		|| !HeaderNumber(file, &at, &maxValue) || at >= file.size() || !std::isspace(file[at])) {
		*error = "damaged PPM header";
		return false;
	}
	// Exactly one white space byte ends the header; a further one would already be pixel data.
	at++;
	if (*width <= 0 || *height <= 0 || maxValue <= 0 || maxValue > 255) {
		*error = "PPM image must have a size and at most 255 levels";
		return false;
	}
	size_t count = static_cast<size_t>(*width) * *height;
	// Checked before the resize, so a header claiming a huge size allocates nothing.
	if (file.size() - at < count * 3) {
		*error = "PPM image is shorter than its header says";
		return false;
	}
	pixels->resize(count * 4);
	for (size_t i = 0; i < count; i++) {
		const uint8* rgb = file.data() + at + i * 3;
		uint8* bgra = pixels->data() + i * 4;
		// Scales to 0..255 and turns red, green, blue around: with maxValue 15, a level of 7
		// becomes 119.
		bgra[0] = static_cast<uint8>(rgb[2] * 255 / maxValue);
		bgra[1] = static_cast<uint8>(rgb[1] * 255 / maxValue);
		bgra[2] = static_cast<uint8>(rgb[0] * 255 / maxValue);
		bgra[3] = 255;
	}
	return true;
}
