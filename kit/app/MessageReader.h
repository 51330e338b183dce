// Parses one flattened message record with every length checked against its input. Used by one
// thread at a time; it keeps no state beyond one parse.
#ifndef KIT_MESSAGE_READER_H
#define KIT_MESSAGE_READER_H

#include <SupportDefs.h>

class BMessage;

class MessageReader {
public:
	MessageReader(const char* data, size_t size, int32 depth = 0);

	// The record's total size from its header: B_NOT_A_MESSAGE without the magic, B_BAD_DATA for
	// a header that is short, of another version or inconsistent.
	static status_t RecordSize(const char* header, size_t available, size_t* size);

	// Fills an empty message from the record at the start of the data; bytes after it are not
	// looked at. On failure the message holds a part of the record and is to be thrown away.
	status_t Read(BMessage* into);

private:
	bool Take(size_t count, const char** bytes);
	bool TakeUInt16(uint16* value);
	bool TakeUInt32(uint32* value);
	status_t ReadField(BMessage* into);
	status_t ReadItem(BMessage* into, const char* name, type_code type, bool fixedSize,
		const char* bytes, size_t size);

	const char* fData;
	size_t fSize;
	size_t fPosition;
	int32 fDepth;
};

#endif
