#include "ResourceIcon.h"

#include <cmath>
#include <cstring>

#include <Message.h>
#include <Rect.h>
#include <Resources.h>
#include <TypeConstants.h>

namespace {

const int32 kRGB32 = 8;

} // namespace

status_t ResourceIcon::Load(const BResources& resources, const char* name, ResourceIcon* icon)
{
	type_code types[] = {'ICON', 'MICN', 'BBMP'};
	const void* data = NULL;
	size_t size = 0;
	// The types are tried in this order and the first resource with the given name wins, even if
	// its content then proves unusable.
	for (type_code type : types) {
		if ((data = resources.LoadResource(type, name, &size)) != NULL)
			break;
	}
	if (data == NULL)
		return B_ENTRY_NOT_FOUND;
	BMessage archive;
	BRect frame;
	int32 space = 0;
	int32 rowBytes = 0;
	const void* bits = NULL;
	ssize_t length = 0;
	if (archive.Unflatten(static_cast<const char*>(data), size) != B_OK
		|| archive.FindRect("_frame", &frame) != B_OK
		|| archive.FindInt32("_cspace", &space) != B_OK || space != kRGB32
		|| archive.FindInt32("_rowbytes", &rowBytes) != B_OK
		|| archive.FindData("_data", B_RAW_TYPE, &bits, &length) != B_OK)
		return B_BAD_DATA;
	// Frame edges are inclusive: a frame from 0 to 31 has an integer width of 31 and holds 32
	// pixels.
	const int32 width = frame.IntegerWidth() + 1;
	const int32 height = frame.IntegerHeight() + 1;
	// Rows may be longer than their pixels need, but not shorter, and the data must cover all
	// rows. The icon is written only after these checks, so a failed load leaves it unchanged.
	if (width != height || width <= 0 || width > 1024 || rowBytes < 4 * width
		|| length < static_cast<ssize_t>(rowBytes) * height)
		return B_BAD_DATA;
	icon->fSize = width;
	icon->fPixels.resize(static_cast<size_t>(width) * height);
	const uint8* bytes = static_cast<const uint8*>(bits);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			// The bytes of a pixel lie in the order blue, green, red, alpha.
			const uint8* p = bytes + y * rowBytes + 4 * x;
			icon->fPixels[y * width + x] = static_cast<uint32>(p[3]) << 24 | p[2] << 16
				| p[1] << 8 | p[0];
		}
	}
	return B_OK;
}

std::vector<ResourceIcon> ResourceIcon::LoadAll(const BResources& resources)
{
	std::vector<ResourceIcon> icons;
	for (const char* name : {kSmallName, kLargeName}) {
		ResourceIcon icon;
		// A missing or damaged icon is skipped without a report, so one bad icon does not hide the
		// other.
		if (Load(resources, name, &icon) == B_OK)
			icons.push_back(std::move(icon));
	}
	return icons;
}

const ResourceIcon* ResourceIcon::SourceFor(const std::vector<ResourceIcon>& icons, int32 size)
{
	const ResourceIcon* best = NULL;
	for (const ResourceIcon& icon : icons) {
		// With icons of 16 and 32, a size of 24 moves from 16 up to 32, 12 stays at 16, and 48
		// ends at 32. The result points into icons, and is null if that is empty.
		if (best == NULL || (best->fSize < size && icon.fSize > best->fSize)
			|| (icon.fSize >= size && icon.fSize < best->fSize))
			best = &icon;
	}
	return best;
}

// Colours are averaged weighted by their alpha, so transparent pixels lend no colour to the edge.
ResourceIcon ResourceIcon::Scaled(int32 size) const
{
	ResourceIcon scaled;
	scaled.fSize = size;
	scaled.fPixels.resize(static_cast<size_t>(size) * size);
	const double step = static_cast<double>(fSize) / size;
	for (int32 y = 0; y < size; y++) {
		for (int32 x = 0; x < size; x++) {
			double sum[4] = {0, 0, 0, 0};
			const double top = y * step;
			const double left = x * step;
			for (int32 sy = static_cast<int32>(top); sy < std::ceil(top + step) && sy < fSize;
				sy++) {
				const double cover
					= std::min<double>(sy + 1, top + step) - std::max<double>(sy, top);
				for (int32 sx = static_cast<int32>(left); sx < std::ceil(left + step) && sx < fSize;
					sx++) {
					const double weight = cover
						* (std::min<double>(sx + 1, left + step) - std::max<double>(sx, left));
					const uint32 pixel = fPixels[sy * fSize + sx];
					const double alpha = (pixel >> 24) * weight;
					sum[0] += alpha;
					sum[1] += ((pixel >> 16) & 0xff) * alpha;
					sum[2] += ((pixel >> 8) & 0xff) * alpha;
					sum[3] += (pixel & 0xff) * alpha;
				}
			}
			const double area = step * step;
			uint32 pixel = 0;
			if (sum[0] > 0) {
				pixel = static_cast<uint32>(std::lround(sum[0] / area)) << 24
					| static_cast<uint32>(std::lround(sum[1] / sum[0])) << 16
					| static_cast<uint32>(std::lround(sum[2] / sum[0])) << 8
					| static_cast<uint32>(std::lround(sum[3] / sum[0]));
			}
			scaled.fPixels[y * size + x] = pixel;
		}
	}
	return scaled;
}
