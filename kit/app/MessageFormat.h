// The layout of a flattened message, shared by its writer, reader and printer;
// docs/message-format.md describes it in full. Header only; constants and pure functions, safe
// from any thread.
#ifndef KIT_MESSAGE_FORMAT_H
#define KIT_MESSAGE_FORMAT_H

#include <bit>
#include <cstring>

#include <SupportDefs.h>
#include <TypeConstants.h>

// Item bytes are kept in memory exactly as they are flattened.
static_assert(std::endian::native == std::endian::little, "the message format is little-endian");

namespace message_format {

constexpr char kMagic[4] = { 'K', 'M', 'S', 'G' };
constexpr uint16 kVersion = 1;
// magic, version, flags, record size, what, field count
constexpr size_t kHeaderSize = 4 + 2 + 2 + 4 + 4 + 4;
constexpr size_t kRecordSizeOffset = 8;
// type, flags, name length, item count
constexpr size_t kFieldHeaderSize = 4 + 2 + 2 + 4;
constexpr uint16 kFixedSizeFlag = 0x0001;
constexpr size_t kMaxNameLength = 0xFFFF;
// Deeper nesting is refused, so a hostile record cannot exhaust the stack.
constexpr int32 kMaxNesting = 32;
// Largest record a stream reader will take in.
constexpr uint32 kMaxStreamRecord = 256u * 1024 * 1024;

inline uint16
ReadUInt16(const char* bytes)
{
	uint16 value;
	memcpy(&value, bytes, sizeof(value));
	return value;
}

inline uint32
ReadUInt32(const char* bytes)
{
	uint32 value;
	memcpy(&value, bytes, sizeof(value));
	return value;
}

// The size every item of a type must have, or 0 for types whose items vary in size.
inline size_t
FixedSizeOf(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINT_TYPE:
		case B_POINTER_TYPE:
		case B_TIME_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_OFF_T_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		default:
			return 0;
	}
}

// Types whose items are text ending in one zero byte.
inline bool
IsTextType(type_code type)
{
	return type == B_STRING_TYPE || type == B_REF_TYPE;
}

inline bool
HasMagic(const char* bytes)
{
	return memcmp(bytes, kMagic, sizeof(kMagic)) == 0;
}

} // namespace message_format

#endif
