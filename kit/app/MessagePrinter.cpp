/*
 * Turns a message into indented text, with all of the work done in the constructor. It walks the
 * fields in the order GetInfo lists them and appends to fText as it goes, so the order of the
 * calls is the order of the output. PrintMessage, PrintField and PrintValue form a cycle: a nested
 * message sends PrintValue back to PrintMessage with a larger depth. Other values go through the
 * local helpers, which choose a format by type code and return strings without touching fText.
 */
#include <MessagePrinter.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <Message.h>
#include <MessageFormat.h>

namespace {

// Longer raw items are cut here, but the full size is still printed in front.
constexpr size_t kRawBytesShown = 16;

// Lets the compiler check the arguments against the format. It needs a declaration of its own
// because GCC does not accept the attribute after the declarator of a definition.
std::string
Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string
Format(const char* format, ...)
{
	// vsnprintf cuts a result after 127 characters, so text of open length must be appended by the
	// caller and not passed through here. A rect, with four %g numbers, stays well below that.
	char buffer[128];
	va_list arguments;
	va_start(arguments, format);
	vsnprintf(buffer, sizeof(buffer), format, arguments);
	va_end(arguments);
	return buffer;
}

// Quotes text the way C would write it; bytes from 0x80 up pass, so UTF-8 stays readable.
std::string
Quoted(const char* text)
{
	std::string result = "\"";
	for (const char* c = text; *c != '\0'; c++) {
		// Where char is signed, a UTF-8 byte such as 0xC3 would be negative, count as below 0x20
		// and be escaped.
		unsigned char byte = static_cast<unsigned char>(*c);
		switch (byte) {
			case '"':
				result += "\\\"";
				break;
			case '\\':
				result += "\\\\";
				break;
			case '\n':
				result += "\\n";
				break;
			case '\t':
				result += "\\t";
				break;
			case '\r':
				result += "\\r";
				break;
			default:
				if (byte < 0x20 || byte == 0x7F)
					result += Format("\\x%02x", byte);
				else
					result += *c;
		}
	}
	return result + "\"";
}

// Plain names stay bare; one with spaces, quotes or control bytes is quoted.
std::string
NameText(const char* name)
{
	for (const char* c = name; *c != '\0'; c++) {
		if (*c <= ' ' || *c == '"' || *c == 0x7F)
			return Quoted(name);
	}
	return name;
}

// Copies the bytes out because the pointer promises no alignment for T. The size is not checked
// here, so T must match the item size that FixedSizeOf gives for the type.
template<typename T>
T
ItemAs(const void* data)
{
	T value;
	memcpy(&value, data, sizeof(value));
	return value;
}

// Three bytes 1, 2 and 255 give "<3 bytes> 01 02 ff"; twenty bytes give their count, the first
// sixteen and " ...".
std::string
RawText(const void* data, ssize_t size)
{
	std::string text = Format("<%zd bytes>", size);
	const unsigned char* bytes = static_cast<const unsigned char*>(data);
	for (size_t i = 0; i < static_cast<size_t>(size) && i < kRawBytesShown; i++)
		text += Format(" %02x", bytes[i]);
	if (static_cast<size_t>(size) > kRawBytesShown)
		text += " ...";
	return text;
}

// The value of one item of a type that fits on a line.
std::string
ScalarText(type_code type, const void* data, ssize_t size)
{
	switch (type) {
		case B_BOOL_TYPE:
			// Read as a number, since loading a byte other than 0 or 1 into a bool is undefined.
			return ItemAs<uint8>(data) != 0 ? "true" : "false";
		case B_INT8_TYPE:
			return Format("%d", ItemAs<int8>(data));
		case B_UINT8_TYPE:
			return Format("%u", ItemAs<uint8>(data));
		case B_INT16_TYPE:
			return Format("%d", ItemAs<int16>(data));
		case B_UINT16_TYPE:
			return Format("%u", ItemAs<uint16>(data));
		case B_INT32_TYPE:
			return Format("%" PRId32, ItemAs<int32>(data));
		case B_UINT32_TYPE:
			return Format("%" PRIu32, ItemAs<uint32>(data));
		case B_INT64_TYPE:
		case B_SSIZE_T_TYPE:
		case B_OFF_T_TYPE:
		case B_TIME_TYPE:
			return Format("%" PRId64, ItemAs<int64>(data));
		case B_UINT64_TYPE:
		case B_SIZE_T_TYPE:
			return Format("%" PRIu64, ItemAs<uint64>(data));
		case B_FLOAT_TYPE:
			return Format("%g", ItemAs<float>(data));
		case B_DOUBLE_TYPE:
			return Format("%g", ItemAs<double>(data));
		case B_POINT_TYPE: {
			BPoint point = ItemAs<BPoint>(data);
			return Format("(%g, %g)", point.x, point.y);
		}
		case B_RECT_TYPE: {
			BRect rect = ItemAs<BRect>(data);
			return Format("(%g, %g, %g, %g)", rect.left, rect.top, rect.right, rect.bottom);
		}
		case B_RGB_COLOR_TYPE: {
			const uint8* c = static_cast<const uint8*>(data);
			return Format("(%u, %u, %u, %u)", c[0], c[1], c[2], c[3]);
		}
		case B_POINTER_TYPE:
			return Format("0x%" PRIx64, ItemAs<uint64>(data));
		case B_CHAR_TYPE:
			return Format("'%c'", ItemAs<char>(data));
		case B_STRING_TYPE:
		case B_REF_TYPE:
			// Needs no size: items of these two types end in a zero byte.
			return Quoted(static_cast<const char*>(data));
		case B_MIME_TYPE:
			// This type is not among those that must end in a zero byte, so the copy supplies one.
			// Quoted stops at the first zero, so a stored terminator does not show.
			return Quoted(std::string(static_cast<const char*>(data), size).c_str());
		default:
			return RawText(data, size);
	}
}

} // namespace

MessagePrinter::MessagePrinter(const BMessage& message)
{
	PrintMessage(message, 0);
}

// The high byte comes first, so 0x4B4D5347 reads 'KMSG'. A single byte outside printable ASCII
// turns the whole code to hex: 1 becomes 0x00000001.
std::string
MessagePrinter::CodeText(uint32 code)
{
	char bytes[4] = { static_cast<char>(code >> 24), static_cast<char>(code >> 16),
		static_cast<char>(code >> 8), static_cast<char>(code) };
	for (char c : bytes) {
		if (c < 0x20 || c > 0x7E)
			return Format("0x%08" PRIx32, code);
	}
	std::string text(1, '\'');
	text.append(bytes, sizeof(bytes));
	text.push_back('\'');
	return text;
}

std::string
MessagePrinter::TypeName(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE: return "bool";
		case B_CHAR_TYPE: return "char";
		case B_INT8_TYPE: return "int8";
		case B_UINT8_TYPE: return "uint8";
		case B_INT16_TYPE: return "int16";
		case B_UINT16_TYPE: return "uint16";
		case B_INT32_TYPE: return "int32";
		case B_UINT32_TYPE: return "uint32";
		case B_INT64_TYPE: return "int64";
		case B_UINT64_TYPE: return "uint64";
		case B_FLOAT_TYPE: return "float";
		case B_DOUBLE_TYPE: return "double";
		case B_STRING_TYPE: return "string";
		case B_POINT_TYPE: return "point";
		case B_RECT_TYPE: return "rect";
		case B_REF_TYPE: return "ref";
		case B_MESSAGE_TYPE: return "message";
		case B_POINTER_TYPE: return "pointer";
		case B_RGB_COLOR_TYPE: return "color";
		case B_MIME_TYPE: return "mime";
		case B_RAW_TYPE: return "raw";
		case B_TIME_TYPE: return "time";
		case B_SIZE_T_TYPE: return "size_t";
		case B_SSIZE_T_TYPE: return "ssize_t";
		case B_OFF_T_TYPE: return "off_t";
		default: return CodeText(type);
	}
}

// The caller must already have indented the first line; only the field lines indent themselves.
// Any error from GetInfo ends the loop, normally the index passing the last field.
void
MessagePrinter::PrintMessage(const BMessage& message, int32 depth)
{
	fText += "what " + CodeText(message.what) + "\n";
	char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++)
		PrintField(message, name, type, count, depth);
}

// One item stays on the field's line; several go one a line below it, indented.
void
MessagePrinter::PrintField(const BMessage& message, const char* name, type_code type,
	int32 count, int32 depth)
{
	Indent(depth);
	fText += NameText(name) + " " + TypeName(type);
	if (count == 1) {
		fText += " ";
		PrintValue(message, name, type, 0, depth);
		return;
	}
	// Two int32 items 3 and 4 named size give "size int32[2]", then each number on its own line
	// one level deeper.
	fText += Format("[%" PRId32 "]\n", count);
	for (int32 index = 0; index < count; index++) {
		Indent(depth + 1);
		PrintValue(message, name, type, index, depth + 1);
	}
}

// Starts wherever the caller left the line and ends it with a newline on each path.
void
MessagePrinter::PrintValue(const BMessage& message, const char* name, type_code type,
	int32 index, int32 depth)
{
	if (type == B_MESSAGE_TYPE) {
		BMessage nested;
		// A nested message that cannot be read falls through and is shown as raw bytes.
		if (message.FindMessage(name, index, &nested) == B_OK) {
			fText += "{\n";
			Indent(depth + 1);
			PrintMessage(nested, depth + 1);
			// Puts the closing brace level with the line that opened it.
			Indent(depth);
			fText += "}\n";
			return;
		}
	}
	const void* data;
	ssize_t size;
	// Sets data and size only on success; name, type and index must therefore come from GetInfo on
	// this same, unchanged message.
	message.FindData(name, type, index, &data, &size);
	fText += ScalarText(type, data, size) + "\n";
}

void
MessagePrinter::Indent(int32 depth)
{
	// Depth must not be negative, as the cast would make it a huge count.
	fText.append(static_cast<size_t>(depth) * 4, ' ');
}
