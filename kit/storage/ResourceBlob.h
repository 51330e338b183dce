// The byte layout of compiled resources, shared by the resource compiler that writes it and
// BResources that reads it (docs/resource-format.md). Stateless; safe from any thread.
#ifndef KIT_RESOURCE_BLOB_H
#define KIT_RESOURCE_BLOB_H

#include <string>
#include <vector>

#include <SupportDefs.h>

struct resource_item {
	type_code type;
	int32 id;
	std::string name;
	std::vector<uint8> data;
};

class ResourceBlob {
public:
	// The ELF section that holds the blobs in a binary.
	static constexpr const char* kSectionName = ".kitrsrc";
	static constexpr uint32 kVersion = 1;
	static constexpr size_t kAlignment = 8;

	// One blob holding the items, its length a multiple of kAlignment.
	static std::vector<uint8> Build(const std::vector<resource_item>& items);

	// Appends the items of every blob in data. Blobs follow each other, as the linker places the
	// sections of several objects, with zero padding between them. B_BAD_DATA for anything that
	// is not such a run of blobs; items is then left as it was.
	static status_t Parse(const uint8* data, size_t size, std::vector<resource_item>* items);

	static bool StartsWithMagic(const uint8* data, size_t size);
};

#endif
