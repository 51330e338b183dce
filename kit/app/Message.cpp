#include <Message.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <DataIO.h>
#include <MessageFormat.h>
#include <MessagePrinter.h>
#include <MessageReader.h>

using namespace message_format;

// Points and rects are stored as their raw memory, so padding or wider members would change the
// record format.
static_assert(sizeof(BPoint) == 8 && sizeof(BRect) == 16, "points and rects flatten as floats");

namespace {

// Refuses null and empty names and those longer than kMaxNameLength. Flatten writes the length of
// a name as 16 bits, so a limit above 65535 would cut lengths short.
bool
ValidName(const char* name)
{
	return name != nullptr && name[0] != '\0' && strlen(name) <= kMaxNameLength;
}

// Decides whether bytes may become an item of the given type; AddData and ReplaceItem both ask it.
// FindValue depends on it, as it copies sizeof(T) bytes without looking at the item's length. A
// nested message is tested just for header size and magic, so its content may still fail to
// unflatten.
bool
ValidItem(type_code type, const void* data, ssize_t numBytes)
{
	if (numBytes < 0 || (data == nullptr && numBytes > 0))
		return false;
	size_t size = static_cast<size_t>(numBytes);
	const char* bytes = static_cast<const char*>(data);
	size_t fixedSize = FixedSizeOf(type);
	if (fixedSize != 0)
		return size == fixedSize;
	// The closing NUL counts as part of the item, so an empty string has size 1, and size 0 is
	// refused.
	if (IsTextType(type))
		return size > 0 && bytes[size - 1] == '\0';
	if (type == B_MESSAGE_TYPE)
		return size >= kHeaderSize && HasMagic(bytes);
	return true;
}

// Appends the value as it lies in memory, so the record's numbers are in the byte order of the
// machine.
void
PutUInt16(std::string& out, uint16 value)
{
	out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

void
PutUInt32(std::string& out, uint32 value)
{
	out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}


// The typed core: how a value of each type the accessors take is kept in an item (its type code,
// whether every item of its field has one size, its bytes) and read back. T is the type a Find
// fills.
template<typename T>
constexpr type_code kPlainType = 0;
template<> constexpr type_code kPlainType<int8> = B_INT8_TYPE;
template<> constexpr type_code kPlainType<uint8> = B_UINT8_TYPE;
template<> constexpr type_code kPlainType<int16> = B_INT16_TYPE;
template<> constexpr type_code kPlainType<uint16> = B_UINT16_TYPE;
template<> constexpr type_code kPlainType<int32> = B_INT32_TYPE;
template<> constexpr type_code kPlainType<uint32> = B_UINT32_TYPE;
template<> constexpr type_code kPlainType<int64> = B_INT64_TYPE;
template<> constexpr type_code kPlainType<uint64> = B_UINT64_TYPE;
template<> constexpr type_code kPlainType<float> = B_FLOAT_TYPE;
template<> constexpr type_code kPlainType<double> = B_DOUBLE_TYPE;
template<> constexpr type_code kPlainType<BPoint> = B_POINT_TYPE;
template<> constexpr type_code kPlainType<BRect> = B_RECT_TYPE;

// The bytes of a fixed-size item, held while they are copied into the message.
template<typename Stored>
class FixedBytes {
public:
	explicit FixedBytes(Stored value) : fValue(value) {}
	bool Valid() const { return true; }
	const void* Data() const { return &fValue; }
	ssize_t Size() const { return sizeof(Stored); }

	static Stored Read(const std::string& item)
	{
		Stored value;
		memcpy(static_cast<void*>(&value), item.data(), sizeof(Stored));
		return value;
	}

private:
	Stored fValue;
};

// Text with its terminating null; a null string is kept as "".
class TextBytes {
public:
	explicit TextBytes(const char* text) : fText(text != nullptr ? text : "") {}
	bool Valid() const { return true; }
	const void* Data() const { return fText; }
	ssize_t Size() const { return static_cast<ssize_t>(strlen(fText) + 1); }

private:
	const char* fText;
};

// Numbers, points and rectangles: their own bytes.
template<typename T>
struct ItemType {
	static_assert(kPlainType<T> != 0, "a type the message keeps");
	static constexpr type_code kType = kPlainType<T>;
	static constexpr bool kFixedSize = true;
	using Bytes = FixedBytes<T>;

	static status_t Read(const std::string& item, T* value)
	{
		*value = Bytes::Read(item);
		return B_OK;
	}
};

// One byte, 0 or 1.
template<>
struct ItemType<bool> {
	static constexpr type_code kType = B_BOOL_TYPE;
	static constexpr bool kFixedSize = true;
	using Bytes = FixedBytes<uint8>;

	static status_t Read(const std::string& item, bool* value)
	{
		*value = Bytes::Read(item) != 0;
		return B_OK;
	}
};

// An address as 64 bits, whatever the process's pointers are.
template<>
struct ItemType<void*> {
	static constexpr type_code kType = B_POINTER_TYPE;
	static constexpr bool kFixedSize = true;

	struct Bytes : FixedBytes<uint64> {
		explicit Bytes(const void* pointer) : FixedBytes(reinterpret_cast<uintptr_t>(pointer)) {}
	};

	static status_t Read(const std::string& item, void** value)
	{
		*value = reinterpret_cast<void*>(static_cast<uintptr_t>(Bytes::Read(item)));
		return B_OK;
	}
};

template<>
struct ItemType<const char*> {
	static constexpr type_code kType = B_STRING_TYPE;
	static constexpr bool kFixedSize = false;
	using Bytes = TextBytes;

	static status_t Read(const std::string& item, const char** value)
	{
		*value = item.c_str();
		return B_OK;
	}
};

template<>
struct ItemType<BString> {
	static constexpr type_code kType = B_STRING_TYPE;

	static status_t Read(const std::string& item, BString* value)
	{
		value->SetTo(item.c_str());
		return B_OK;
	}
};

// A reference as its absolute path.
template<>
struct ItemType<entry_ref> {
	static constexpr type_code kType = B_REF_TYPE;
	static constexpr bool kFixedSize = false;

	struct Bytes : TextBytes {
		explicit Bytes(const entry_ref* ref)
			:
			TextBytes(ref != nullptr ? ref->Path() : nullptr),
			valid(ref != nullptr)
		{
		}
		bool Valid() const { return valid; }

		bool valid;
	};

	static status_t Read(const std::string& item, entry_ref* value)
	{
		*value = entry_ref(item.c_str());
		return B_OK;
	}
};

// A message as its flattened record.
template<>
struct ItemType<BMessage> {
	static constexpr type_code kType = B_MESSAGE_TYPE;
	static constexpr bool kFixedSize = false;

	struct Bytes {
		explicit Bytes(const BMessage* message)
			:
			valid(message != nullptr)
		{
			if (!valid)
				return;
			record.resize(static_cast<size_t>(message->FlattenedSize()));
			message->Flatten(record.data(), static_cast<ssize_t>(record.size()));
		}
		bool Valid() const { return valid; }
		const void* Data() const { return record.data(); }
		ssize_t Size() const { return static_cast<ssize_t>(record.size()); }

		bool valid;
		std::string record;
	};

	static status_t Read(const std::string& item, BMessage* value)
	{
		return value->Unflatten(item.data(), static_cast<ssize_t>(item.size()));
	}
};

} // namespace

BMessage::BMessage()
	:
	BMessage(0)
{
}

BMessage::BMessage(uint32 what)
	:
	what(what),
	fDelivered(false),
	fSourceWaiting(false),
	fIsReply(false),
	fDropped(false)
{
}

BMessage::BMessage(const BMessage& other) = default;

BMessage::~BMessage() = default;

BMessage&
BMessage::operator=(const BMessage& other) = default;

// Finds the index-th field of a type, counting just the fields that match, or any field for
// B_ANY_TYPE. With fields a (int32), b (string) and c (int32), asking for int32 at index 1 gives
// c. The name handed back points into the message and becomes invalid when the field is renamed or
// removed.
status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
	int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	const Field* found = nullptr;
	int32 matching = 0;
	if (typeRequested == B_ANY_TYPE) {
		matching = static_cast<int32>(fFields.size());
		if (index < matching)
			found = fFields[index].get();
	} else {
		for (const std::unique_ptr<Field>& field : fFields) {
			if (field->type == typeRequested && matching++ == index)
				found = field.get();
		}
	}
	// No field of the type at all gives B_BAD_TYPE; too few of them gives B_BAD_INDEX. An empty
	// message asked for B_ANY_TYPE at index 0 therefore answers B_BAD_TYPE.
	if (found == nullptr)
		return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
	if (nameFound != nullptr)
		*nameFound = const_cast<char*>(found->name.c_str());
	if (typeFound != nullptr)
		*typeFound = found->type;
	if (countFound != nullptr)
		*countFound = static_cast<int32>(found->items.size());
	return B_OK;
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = static_cast<int32>(field->items.size());
	return B_OK;
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (fixedSize != nullptr)
		*fixedSize = field->fixedSize;
	return B_OK;
}

int32
BMessage::CountNames(type_code type) const
{
	if (type == B_ANY_TYPE)
		return static_cast<int32>(fFields.size());
	int32 count = 0;
	for (const std::unique_ptr<Field>& field : fFields)
		count += field->type == type ? 1 : 0;
	return count;
}

// Removes the fields and leaves what, the delivery info and the drop state as they are. The index
// goes too, since its positions refer to the removed fields.
status_t
BMessage::MakeEmpty()
{
	fFields.clear();
	fIndex.clear();
	return B_OK;
}

// Keeps the field's position and items. The new name must be free, so renaming a field to its
// present name gives B_NAME_IN_USE.
status_t
BMessage::Rename(const char* oldName, const char* newName)
{
	if (oldName == nullptr || !ValidName(newName))
		return B_BAD_VALUE;
	Field* field = FieldNamed(oldName);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (FieldNamed(newName) != nullptr)
		return B_NAME_IN_USE;
	field->name = newName;
	RebuildIndex();
	return B_OK;
}

void
BMessage::PrintToStream() const
{
	fputs(MessagePrinter(*this).Text().c_str(), stdout);
	fflush(stdout);
}

// Has to add up exactly the bytes that Flatten writes, which checks the buffer against this sum
// and stores it as the record length. Besides its name a field takes 12 bytes there: type 4, flags
// 2, name length 2, item count 4. Three int32 items under the name "x" come to 12 + 1 + 4 + 12 =
// 29 bytes as a fixed-size field and 12 + 1 + 3 * (4 + 4) = 37 otherwise.
ssize_t
BMessage::FlattenedSize() const
{
	size_t size = kHeaderSize;
	for (const std::unique_ptr<Field>& field : fFields) {
		size += kFieldHeaderSize + field->name.size();
		// A fixed-size field stores the item size once, taken from its first item, so the field
		// must have one.
		if (field->fixedSize)
			size += sizeof(uint32) + field->items.size() * field->items.front()->size();
		else {
			for (const std::unique_ptr<std::string>& item : field->items)
				size += sizeof(uint32) + item->size();
		}
	}
	return static_cast<ssize_t>(size);
}

// Builds the header and then the fields in order in a string and copies it to the buffer at the
// end, so a failed call leaves the buffer untouched. Delivery info and drop state are not written
// and do not survive a round trip.
status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	if (size < needed)
		return B_BUFFER_OVERFLOW;
	std::string record;
	record.reserve(static_cast<size_t>(needed));
	for (const char c : kMagic)
		record.push_back(c);
	PutUInt16(record, kVersion);
	PutUInt16(record, 0);
	PutUInt32(record, static_cast<uint32>(needed));
	PutUInt32(record, what);
	PutUInt32(record, static_cast<uint32>(fFields.size()));
	for (const std::unique_ptr<Field>& field : fFields) {
		PutUInt32(record, field->type);
		PutUInt16(record, field->fixedSize ? kFixedSizeFlag : 0);
		PutUInt16(record, static_cast<uint16>(field->name.size()));
		record += field->name;
		PutUInt32(record, static_cast<uint32>(field->items.size()));
		if (field->fixedSize)
			PutUInt32(record, static_cast<uint32>(field->items.front()->size()));
		for (const std::unique_ptr<std::string>& item : field->items) {
			if (!field->fixedSize)
				PutUInt32(record, static_cast<uint32>(item->size()));
			record += *item;
		}
	}
	memcpy(buffer, record.data(), record.size());
	return B_OK;
}

status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::string record(static_cast<size_t>(FlattenedSize()), '\0');
	status_t status = Flatten(record.data(), static_cast<ssize_t>(record.size()));
	if (status != B_OK)
		return status;
	size_t written = 0;
	status = stream->WriteExactly(record.data(), record.size(), &written);
	if (size != nullptr)
		*size = static_cast<ssize_t>(written);
	return status;
}

// For callers that do not know the length: the header states it, and the whole record must then be
// readable at buffer.
status_t
BMessage::Unflatten(const char* buffer)
{
	size_t recordSize;
	status_t status = MessageReader::RecordSize(buffer, kHeaderSize, &recordSize);
	if (status != B_OK)
		return buffer == nullptr ? B_BAD_VALUE : status;
	return Unflatten(buffer, static_cast<ssize_t>(recordSize));
}

// Parses into a temporary message first, so bad data leaves this one as it was. On success what
// and the fields are taken over, while delivery info and drop state stay.
status_t
BMessage::Unflatten(const char* buffer, ssize_t size)
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	BMessage parsed;
	status_t status = MessageReader(buffer, static_cast<size_t>(size)).Read(&parsed);
	if (status != B_OK)
		return status;
	what = parsed.what;
	// Fields and index are swapped together because the index holds positions in that very list;
	// parsed frees the old fields on return.
	fFields.swap(parsed.fFields);
	fIndex.swap(parsed.fIndex);
	return B_OK;
}

// Reads the fixed header first, so that exactly the record's bytes are taken from the stream.
status_t
BMessage::Unflatten(BDataIO* stream)
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::string record(kHeaderSize, '\0');
	size_t got = 0;
	// The result is not looked at here: got tells RecordSize how many header bytes arrived, and
	// its status decides.
	stream->ReadExactly(record.data(), kHeaderSize, &got);
	size_t recordSize;
	status_t status = MessageReader::RecordSize(record.data(), got, &recordSize);
	if (status != B_OK)
		return status;
	// Checked before the resize, so a wrong length in the header cannot ask for a huge allocation.
	if (recordSize > kMaxStreamRecord)
		return B_BAD_DATA;
	record.resize(recordSize);
	if (stream->ReadExactly(record.data() + kHeaderSize, recordSize - kHeaderSize) != B_OK)
		return B_BAD_DATA;
	return Unflatten(record.data(), static_cast<ssize_t>(record.size()));
}

template<typename T, typename In>
status_t
BMessage::AddValue(const char* name, In value)
{
	typename ItemType<T>::Bytes bytes(value);
	if (!bytes.Valid())
		return B_BAD_VALUE;
	return AddData(name, ItemType<T>::kType, bytes.Data(), bytes.Size(), ItemType<T>::kFixedSize);
}

template<typename T>
status_t
BMessage::FindValue(const char* name, int32 index, T* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const std::string* item;
	status_t status = FindItem(name, ItemType<T>::kType, index, &item);
	if (status != B_OK)
		return status;
	return ItemType<T>::Read(*item, value);
}

template<typename T, typename In>
status_t
BMessage::ReplaceValue(const char* name, int32 index, In value)
{
	typename ItemType<T>::Bytes bytes(value);
	if (!bytes.Valid())
		return B_BAD_VALUE;
	return ReplaceItem(name, ItemType<T>::kType, index, bytes.Data(), bytes.Size());
}

template<typename T, typename In>
status_t
BMessage::SetValue(const char* name, In value)
{
	typename ItemType<T>::Bytes bytes(value);
	return SetItem(name, ItemType<T>::kType, bytes.Data(), bytes.Size());
}

template<typename T>
T
BMessage::GetValue(const char* name, T defaultValue) const
{
	T value;
	return FindValue(name, 0, &value) == B_OK ? value : defaultValue;
}

status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32)
{
	if (!ValidName(name) || type == B_ANY_TYPE || !ValidItem(type, data, numBytes)
		|| (isFixedSize && numBytes == 0))
		return B_BAD_VALUE;
	Field* field = FieldNamed(name);
	if (field == nullptr) {
		field = fFields.emplace_back(std::make_unique<Field>(Field { name, type, isFixedSize, {} }))
			.get();
		IndexLastField();
	} else if (field->type != type) {
		return B_BAD_TYPE;
	} else if (field->fixedSize && field->items.front()->size() != static_cast<size_t>(numBytes)) {
		return B_BAD_VALUE;
	}
	field->items.push_back(
		std::make_unique<std::string>(static_cast<const char*>(data),
			static_cast<size_t>(numBytes)));
	return B_OK;
}

status_t
BMessage::AddBool(const char* name, bool value)
{
	return AddValue<bool>(name, value);
}

status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return AddValue<int8>(name, value);
}

status_t
BMessage::AddUInt8(const char* name, uint8 value)
{
	return AddValue<uint8>(name, value);
}

status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return AddValue<int16>(name, value);
}

status_t
BMessage::AddUInt16(const char* name, uint16 value)
{
	return AddValue<uint16>(name, value);
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return AddValue<int32>(name, value);
}

status_t
BMessage::AddUInt32(const char* name, uint32 value)
{
	return AddValue<uint32>(name, value);
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return AddValue<int64>(name, value);
}

status_t
BMessage::AddUInt64(const char* name, uint64 value)
{
	return AddValue<uint64>(name, value);
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return AddValue<float>(name, value);
}

status_t
BMessage::AddDouble(const char* name, double value)
{
	return AddValue<double>(name, value);
}

status_t
BMessage::AddString(const char* name, const char* string)
{
	return AddValue<const char*>(name, string);
}

// Goes through the C string, so text after an embedded NUL is not stored.
status_t
BMessage::AddString(const char* name, const BString& string)
{
	return AddString(name, string.String());
}

status_t
BMessage::AddPoint(const char* name, BPoint point)
{
	return AddValue<BPoint>(name, point);
}

status_t
BMessage::AddRect(const char* name, BRect rect)
{
	return AddValue<BRect>(name, rect);
}

status_t
BMessage::AddRef(const char* name, const entry_ref* ref)
{
	return AddValue<entry_ref>(name, ref);
}

status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	return AddValue<BMessage>(name, message);
}

status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	return AddValue<void*>(name, pointer);
}

// Later items move down by one: removing index 0 from 5, 6, 7 leaves 6 at index 0.
status_t
BMessage::RemoveData(const char* name, int32 index)
{
	Field* field = FieldNamed(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (index < 0 || index >= static_cast<int32>(field->items.size()))
		return B_BAD_INDEX;
	field->items.erase(field->items.begin() + index);
	// A field without items must not remain, because FlattenedSize, Flatten and AddData look at
	// items.front() of fixed-size fields.
	return field->items.empty() ? RemoveName(name) : B_OK;
}

status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	fFields.erase(std::find_if(fFields.begin(), fFields.end(),
		[field](const std::unique_ptr<Field>& each) { return each.get() == field; }));
	// Fields behind the removed one have moved by a place, so the stored positions would be off by
	// one.
	RebuildIndex();
	return B_OK;
}

// Common lookup behind Find, Has and Replace. Errors are decided in a fixed order: null name,
// unknown name, wrong type, bad index; B_ANY_TYPE skips the type test. item is set on success
// alone and points into the message, so it becomes invalid when the item is removed.
status_t
BMessage::FindItem(const char* name, type_code type, int32 index, const std::string** item) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= static_cast<int32>(field->items.size()))
		return B_BAD_INDEX;
	*item = field->items[static_cast<size_t>(index)].get();
	return B_OK;
}

status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindInt8(const char* name, int8* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindUInt8(const char* name, uint8* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindUInt8(const char* name, int32 index, uint8* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindInt16(const char* name, int16* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindUInt16(const char* name, uint16* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindUInt16(const char* name, int32 index, uint16* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindInt32(const char* name, int32* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindUInt32(const char* name, uint32* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindUInt32(const char* name, int32 index, uint32* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindInt64(const char* name, int64* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindUInt64(const char* name, uint64* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindUInt64(const char* name, int32 index, uint64* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindFloat(const char* name, float* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindDouble(const char* name, double* value) const
{
	return FindValue(name, 0, value);
}

status_t
BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return FindValue(name, index, value);
}

status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindValue(name, 0, string);
}

status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	return FindValue(name, index, string);
}

status_t
BMessage::FindString(const char* name, BString* string) const
{
	return FindValue(name, 0, string);
}

status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	return FindValue(name, index, string);
}

status_t
BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindValue(name, 0, point);
}

status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	return FindValue(name, index, point);
}

status_t
BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindValue(name, 0, rect);
}

status_t
BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	return FindValue(name, index, rect);
}

status_t
BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindValue(name, 0, ref);
}

status_t
BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	return FindValue(name, index, ref);
}

status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindValue(name, 0, message);
}

status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	return FindValue(name, index, message);
}

status_t
BMessage::FindPointer(const char* name, void** pointer) const
{
	return FindValue(name, 0, pointer);
}

status_t
BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return FindValue(name, index, pointer);
}

status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

// Gives access to the stored bytes without a copy. numBytes may be null; for a string it includes
// the closing NUL, so "abc" gives 4. B_ANY_TYPE accepts whatever type the field has.
status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	const std::string* item;
	status_t status = FindItem(name, type, index, &item);
	if (status != B_OK)
		return status;
	*data = item->data();
	if (numBytes != nullptr)
		*numBytes = static_cast<ssize_t>(item->size());
	return B_OK;
}

// Overwrites an existing item and adds nothing: an unknown name or an index past the end is an
// error. New bytes are checked against the type of the field, as the type argument may be
// B_ANY_TYPE. A variable-size field accepts a new length, so "abc" may become "abcdef". Pointers
// that FindString or FindData gave for the item may dangle afterwards.
status_t
BMessage::ReplaceItem(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	const std::string* found;
	status_t status = FindItem(name, type, index, &found);
	if (status != B_OK)
		return status;
	Field* field = FieldNamed(name);
	if (!ValidItem(field->type, data, numBytes)
		|| (field->fixedSize && found->size() != static_cast<size_t>(numBytes)))
		return B_BAD_VALUE;
	field->items[static_cast<size_t>(index)]->assign(static_cast<const char*>(data),
		static_cast<size_t>(numBytes));
	return B_OK;
}

status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}

status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	return ReplaceValue<bool>(name, index, value);
}

status_t
BMessage::ReplaceInt8(const char* name, int8 value)
{
	return ReplaceInt8(name, 0, value);
}

status_t
BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
	return ReplaceValue<int8>(name, index, value);
}

status_t
BMessage::ReplaceUInt8(const char* name, uint8 value)
{
	return ReplaceUInt8(name, 0, value);
}

status_t
BMessage::ReplaceUInt8(const char* name, int32 index, uint8 value)
{
	return ReplaceValue<uint8>(name, index, value);
}

status_t
BMessage::ReplaceInt16(const char* name, int16 value)
{
	return ReplaceInt16(name, 0, value);
}

status_t
BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
	return ReplaceValue<int16>(name, index, value);
}

status_t
BMessage::ReplaceUInt16(const char* name, uint16 value)
{
	return ReplaceUInt16(name, 0, value);
}

status_t
BMessage::ReplaceUInt16(const char* name, int32 index, uint16 value)
{
	return ReplaceValue<uint16>(name, index, value);
}

status_t
BMessage::ReplaceInt32(const char* name, int32 value)
{
	return ReplaceInt32(name, 0, value);
}

status_t
BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return ReplaceValue<int32>(name, index, value);
}

status_t
BMessage::ReplaceUInt32(const char* name, uint32 value)
{
	return ReplaceUInt32(name, 0, value);
}

status_t
BMessage::ReplaceUInt32(const char* name, int32 index, uint32 value)
{
	return ReplaceValue<uint32>(name, index, value);
}

status_t
BMessage::ReplaceInt64(const char* name, int64 value)
{
	return ReplaceInt64(name, 0, value);
}

status_t
BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
	return ReplaceValue<int64>(name, index, value);
}

status_t
BMessage::ReplaceUInt64(const char* name, uint64 value)
{
	return ReplaceUInt64(name, 0, value);
}

status_t
BMessage::ReplaceUInt64(const char* name, int32 index, uint64 value)
{
	return ReplaceValue<uint64>(name, index, value);
}

status_t
BMessage::ReplaceFloat(const char* name, float value)
{
	return ReplaceFloat(name, 0, value);
}

status_t
BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
	return ReplaceValue<float>(name, index, value);
}

status_t
BMessage::ReplaceDouble(const char* name, double value)
{
	return ReplaceDouble(name, 0, value);
}

status_t
BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
	return ReplaceValue<double>(name, index, value);
}

status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	return ReplaceValue<const char*>(name, index, string);
}

status_t
BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string);
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return ReplaceString(name, index, string.String());
}

status_t
BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}

status_t
BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	return ReplaceValue<BPoint>(name, index, point);
}

status_t
BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}

status_t
BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	return ReplaceValue<BRect>(name, index, rect);
}

status_t
BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return ReplaceRef(name, 0, ref);
}

status_t
BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	return ReplaceValue<entry_ref>(name, index, ref);
}

status_t
BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	return ReplaceValue<BMessage>(name, index, message);
}

status_t
BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return ReplacePointer(name, 0, pointer);
}

status_t
BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return ReplaceValue<void*>(name, index, pointer);
}

status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceItem(name, type, 0, data, numBytes);
}

status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	return ReplaceItem(name, type, index, data, numBytes);
}

// Replaces the first item or, when the name is new, adds a field. Further items stay: setting 9 on
// 1, 2, 3 gives 9, 2, 3. A field of another type is not replaced and gives B_BAD_TYPE. A null name
// falls through to AddData, which refuses it with B_BAD_VALUE.
status_t
BMessage::SetItem(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	if (FieldNamed(name) != nullptr)
		return ReplaceItem(name, type, 0, data, numBytes);
	// A new field is fixed size exactly when its type has a known size, so a string set later may
	// have another length.
	return AddData(name, type, data, numBytes, FixedSizeOf(type) != 0);
}

status_t
BMessage::SetBool(const char* name, bool value)
{
	return SetValue<bool>(name, value);
}

status_t
BMessage::SetInt32(const char* name, int32 value)
{
	return SetValue<int32>(name, value);
}

status_t
BMessage::SetInt64(const char* name, int64 value)
{
	return SetValue<int64>(name, value);
}

status_t
BMessage::SetFloat(const char* name, float value)
{
	return SetValue<float>(name, value);
}

status_t
BMessage::SetString(const char* name, const char* string)
{
	return SetValue<const char*>(name, string);
}

status_t
BMessage::SetString(const char* name, const BString& string)
{
	return SetString(name, string.String());
}

status_t
BMessage::SetPoint(const char* name, BPoint point)
{
	return SetValue<BPoint>(name, point);
}

status_t
BMessage::SetRect(const char* name, BRect rect)
{
	return SetValue<BRect>(name, rect);
}

// Answers false for whatever reason FindItem fails: null or unknown name, other type or index out
// of range. B_ANY_TYPE tests for the item alone.
bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const std::string* item;
	return FindItem(name, type, index, &item) == B_OK;
}

bool
BMessage::HasBool(const char* name, int32 index) const
{
	return HasData(name, ItemType<bool>::kType, index);
}

bool
BMessage::HasInt8(const char* name, int32 index) const
{
	return HasData(name, ItemType<int8>::kType, index);
}

bool
BMessage::HasInt16(const char* name, int32 index) const
{
	return HasData(name, ItemType<int16>::kType, index);
}

bool
BMessage::HasInt32(const char* name, int32 index) const
{
	return HasData(name, ItemType<int32>::kType, index);
}

bool
BMessage::HasInt64(const char* name, int32 index) const
{
	return HasData(name, ItemType<int64>::kType, index);
}

bool
BMessage::HasFloat(const char* name, int32 index) const
{
	return HasData(name, ItemType<float>::kType, index);
}

bool
BMessage::HasDouble(const char* name, int32 index) const
{
	return HasData(name, ItemType<double>::kType, index);
}

bool
BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, ItemType<const char*>::kType, index);
}

bool
BMessage::HasPoint(const char* name, int32 index) const
{
	return HasData(name, ItemType<BPoint>::kType, index);
}

bool
BMessage::HasRect(const char* name, int32 index) const
{
	return HasData(name, ItemType<BRect>::kType, index);
}

bool
BMessage::HasRef(const char* name, int32 index) const
{
	return HasData(name, ItemType<entry_ref>::kType, index);
}

bool
BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, ItemType<BMessage>::kType, index);
}

bool
BMessage::HasPointer(const char* name, int32 index) const
{
	return HasData(name, ItemType<void*>::kType, index);
}

bool
BMessage::GetBool(const char* name, bool defaultValue) const
{
	return GetValue<bool>(name, defaultValue);
}

int32
BMessage::GetInt32(const char* name, int32 defaultValue) const
{
	return GetValue<int32>(name, defaultValue);
}

int64
BMessage::GetInt64(const char* name, int64 defaultValue) const
{
	return GetValue<int64>(name, defaultValue);
}

float
BMessage::GetFloat(const char* name, float defaultValue) const
{
	return GetValue<float>(name, defaultValue);
}

const char*
BMessage::GetString(const char* name, const char* defaultValue) const
{
	return GetValue<const char*>(name, defaultValue);
}

BPoint
BMessage::GetPoint(const char* name, BPoint defaultValue) const
{
	return GetValue<BPoint>(name, defaultValue);
}

BRect
BMessage::GetRect(const char* name, BRect defaultValue) const
{
	return GetValue<BRect>(name, defaultValue);
}

// offset is optional. Neither value is checked against fDropped, so a message that was not dropped
// returns what the members hold, the origin after ClearDropped.
BPoint
BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = fDropOffset;
	return fDropPoint;
}

void
BMessage::SetDropped(BPoint where, BPoint offset)
{
	fDropped = true;
	fDropPoint = where;
	fDropOffset = offset;
}

void
BMessage::ClearDropped()
{
	fDropped = false;
	fDropPoint = B_ORIGIN;
	fDropOffset = B_ORIGIN;
}

void
BMessage::SetDeliveryInfo(std::shared_ptr<BMessageDeliveryInfo> info)
{
	fDeliveryInfo = std::move(info);
}

// Small messages are searched one by one; above kUnindexedFields the index maps the name to a
// position in fFields. Code that adds, removes or renames fields has to keep fIndex in step, or a
// lookup gives the wrong field. A null name gives null, so callers need not test first.
const BMessage::Field*
BMessage::FieldNamed(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	if (fFields.size() <= kUnindexedFields) {
		for (const std::unique_ptr<Field>& field : fFields) {
			if (field->name == name)
				return field.get();
		}
		return nullptr;
	}
	auto found = fIndex.find(name);
	return found == fIndex.end() ? nullptr : fFields[found->second].get();
}

BMessage::Field*
BMessage::FieldNamed(const char* name)
{
	return const_cast<Field*>(static_cast<const BMessage*>(this)->FieldNamed(name));
}

// Also clears the index when the message has shrunk to kUnindexedFields or fewer; lookups then do
// not use it, and IndexLastField rebuilds it when the message grows again.
void
BMessage::RebuildIndex()
{
	fIndex.clear();
	if (fFields.size() <= kUnindexedFields)
		return;
	for (size_t i = 0; i < fFields.size(); i++)
		fIndex.emplace(fFields[i]->name, i);
}

// To be called right after a field was appended. The field that crosses the limit causes the index
// to be built for the whole list; later ones add a single entry. If kUnindexedFields were 8, the
// ninth field would index all nine, and the tenth would add its name with position 9.
void
BMessage::IndexLastField()
{
	if (fFields.size() == kUnindexedFields + 1)
		RebuildIndex();
	else if (fFields.size() > kUnindexedFields + 1)
		fIndex.emplace(fFields.back()->name, fFields.size() - 1);
}
