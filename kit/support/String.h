// A byte string with the platform's editing operations. A value type: not shared across threads
// without a copy. Lengths and offsets count bytes, so UTF-8 text stays as it is.
#ifndef KIT_STRING_H
#define KIT_STRING_H

#include <string>

#include <SupportDefs.h>

class BString {
public:
	BString();
	BString(const char* string);
	BString(const char* string, int32 maxLength);
	BString(const BString& other);
	BString(BString&& other) noexcept;
	~BString();

	const char* String() const { return fData.c_str(); }
	int32 Length() const { return static_cast<int32>(fData.size()); }
	int32 CountChars() const;

	BString& operator=(const BString& other);
	BString& operator=(BString&& other) noexcept;
	BString& operator=(const char* string);
	BString& operator=(char c);

	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	BString& SetTo(const BString& other);
	BString& SetTo(char c, int32 count);

	// Copies up to length bytes from the offset into into (which it replaces); clamped to the text.
	BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
	// Copies up to length bytes from the offset into a buffer, without a terminator.
	void CopyInto(char* into, int32 fromOffset, int32 length) const;

	BString& operator+=(const BString& string);
	BString& operator+=(const char* string);
	BString& operator+=(char c);

	BString& Append(const BString& string);
	BString& Append(const char* string);
	BString& Append(const BString& string, int32 length);
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);

	BString& Prepend(const BString& string);
	BString& Prepend(const char* string);
	BString& Prepend(const BString& string, int32 length);
	BString& Prepend(const char* string, int32 length);
	BString& Prepend(char c, int32 count);

	// Inserting at a position past the end appends; a negative position counts as 0.
	BString& Insert(const char* string, int32 position);
	BString& Insert(const char* string, int32 length, int32 position);
	BString& Insert(const BString& string, int32 position);
	BString& Insert(char c, int32 count, int32 position);

	// The lazy flag (keep the buffer) is the platform's; the bytes are always kept.
	BString& Truncate(int32 newLength, bool lazy = true);
	BString& Remove(int32 from, int32 length);
	BString& RemoveFirst(const BString& string);
	BString& RemoveFirst(const char* string);
	BString& RemoveLast(const BString& string);
	BString& RemoveLast(const char* string);
	BString& RemoveAll(const BString& string);
	BString& RemoveAll(const char* string);
	BString& RemoveSet(const char* setOfBytesToRemove);

	BString& ReplaceFirst(char replaceThis, char withThis);
	BString& ReplaceLast(char replaceThis, char withThis);
	BString& ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
	BString& ReplaceFirst(const char* replaceThis, const char* withThis);
	BString& ReplaceLast(const char* replaceThis, const char* withThis);
	BString& ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
	BString& IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);

	// Offsets of the first or last match, B_ERROR when there is none. FindFirst finds matches
	// that begin at or after the offset; FindLast those that end at or before it. An empty
	// pattern is never found.
	int32 FindFirst(const BString& string) const;
	int32 FindFirst(const char* string) const;
	int32 FindFirst(const BString& string, int32 fromOffset) const;
	int32 FindFirst(const char* string, int32 fromOffset) const;
	int32 FindFirst(char c) const;
	int32 FindFirst(char c, int32 fromOffset) const;
	int32 FindLast(const BString& string) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(const BString& string, int32 beforeOffset) const;
	int32 FindLast(const char* string, int32 beforeOffset) const;
	int32 FindLast(char c) const;
	int32 FindLast(char c, int32 beforeOffset) const;
	int32 IFindFirst(const BString& string) const;
	int32 IFindFirst(const char* string) const;
	int32 IFindFirst(const BString& string, int32 fromOffset) const;
	int32 IFindFirst(const char* string, int32 fromOffset) const;
	int32 IFindLast(const BString& string) const;
	int32 IFindLast(const char* string) const;
	int32 IFindLast(const BString& string, int32 beforeOffset) const;
	int32 IFindLast(const char* string, int32 beforeOffset) const;

	bool StartsWith(const char* prefix) const;
	bool EndsWith(const char* suffix) const;

	// Negative, zero or positive as in strcmp; a null string compares as "". The length forms
	// compare at most that many bytes. The I forms ignore ASCII case.
	int Compare(const BString& string) const;
	int Compare(const char* string) const;
	int Compare(const BString& string, int32 length) const;
	int Compare(const char* string, int32 length) const;
	int ICompare(const BString& string) const;
	int ICompare(const char* string) const;
	int ICompare(const BString& string, int32 length) const;
	int ICompare(const char* string, int32 length) const;

	bool operator==(const BString& string) const { return fData == string.fData; }
	bool operator!=(const BString& string) const { return fData != string.fData; }
	bool operator<(const BString& string) const { return Compare(string) < 0; }
	bool operator<=(const BString& string) const { return Compare(string) <= 0; }
	bool operator>(const BString& string) const { return Compare(string) > 0; }
	bool operator>=(const BString& string) const { return Compare(string) >= 0; }
	bool operator==(const char* string) const { return Compare(string) == 0; }
	bool operator!=(const char* string) const { return Compare(string) != 0; }
	bool operator<(const char* string) const { return Compare(string) < 0; }
	bool operator<=(const char* string) const { return Compare(string) <= 0; }
	bool operator>(const char* string) const { return Compare(string) > 0; }
	bool operator>=(const char* string) const { return Compare(string) >= 0; }

	BString& ToLower();
	BString& ToUpper();
	BString& Capitalize();

	// Puts a backslash before every byte of the set (and before every backslash itself).
	BString& CharacterEscape(const char* setOfBytesToEscape, char escapeWith = '\\');
	BString& CharacterDeescape(char escapeChar = '\\');

	// Gives a buffer of at least maxLength bytes plus a terminator to write into directly;
	// UnlockBuffer(length) sets the length (-1: up to the first zero byte).
	char* LockBuffer(int32 maxLength);
	BString& UnlockBuffer(int32 length = -1);

	// Bytes by index; out of range reads give 0. operator[] on a non-const string allows writing
	// into the existing bytes.
	char operator[](int32 index) const;
	char& operator[](int32 index);
	char ByteAt(int32 index) const;

	BString& operator<<(const char* string);
	BString& operator<<(const BString& string);
	BString& operator<<(char c);
	BString& operator<<(bool value);
	BString& operator<<(int value);
	BString& operator<<(unsigned int value);
	BString& operator<<(long value);
	BString& operator<<(unsigned long value);
	BString& operator<<(long long value);
	BString& operator<<(unsigned long long value);
	BString& operator<<(float value);
	BString& operator<<(double value);

private:
	int32 FindIn(const char* pattern, int32 fromOffset, bool ignoreCase) const;
	int32 FindLastIn(const char* pattern, int32 beforeOffset, bool ignoreCase) const;
	BString& ReplaceEvery(const char* replaceThis, const char* withThis, int32 fromOffset,
		bool ignoreCase);

	std::string fData;
};

BString operator+(const BString& left, const BString& right);
BString operator+(const BString& left, const char* right);
BString operator+(const char* left, const BString& right);
BString operator+(const BString& left, char right);

bool operator==(const char* left, const BString& right);
bool operator!=(const char* left, const BString& right);

int Compare(const BString& left, const BString& right);
int ICompare(const BString& left, const BString& right);

#endif
