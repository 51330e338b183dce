/*
 * Turns a list of resource items into one blob of bytes and reads a run of such blobs back. A blob
 * is a 16-byte header (magic, version, item count, total length) followed by the items, each a
 * 16-byte header, its name, its data and zero padding. Build and ParseBlob must agree on this
 * layout field by field, and numbers are stored lowest byte first whatever the host's order.
 */
#include <ResourceBlob.h>

#include <cstring>

namespace {

const uint8 kMagic[4] = {'K', 'R', 'S', 'C'};
const size_t kBlobHeaderSize = 16;
const size_t kItemHeaderSize = 16;

void
PutUint32(std::vector<uint8>* out, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out->push_back(static_cast<uint8>(value >> shift));
}

uint32
GetUint32(const uint8* data)
{
	// The top byte is cast before the shift because a promoted int could not hold a value of 0x80
	// or more moved up by 24 bits.
	return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32>(data[3]) << 24);
}

void
PadToAlignment(std::vector<uint8>* out)
{
	while (out->size() % ResourceBlob::kAlignment != 0)
		out->push_back(0);
}

size_t
Aligned(size_t value)
{
	return (value + ResourceBlob::kAlignment - 1) / ResourceBlob::kAlignment
		* ResourceBlob::kAlignment;
}

// Parses the one blob at data; its length goes to blobLength.
status_t
ParseBlob(const uint8* data, size_t size, std::vector<resource_item>* items, size_t* blobLength)
{
	if (size < kBlobHeaderSize || !ResourceBlob::StartsWithMagic(data, size))
		return B_BAD_DATA;
	uint32 version = GetUint32(data + 4);
	uint32 count = GetUint32(data + 8);
	uint32 length = GetUint32(data + 12);
	if (version != ResourceBlob::kVersion || length < kBlobHeaderSize || length > size
		|| length % ResourceBlob::kAlignment != 0)
		return B_BAD_DATA;
	// From here on offset never exceeds length, which keeps the unsigned subtractions below from
	// wrapping around.
	size_t offset = kBlobHeaderSize;
	for (uint32 i = 0; i < count; i++) {
		if (length - offset < kItemHeaderSize)
			return B_BAD_DATA;
		resource_item item;
		item.type = GetUint32(data + offset);
		item.id = static_cast<int32>(GetUint32(data + offset + 4));
		size_t nameLength = GetUint32(data + offset + 8);
		size_t dataLength = GetUint32(data + offset + 12);
		offset += kItemHeaderSize;
		// Each length is compared with the room left instead of being added to offset, so a huge
		// length cannot overflow the sum.
		if (nameLength > length - offset || dataLength > length - offset - nameLength)
			return B_BAD_DATA;
		item.name.assign(reinterpret_cast<const char*>(data + offset), nameLength);
		offset += nameLength;
		item.data.assign(data + offset, data + offset + dataLength);
		offset = Aligned(offset + dataLength);
		if (offset > length)
			return B_BAD_DATA;
		items->push_back(std::move(item));
	}
	// The items must fill the stated length exactly; leftover bytes make the blob invalid.
	if (offset != length)
		return B_BAD_DATA;
	*blobLength = length;
	return B_OK;
}

} // namespace

std::vector<uint8>
ResourceBlob::Build(const std::vector<resource_item>& items)
{
	std::vector<uint8> out(kMagic, kMagic + 4);
	PutUint32(&out, kVersion);
	PutUint32(&out, static_cast<uint32>(items.size()));
	// The total length is unknown until the items are written, so zero holds its place at bytes 12
	// to 15.
	PutUint32(&out, 0);
	for (const resource_item& item : items) {
		PutUint32(&out, item.type);
		PutUint32(&out, static_cast<uint32>(item.id));
		PutUint32(&out, static_cast<uint32>(item.name.size()));
		PutUint32(&out, static_cast<uint32>(item.data.size()));
		out.insert(out.end(), item.name.begin(), item.name.end());
		out.insert(out.end(), item.data.begin(), item.data.end());
		// An item with a 5-byte name and 6 data bytes, first in the blob, ends at 16 + 16 + 11 =
		// 43 and is padded to 48.
		PadToAlignment(&out);
	}
	uint32 length = static_cast<uint32>(out.size());
	for (int i = 0; i < 4; i++)
		out[12 + i] = static_cast<uint8>(length >> (8 * i));
	return out;
}

status_t
ResourceBlob::Parse(const uint8* data, size_t size, std::vector<resource_item>* items)
{
	if (items == nullptr || (data == nullptr && size > 0))
		return B_BAD_VALUE;
	std::vector<resource_item> found;
	size_t offset = 0;
	while (offset < size) {
		// A blob starts with 'K', so a zero byte between blobs can only be padding.
		if (data[offset] == 0) {
			offset++;
			continue;
		}
		size_t blobLength = 0;
		status_t status = ParseBlob(data + offset, size - offset, &found, &blobLength);
		if (status != B_OK)
			return status;
		offset += blobLength;
	}
	items->insert(items->end(), found.begin(), found.end());
	return B_OK;
}

bool
ResourceBlob::StartsWithMagic(const uint8* data, size_t size)
{
	return size >= 4 && std::memcmp(data, kMagic, 4) == 0;
}
