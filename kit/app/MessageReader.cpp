/*
 * Parses one flattened record into a BMessage. Read checks the header through RecordSize, narrows
 * the input to that record and lets ReadField pass each item to ReadItem. The bytes after the
 * header are consumed through Take, which compares each length with what is left. A nested message
 * gets its own reader, one level deeper.
 */
#include <MessageReader.h>

#include <string>

#include <Message.h>
#include <MessageFormat.h>

using namespace message_format;

MessageReader::MessageReader(const char* data, size_t size, int32 depth)
	:
	fData(data),
	fSize(size),
	fPosition(0),
	fDepth(depth)
{
}

status_t
MessageReader::RecordSize(const char* header, size_t available, size_t* size)
{
	if (header == nullptr || available < sizeof(kMagic) || !HasMagic(header))
		return B_NOT_A_MESSAGE;
	if (available < kHeaderSize || ReadUInt16(header + 4) != kVersion
		|| ReadUInt16(header + 6) != 0)
		return B_BAD_DATA;
	uint32 recordSize = ReadUInt32(header + kRecordSizeOffset);
	if (recordSize < kHeaderSize)
		return B_BAD_DATA;
	*size = recordSize;
	return B_OK;
}

status_t
MessageReader::Read(BMessage* into)
{
	// Bounds the recursion through ReadItem, and with it the stack.
	if (fDepth > kMaxNesting)
		return B_BAD_DATA;
	size_t recordSize;
	status_t status = RecordSize(fData, fSize, &recordSize);
	if (status != B_OK)
		return status;
	if (recordSize > fSize)
		return B_BAD_DATA;
	fSize = recordSize;
	fPosition = kHeaderSize;
	into->what = ReadUInt32(fData + 12);
	uint32 fieldCount = ReadUInt32(fData + 16);
	for (uint32 i = 0; i < fieldCount; i++) {
		status = ReadField(into);
		if (status != B_OK)
			return status;
	}
	// Left over bytes mean that the field count and the record size disagree.
	return fPosition == fSize ? B_OK : B_BAD_DATA;
}

bool
MessageReader::Take(size_t count, const char** bytes)
{
	// Subtracting cannot wrap, as fPosition never exceeds fSize, while fPosition + count could.
	// With fSize 40 and fPosition 36, a count of 4 passes and 5 fails.
	if (count > fSize - fPosition)
		return false;
	*bytes = fData + fPosition;
	fPosition += count;
	return true;
}

bool
MessageReader::TakeUInt16(uint16* value)
{
	const char* bytes;
	if (!Take(sizeof(*value), &bytes))
		return false;
	*value = ReadUInt16(bytes);
	return true;
}

bool
MessageReader::TakeUInt32(uint32* value)
{
	const char* bytes;
	if (!Take(sizeof(*value), &bytes))
		return false;
	*value = ReadUInt32(bytes);
	return true;
}

status_t
MessageReader::ReadField(BMessage* into)
{
	uint32 type;
	uint16 flags;
	uint16 nameLength;
	const char* nameBytes;
	uint32 count;
	if (!TakeUInt32(&type) || !TakeUInt16(&flags) || !TakeUInt16(&nameLength)
		|| !Take(nameLength, &nameBytes) || !TakeUInt32(&count))
		return B_BAD_DATA;
	std::string name(nameBytes, nameLength);
	// A zero byte inside the name would cut it short at c_str(), and a name met twice would mix
	// the items of two fields.
	if ((flags & ~kFixedSizeFlag) != 0 || name.empty() || name.find('\0') != std::string::npos
		|| count == 0 || into->HasData(name.c_str(), B_ANY_TYPE))
		return B_BAD_DATA;
	bool fixedSize = (flags & kFixedSizeFlag) != 0;
	uint32 itemSize = 0;
	// A fixed size is stored once ahead of the items. Zero is refused because such items use up no
	// input, so running out of data would never stop a huge count.
	if (fixedSize && (!TakeUInt32(&itemSize) || itemSize == 0))
		return B_BAD_DATA;
	for (uint32 i = 0; i < count; i++) {
		if (!fixedSize && !TakeUInt32(&itemSize))
			return B_BAD_DATA;
		const char* bytes;
		if (!Take(itemSize, &bytes))
			return B_BAD_DATA;
		status_t status = ReadItem(into, name.c_str(), type, fixedSize, bytes, itemSize);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

// A nested record is parsed in full here, so a message that was read holds only sound records
// and every later FindMessage of it succeeds.
status_t
MessageReader::ReadItem(BMessage* into, const char* name, type_code type, bool fixedSize,
	const char* bytes, size_t size)
{
	// The parse is only a check: nested is discarded and the raw bytes are added. The record must
	// fill its item exactly.
	if (type == B_MESSAGE_TYPE) {
		BMessage nested;
		size_t nestedSize;
		if (RecordSize(bytes, size, &nestedSize) != B_OK || nestedSize != size
			|| MessageReader(bytes, size, fDepth + 1).Read(&nested) != B_OK)
			return B_BAD_DATA;
	}
	return into->AddData(name, type, bytes, static_cast<ssize_t>(size), fixedSize) == B_OK
		? B_OK : B_BAD_DATA;
}
