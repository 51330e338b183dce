// A record of named, typed, repeatable fields with a 'what' code. A value type: a message is used
// by one thread at a time; a looper hands it over whole.
#ifndef KIT_MESSAGE_H
#define KIT_MESSAGE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <EntryRef.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

class BDataIO;

// Whatever the looper kit attaches to a message on its way (sender, reply target). The message
// keeps it and passes it on with copies, but never looks into it.
struct BMessageDeliveryInfo;
class BHandler;
class BMessenger;

class BMessage {
public:
	BMessage();
	BMessage(uint32 what);
	BMessage(const BMessage& other);
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);

	// Fields are counted and listed in the order they were first added.
	// GetInfo by type: B_BAD_TYPE when no field has the type (B_ANY_TYPE matches all), B_BAD_INDEX
	// when the index is past the last such field. The name points into the message.
	status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
		int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	int32 CountNames(type_code type) const;
	bool IsEmpty() const { return fFields.empty(); }
	status_t MakeEmpty();
	status_t Rename(const char* oldName, const char* newName);

	// Prints the what code and every field, one a line, to standard output.
	void PrintToStream() const;

	// The binary record is the kit's own, described in docs/message-format.md. Flatten into a
	// buffer gives B_BUFFER_OVERFLOW when it is smaller than FlattenedSize(). Unflatten replaces
	// the whole message, 'what' included, or leaves it unchanged and reports B_NOT_A_MESSAGE (no
	// record there), B_BAD_DATA (a damaged record) or B_BAD_VALUE (no input). Bytes after the
	// record are ignored; from a stream only the record's bytes are read. The form without a size
	// trusts the buffer to hold the size its header gives.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	status_t Unflatten(const char* buffer);
	status_t Unflatten(const char* buffer, ssize_t size);
	status_t Unflatten(BDataIO* stream);

	// Adding to a name that holds another type gives B_BAD_TYPE; a null or empty name, or a
	// value of the wrong size for its type, B_BAD_VALUE.
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddUInt8(const char* name, uint8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt64(const char* name, uint64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	// A null string is added as "".
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddRect(const char* name, BRect rect);
	// A reference is kept (and flattened) as its absolute path.
	status_t AddRef(const char* name, const entry_ref* ref);
	// The message is kept as a flattened copy.
	status_t AddMessage(const char* name, const BMessage* message);
	// Keeps the address itself: meaningful only inside this process, never to be trusted from a
	// record read from outside.
	status_t AddPointer(const char* name, const void* pointer);
	// The bytes are copied. A fixed-size field requires every item to have the first one's size
	// (and a fixed size of 0 is refused). The count is the platform's preallocation hint; kept
	// for its callers' sake.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);

	// Removing the last item of a field removes the name.
	status_t RemoveData(const char* name, int32 index = 0);
	status_t RemoveName(const char* name);

	// Find: B_NAME_NOT_FOUND, B_BAD_TYPE for a name holding another type, B_BAD_INDEX. The output
	// is untouched on failure.
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindUInt8(const char* name, uint8* value) const;
	status_t FindUInt8(const char* name, int32 index, uint8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindUInt64(const char* name, uint64* value) const;
	status_t FindUInt64(const char* name, int32 index, uint64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	// The pointer form points into the message and stays valid until that item is replaced or
	// removed, or the message is emptied, assigned or unflattened.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindRef(const char* name, entry_ref* ref) const;
	status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	// B_ANY_TYPE finds a field of any type. The data points into the message.
	status_t FindData(const char* name, type_code type, const void** data,
		ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;

	// Replace changes an existing item: B_NAME_NOT_FOUND, B_BAD_TYPE, B_BAD_INDEX as for Find.
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceUInt8(const char* name, uint8 value);
	status_t ReplaceUInt8(const char* name, int32 index, uint8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceUInt16(const char* name, uint16 value);
	status_t ReplaceUInt16(const char* name, int32 index, uint16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceUInt32(const char* name, uint32 value);
	status_t ReplaceUInt32(const char* name, int32 index, uint32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceUInt64(const char* name, uint64 value);
	status_t ReplaceUInt64(const char* name, int32 index, uint64 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceString(const char* name, const BString& string);
	status_t ReplaceString(const char* name, int32 index, const BString& string);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplaceRef(const char* name, const entry_ref* ref);
	status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);

	// Set replaces the first item when the name exists, else adds it (B_BAD_TYPE for a name
	// holding another type).
	status_t SetBool(const char* name, bool value);
	status_t SetInt32(const char* name, int32 value);
	status_t SetInt64(const char* name, int64 value);
	status_t SetFloat(const char* name, float value);
	status_t SetString(const char* name, const char* string);
	status_t SetString(const char* name, const BString& string);
	status_t SetPoint(const char* name, BPoint point);
	status_t SetRect(const char* name, BRect rect);

	// Has: an item of that type at the index.
	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasRef(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;

	// The value, or the default when it cannot be found.
	bool GetBool(const char* name, bool defaultValue = false) const;
	int32 GetInt32(const char* name, int32 defaultValue) const;
	int64 GetInt64(const char* name, int64 defaultValue) const;
	float GetFloat(const char* name, float defaultValue) const;
	const char* GetString(const char* name, const char* defaultValue = nullptr) const;
	BPoint GetPoint(const char* name, BPoint defaultValue) const;
	BRect GetRect(const char* name, BRect defaultValue) const;

	// The state of a message on its way. It is not flattened.
	bool WasDelivered() const { return fDelivered; }
	bool IsSourceWaiting() const { return fSourceWaiting; }
	bool IsReply() const { return fIsReply; }
	bool WasDropped() const { return fDropped; }
	// Where the drop happened (screen coordinates), and the offset of the grab point within
	// what was dragged; B_ORIGIN for a message that was not dropped.
	BPoint DropPoint(BPoint* offset = nullptr) const;

	// Answers the message's sender; the routes belong to the looper kit, which defines these.
	status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
	BMessenger ReturnAddress() const;

	// Kit internal: set by the looper kit and the display server as the message travels.
	void SetDelivered(bool delivered) { fDelivered = delivered; }
	void SetSourceWaiting(bool waiting) { fSourceWaiting = waiting; }
	void SetIsReply(bool isReply) { fIsReply = isReply; }
	void SetDropped(BPoint where, BPoint offset = B_ORIGIN);
	void ClearDropped();
	const std::shared_ptr<BMessageDeliveryInfo>& DeliveryInfo() const { return fDeliveryInfo; }
	void SetDeliveryInfo(std::shared_ptr<BMessageDeliveryInfo> info);

	uint32 what;

private:
	// Each element on the heap of its own, so that neither new fields nor new items move the bytes
	// FindString handed out, and a message of one short field costs a few small blocks rather than
	// a deque's pages. Copies are deep.
	template<typename T>
	struct OwnedList : std::vector<std::unique_ptr<T>> {
		OwnedList() = default;
		OwnedList(const OwnedList& other) { CopyFrom(other); }
		OwnedList(OwnedList&&) = default;
		OwnedList& operator=(const OwnedList& other)
		{
			if (this != &other) {
				this->clear();
				CopyFrom(other);
			}
			return *this;
		}
		OwnedList& operator=(OwnedList&&) = default;

	private:
		void CopyFrom(const OwnedList& other)
		{
			this->reserve(other.size());
			for (const std::unique_ptr<T>& element : other)
				this->push_back(std::make_unique<T>(*element));
		}
	};

	struct Field {
		std::string name;
		type_code type;
		bool fixedSize;
		OwnedList<std::string> items;
	};

	const Field* FieldNamed(const char* name) const;
	Field* FieldNamed(const char* name);
	status_t FindItem(const char* name, type_code type, int32 index,
		const std::string** item) const;
	status_t ReplaceItem(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);
	status_t SetItem(const char* name, type_code type, const void* data, ssize_t numBytes);
	// The typed core of the accessors: T is the type a Find fills. How a value of each type is
	// kept in an item is written once, in Message.cpp.
	template<typename T, typename In> status_t AddValue(const char* name, In value);
	template<typename T> status_t FindValue(const char* name, int32 index, T* value) const;
	template<typename T, typename In>
	status_t ReplaceValue(const char* name, int32 index, In value);
	template<typename T, typename In> status_t SetValue(const char* name, In value);
	template<typename T> T GetValue(const char* name, T defaultValue) const;
	void RebuildIndex();
	void IndexLastField();

	// A few fields are found faster by a scan than by hashing, and a message of one field (as
	// most are) then carries no table.
	static constexpr size_t kUnindexedFields = 8;
	OwnedList<Field> fFields;
	std::unordered_map<std::string, size_t> fIndex;
	bool fDelivered;
	bool fSourceWaiting;
	bool fIsReply;
	bool fDropped;
	BPoint fDropPoint;
	BPoint fDropOffset;
	std::shared_ptr<BMessageDeliveryInfo> fDeliveryInfo;
};

#endif
