// An application icon of a binary's resources as plain pixels, for the places that hand icons to
// the desktop: the window manager's icon property and the icon theme. A value type; safe to use
// from any thread.
#ifndef KIT_RESOURCE_ICON_H
#define KIT_RESOURCE_ICON_H

#include <vector>

#include <SupportDefs.h>

class BResources;

class ResourceIcon {
public:
	// The resource names of the large (32 pixels) and the small (16 pixels) icon, each an
	// archived B_RGB32 bitmap.
	static constexpr const char* kLargeName = "BEOS:L:STD_ICON";
	static constexpr const char* kSmallName = "BEOS:M:STD_ICON";

	// B_OK with the icon; B_ENTRY_NOT_FOUND when the resources hold none of that name;
	// B_BAD_DATA when it is not an archived square B_RGB32 bitmap.
	static status_t Load(const BResources& resources, const char* name, ResourceIcon* icon);
	// Every icon of the resources, small first; empty when there is none.
	static std::vector<ResourceIcon> LoadAll(const BResources& resources);

	// The icon at size × size pixels, by area averaging: each new pixel covers its share of the
	// old ones, so whole multiples stay sharp and smaller sizes keep every detail's colour.
	ResourceIcon Scaled(int32 size) const;
	// The icon among icons best to scale to size: the smallest that is at least that big, else
	// the biggest.
	static const ResourceIcon* SourceFor(const std::vector<ResourceIcon>& icons, int32 size);

	int32 Size() const { return fSize; }
	// Rows top first, each pixel 0xAARRGGBB, alpha not premultiplied.
	const std::vector<uint32>& Pixels() const { return fPixels; }

private:
	int32 fSize = 0;
	std::vector<uint32> fPixels;
};

#endif
