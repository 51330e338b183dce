/*
 * Keeps text as bytes in one std::string, fData, and edits, searches, compares and formats it.
 * Offsets and lengths are in bytes; CountChars() is the exception that looks at UTF-8 characters.
 * Editing methods return the string itself so that calls can be chained. The many overloads funnel
 * into a few workers: FindIn() and FindLastIn() for text searches, ReplaceEvery() for replacing
 * all matches, and Append() for the stream operators. Searches report a miss as the negative
 * B_ERROR, which the remove and replace methods test before they touch fData. Direct writes to the
 * buffer go between LockBuffer() and UnlockBuffer().
 */
#include <String.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Utf8.h"

namespace {

// std::string and the C string functions must not be given null, so text arguments pass through
// here and null counts as empty.
const char*
Safe(const char* string)
{
	return string != nullptr ? string : "";
}

// Gives the number of bytes to take: up to the terminator or maxLength, whichever comes first.
// Text of at least maxLength bytes therefore needs no terminator. The early return also keeps a
// negative limit from turning into a huge size_t.
size_t
BoundedLength(const char* string, int32 maxLength)
{
	if (string == nullptr || maxLength <= 0)
		return 0;
	return strnlen(string, static_cast<size_t>(maxLength));
}

// strcmp and std::string::compare promise just the sign of their result; this narrows it to -1, 0
// or 1.
int
Sign(int value)
{
	return (value > 0) - (value < 0);
}

bool
SameIgnoringCase(char a, char b)
{
	// tolower is undefined for negative values other than EOF, and bytes above 127 are negative
	// where char is signed, hence the casts here and in the other case conversions.
	return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// Compares byte by byte until a difference, a shared terminator or length bytes. The check for
// zero keeps it inside both strings when the length is larger than they are, as with the SIZE_MAX
// that ICompare() passes.
int
CompareIgnoringCase(const char* a, const char* b, size_t length)
{
	for (size_t i = 0; i < length; i++) {
		int ca = tolower(static_cast<unsigned char>(a[i]));
		int cb = tolower(static_cast<unsigned char>(b[i]));
		if (ca != cb)
			return ca < cb ? -1 : 1;
		if (ca == 0)
			return 0;
	}
	return 0;
}

} // namespace

BString::BString() = default;

BString::BString(const char* string)
	:
	fData(Safe(string))
{
}

BString::BString(const char* string, int32 maxLength)
	:
	fData(Safe(string), BoundedLength(string, maxLength))
{
}

BString::BString(const BString& other) = default;

BString::BString(BString&& other) noexcept = default;

BString::~BString() = default;

int32
BString::CountChars() const
{
	// A UTF-8 character has one byte that is not a continuation byte, so counting those counts
	// characters: an e with an acute accent takes two bytes and adds 1.
	int32 count = 0;
	for (char c : fData) {
		if (!Utf8::IsContinuation(c))
			count++;
	}
	return count;
}

BString&
BString::operator=(const BString& other) = default;

BString&
BString::operator=(BString&& other) noexcept = default;

BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}

BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}

BString&
BString::SetTo(const char* string)
{
	fData.assign(Safe(string));
	return *this;
}

BString&
BString::SetTo(const char* string, int32 maxLength)
{
	fData.assign(Safe(string), BoundedLength(string, maxLength));
	return *this;
}

BString&
BString::SetTo(const BString& other)
{
	fData = other.fData;
	return *this;
}

BString&
BString::SetTo(char c, int32 count)
{
	// A negative count is raised to 0 before the cast, which would otherwise ask for an enormous
	// string.
	fData.assign(static_cast<size_t>(std::max<int32>(count, 0)), c);
	return *this;
}

BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	// Clearing the target would destroy the source when both are the same string, so the bytes
	// then come from a copy.
	if (&into == this) {
		BString copy(*this);
		return copy.CopyInto(into, fromOffset, length);
	}
	into.fData.clear();
	// An offset outside the string or a length below 1 leaves the target empty; substr cuts a
	// length that runs past the end.
	if (fromOffset >= 0 && fromOffset < Length() && length > 0)
		into.fData = fData.substr(static_cast<size_t>(fromOffset), static_cast<size_t>(length));
	return into;
}

// Copies raw bytes and adds no terminator, so the caller must add one if it needs it. From
// "hello", offset 3 and length 10 copy the 2 bytes "lo". Arguments out of range leave the buffer
// untouched.
void
BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == nullptr || fromOffset < 0 || fromOffset >= Length() || length <= 0)
		return;
	size_t count = std::min<size_t>(static_cast<size_t>(length), fData.size() - fromOffset);
	memcpy(into, fData.data() + fromOffset, count);
}

BString&
BString::operator+=(const BString& string)
{
	return Append(string);
}

BString&
BString::operator+=(const char* string)
{
	return Append(string);
}

BString&
BString::operator+=(char c)
{
	fData.push_back(c);
	return *this;
}

BString&
BString::Append(const BString& string)
{
	fData.append(string.fData);
	return *this;
}

BString&
BString::Append(const char* string)
{
	fData.append(Safe(string));
	return *this;
}

// Goes through a C pointer, so copying stops at a zero byte inside the string, while the overload
// without a length copies past it.
BString&
BString::Append(const BString& string, int32 length)
{
	return Append(string.String(), length);
}

BString&
BString::Append(const char* string, int32 length)
{
	fData.append(Safe(string), BoundedLength(string, length));
	return *this;
}

BString&
BString::Append(char c, int32 count)
{
	fData.append(static_cast<size_t>(std::max<int32>(count, 0)), c);
	return *this;
}

BString&
BString::Prepend(const BString& string)
{
	fData.insert(0, string.fData);
	return *this;
}

BString&
BString::Prepend(const char* string)
{
	fData.insert(0, Safe(string));
	return *this;
}

BString&
BString::Prepend(const BString& string, int32 length)
{
	return Prepend(string.String(), length);
}

BString&
BString::Prepend(const char* string, int32 length)
{
	fData.insert(0, Safe(string), BoundedLength(string, length));
	return *this;
}

BString&
BString::Prepend(char c, int32 count)
{
	fData.insert(0, static_cast<size_t>(std::max<int32>(count, 0)), c);
	return *this;
}

BString&
BString::Insert(const char* string, int32 position)
{
	// The largest length means no limit, so the text is taken up to its terminator.
	return Insert(string, INT32_MAX, position);
}

BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	// A position outside the string is pulled to the nearer end, since std::string::insert throws
	// when the position is past the end.
	size_t at = static_cast<size_t>(std::clamp<int32>(position, 0, Length()));
	fData.insert(at, Safe(string), BoundedLength(string, length));
	return *this;
}

BString&
BString::Insert(const BString& string, int32 position)
{
	size_t at = static_cast<size_t>(std::clamp<int32>(position, 0, Length()));
	fData.insert(at, string.fData);
	return *this;
}

BString&
BString::Insert(char c, int32 count, int32 position)
{
	size_t at = static_cast<size_t>(std::clamp<int32>(position, 0, Length()));
	fData.insert(at, static_cast<size_t>(std::max<int32>(count, 0)), c);
	return *this;
}

BString&
BString::Truncate(int32 newLength, bool)
{
	// The string can shrink here but not grow, and a negative length empties it. The unnamed flag
	// has no effect.
	if (newLength < Length())
		fData.resize(static_cast<size_t>(std::max<int32>(newLength, 0)));
	return *this;
}

BString&
BString::Remove(int32 from, int32 length)
{
	// The range check matters because erase throws for an offset past the end; a length that is
	// too long is cut at the end.
	if (from >= 0 && from < Length() && length > 0)
		fData.erase(static_cast<size_t>(from), static_cast<size_t>(length));
	return *this;
}

BString&
BString::RemoveFirst(const BString& string)
{
	return RemoveFirst(string.String());
}

BString&
BString::RemoveFirst(const char* string)
{
	int32 at = FindFirst(string);
	// strlen is reached only after a match, and FindIn() reports none for a null or empty pattern.
	if (at >= 0)
		fData.erase(static_cast<size_t>(at), strlen(string));
	return *this;
}

BString&
BString::RemoveLast(const BString& string)
{
	return RemoveLast(string.String());
}

BString&
BString::RemoveLast(const char* string)
{
	int32 at = FindLast(string);
	if (at >= 0)
		fData.erase(static_cast<size_t>(at), strlen(string));
	return *this;
}

BString&
BString::RemoveAll(const BString& string)
{
	return ReplaceAll(string.String(), "");
}

BString&
BString::RemoveAll(const char* string)
{
	return ReplaceAll(string, "");
}

BString&
BString::RemoveSet(const char* setOfBytesToRemove)
{
	const char* set = Safe(setOfBytesToRemove);
	// strchr also finds the terminator of the set, so without the first test zero bytes in the
	// string would be removed too. With the set "-_", "a-b_c" becomes "abc".
	std::erase_if(fData, [set](char c) { return c != '\0' && strchr(set, c) != nullptr; });
	return *this;
}

BString&
BString::ReplaceFirst(char replaceThis, char withThis)
{
	int32 at = FindFirst(replaceThis);
	if (at >= 0)
		fData[at] = withThis;
	return *this;
}

BString&
BString::ReplaceLast(char replaceThis, char withThis)
{
	int32 at = FindLast(replaceThis);
	if (at >= 0)
		fData[at] = withThis;
	return *this;
}

BString&
BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	for (size_t i = static_cast<size_t>(std::max<int32>(fromOffset, 0)); i < fData.size(); i++) {
		if (fData[i] == replaceThis)
			fData[i] = withThis;
	}
	return *this;
}

BString&
BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	int32 at = FindFirst(replaceThis);
	if (at >= 0)
		fData.replace(static_cast<size_t>(at), strlen(replaceThis), Safe(withThis));
	return *this;
}

BString&
BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	int32 at = FindLast(replaceThis);
	if (at >= 0)
		fData.replace(static_cast<size_t>(at), strlen(replaceThis), Safe(withThis));
	return *this;
}

BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return ReplaceEvery(replaceThis, withThis, fromOffset, false);
}

BString&
BString::IReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	return ReplaceEvery(replaceThis, withThis, fromOffset, true);
}

// Builds the result in one pass, so a replacement that contains the pattern is not matched again.
BString&
BString::ReplaceEvery(const char* replaceThis, const char* withThis, int32 fromOffset,
	bool ignoreCase)
{
	// An empty pattern has no length to step over, so it is turned away before the loop.
	if (replaceThis == nullptr || replaceThis[0] == '\0')
		return *this;
	size_t patternLength = strlen(replaceThis);
	std::string result;
	// Marks the end of the source bytes already handled. fData stays unchanged until the swap, so
	// the offsets found in it remain valid. Replacing "X" by "XX" in "aXbX" matches at 1 and 3 and
	// gives "aXXbXX".
	int32 copied = 0;
	int32 at = FindIn(replaceThis, std::max<int32>(fromOffset, 0), ignoreCase);
	while (at >= 0) {
		result.append(fData, static_cast<size_t>(copied), static_cast<size_t>(at - copied));
		result.append(Safe(withThis));
		// Searching resumes behind the match, so matches do not overlap: replacing "aa" by "b" in
		// "aaa" gives "ba".
		copied = at + static_cast<int32>(patternLength);
		at = FindIn(replaceThis, copied, ignoreCase);
	}
	// A match at offset 0 still moves copied by the pattern length, so 0 here means that nothing
	// matched.
	if (copied == 0)
		return *this;
	result.append(fData, static_cast<size_t>(copied), std::string::npos);
	fData.swap(result);
	return *this;
}

// Finds the first match at or after fromOffset. An offset equal to the length is allowed and finds
// nothing, which lets ReplaceEvery() continue after a match at the very end.
int32
BString::FindIn(const char* pattern, int32 fromOffset, bool ignoreCase) const
{
	if (pattern == nullptr || pattern[0] == '\0' || fromOffset < 0 || fromOffset > Length())
		return B_ERROR;
	std::string_view text(fData);
	std::string_view wanted(pattern);
	auto found = ignoreCase
		? std::search(text.begin() + fromOffset, text.end(), wanted.begin(), wanted.end(),
			SameIgnoringCase)
		: std::search(text.begin() + fromOffset, text.end(), wanted.begin(), wanted.end());
	// The pattern is not empty, so the end position can only mean a miss.
	return found == text.end() ? B_ERROR : static_cast<int32>(found - text.begin());
}

// Finds the last match that ends at or before beforeOffset. In "abcabc", "abc" before 6 starts
// trying at 6 - 3 = 3 and matches there; before 5 it starts at 2 and goes down to the match at 0.
int32
BString::FindLastIn(const char* pattern, int32 beforeOffset, bool ignoreCase) const
{
	if (pattern == nullptr || pattern[0] == '\0' || beforeOffset < 0)
		return B_ERROR;
	int32 patternLength = static_cast<int32>(strlen(pattern));
	int32 start = std::min(beforeOffset, Length()) - patternLength;
	// A pattern longer than the searched part makes start negative, so the loop does not run and
	// no byte outside the string is read.
	for (int32 at = start; at >= 0; at--) {
		bool match = ignoreCase
			? CompareIgnoringCase(fData.data() + at, pattern, patternLength) == 0
			: memcmp(fData.data() + at, pattern, patternLength) == 0;
		if (match)
			return at;
	}
	return B_ERROR;
}

int32
BString::FindFirst(const BString& string) const
{
	return FindIn(string.String(), 0, false);
}

int32
BString::FindFirst(const char* string) const
{
	return FindIn(string, 0, false);
}

int32
BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return FindIn(string.String(), fromOffset, false);
}

int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	return FindIn(string, fromOffset, false);
}

int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}

int32
BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0)
		return B_ERROR;
	// An offset past the end is fine here, as find then reports npos.
	size_t at = fData.find(c, static_cast<size_t>(fromOffset));
	return at == std::string::npos ? B_ERROR : static_cast<int32>(at);
}

int32
BString::FindLast(const BString& string) const
{
	return FindLastIn(string.String(), Length(), false);
}

int32
BString::FindLast(const char* string) const
{
	return FindLastIn(string, Length(), false);
}

int32
BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return FindLastIn(string.String(), beforeOffset, false);
}

int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	return FindLastIn(string, beforeOffset, false);
}

int32
BString::FindLast(char c) const
{
	size_t at = fData.rfind(c);
	return at == std::string::npos ? B_ERROR : static_cast<int32>(at);
}

int32
BString::FindLast(char c, int32 beforeOffset) const
{
	// With 0 the subtraction below would give -1, which as a size_t means a search of the whole
	// string.
	if (beforeOffset <= 0)
		return B_ERROR;
	// rfind includes the position it is given, so one is taken off to keep beforeOffset itself
	// out. In "abca", 'a' before 3 is sought from 2 downwards and found at 0.
	size_t at = fData.rfind(c, static_cast<size_t>(beforeOffset - 1));
	return at == std::string::npos ? B_ERROR : static_cast<int32>(at);
}

int32
BString::IFindFirst(const BString& string) const
{
	return FindIn(string.String(), 0, true);
}

int32
BString::IFindFirst(const char* string) const
{
	return FindIn(string, 0, true);
}

int32
BString::IFindFirst(const BString& string, int32 fromOffset) const
{
	return FindIn(string.String(), fromOffset, true);
}

int32
BString::IFindFirst(const char* string, int32 fromOffset) const
{
	return FindIn(string, fromOffset, true);
}

int32
BString::IFindLast(const BString& string) const
{
	return FindLastIn(string.String(), Length(), true);
}

int32
BString::IFindLast(const char* string) const
{
	return FindLastIn(string, Length(), true);
}

int32
BString::IFindLast(const BString& string, int32 beforeOffset) const
{
	return FindLastIn(string.String(), beforeOffset, true);
}

int32
BString::IFindLast(const char* string, int32 beforeOffset) const
{
	return FindLastIn(string, beforeOffset, true);
}

bool
BString::StartsWith(const char* prefix) const
{
	// A null or empty prefix matches any string; EndsWith() treats its suffix alike.
	return fData.starts_with(Safe(prefix));
}

bool
BString::EndsWith(const char* suffix) const
{
	return fData.ends_with(Safe(suffix));
}

int
BString::Compare(const BString& string) const
{
	// Compares all bytes, zero bytes included, whereas the overloads for C strings stop at the
	// first zero byte.
	return Sign(fData.compare(string.fData));
}

int
BString::Compare(const char* string) const
{
	return Sign(strcmp(String(), Safe(string)));
}

int
BString::Compare(const BString& string, int32 length) const
{
	return Compare(string.String(), length);
}

int
BString::Compare(const char* string, int32 length) const
{
	// Comparing no bytes counts as equal, and a negative length must not reach the cast to size_t.
	if (length <= 0)
		return 0;
	return Sign(strncmp(String(), Safe(string), static_cast<size_t>(length)));
}

// Works on C strings, so unlike Compare() with a BString it ignores what follows a zero byte.
int
BString::ICompare(const BString& string) const
{
	return ICompare(string.String());
}

int
BString::ICompare(const char* string) const
{
	return CompareIgnoringCase(String(), Safe(string), SIZE_MAX);
}

int
BString::ICompare(const BString& string, int32 length) const
{
	return ICompare(string.String(), length);
}

int
BString::ICompare(const char* string, int32 length) const
{
	if (length <= 0)
		return 0;
	return CompareIgnoringCase(String(), Safe(string), static_cast<size_t>(length));
}

// Converts single bytes by the rules of the current C locale, so the length stays the same.
BString&
BString::ToLower()
{
	for (char& c : fData)
		c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
	return *this;
}

BString&
BString::ToUpper()
{
	for (char& c : fData)
		c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
	return *this;
}

BString&
BString::Capitalize()
{
	// Lowering comes first, as it would undo the capital: "hELLO wORLD" becomes "Hello world".
	ToLower();
	if (!fData.empty())
		fData[0] = static_cast<char>(toupper(static_cast<unsigned char>(fData[0])));
	return *this;
}

BString&
BString::CharacterEscape(const char* setOfBytesToEscape, char escapeWith)
{
	const char* set = Safe(setOfBytesToEscape);
	std::string result;
	result.reserve(fData.size());
	for (char c : fData) {
		// The escape character is escaped as well, so that CharacterDeescape() can restore the
		// text. With the set "_" and '%', "5%_x" becomes "5%%%_x".
		if (c == escapeWith || (c != '\0' && strchr(set, c) != nullptr))
			result.push_back(escapeWith);
		result.push_back(c);
	}
	fData.swap(result);
	return *this;
}

BString&
BString::CharacterDeescape(char escapeChar)
{
	std::string result;
	result.reserve(fData.size());
	for (size_t i = 0; i < fData.size(); i++) {
		// Skips the escape character and keeps the byte after it, even if that is another escape
		// character. One at the very end has nothing to protect and stays.
		if (fData[i] == escapeChar && i + 1 < fData.size())
			i++;
		result.push_back(fData[i]);
	}
	fData.swap(result);
	return *this;
}

// Gives a writable buffer of maxLength bytes or the current length, whichever is larger. Added
// bytes are zero and count in Length() until UnlockBuffer() sets the real length. The pointer
// holds only until the string is next changed.
char*
BString::LockBuffer(int32 maxLength)
{
	if (maxLength > Length())
		fData.resize(static_cast<size_t>(maxLength));
	return fData.data();
}

BString&
BString::UnlockBuffer(int32 length)
{
	// A negative length means that the text ends at its first zero byte: "abc" written after
	// LockBuffer(64) leaves length 3. A full buffer works too, since std::string keeps a
	// terminator behind its data.
	if (length < 0)
		fData.resize(strlen(fData.c_str()));
	else
		fData.resize(std::min<size_t>(static_cast<size_t>(length), fData.size()));
	return *this;
}

char
BString::operator[](int32 index) const
{
	return ByteAt(index);
}

// Writing past the end would corrupt the string, so an out-of-range index reaches a scratch
// byte of the calling thread instead.
char&
BString::operator[](int32 index)
{
	if (index < 0 || index >= Length()) {
		thread_local char scratch;
		// Cleared on each such access, so a stray write is not read back later.
		scratch = 0;
		return scratch;
	}
	return fData[static_cast<size_t>(index)];
}

char
BString::ByteAt(int32 index) const
{
	if (index < 0 || index >= Length())
		return 0;
	return fData[static_cast<size_t>(index)];
}

BString&
BString::operator<<(const char* string)
{
	return Append(string);
}

BString&
BString::operator<<(const BString& string)
{
	return Append(string);
}

BString&
BString::operator<<(char c)
{
	return *this += c;
}

BString&
BString::operator<<(bool value)
{
	return Append(value ? "true" : "false");
}

BString&
BString::operator<<(int value)
{
	return *this << static_cast<long long>(value);
}

BString&
BString::operator<<(unsigned int value)
{
	// Unsigned values keep their own path, as large ones would turn negative in a signed type.
	return *this << static_cast<unsigned long long>(value);
}

BString&
BString::operator<<(long value)
{
	return *this << static_cast<long long>(value);
}

BString&
BString::operator<<(unsigned long value)
{
	return *this << static_cast<unsigned long long>(value);
}

BString&
BString::operator<<(long long value)
{
	return Append(std::to_string(value).c_str());
}

BString&
BString::operator<<(unsigned long long value)
{
	return Append(std::to_string(value).c_str());
}

BString&
BString::operator<<(float value)
{
	return *this << static_cast<double>(value);
}

BString&
BString::operator<<(double value)
{
	char buffer[64];
	// Two decimals, rounded: 2.678 is appended as 2.68.
	snprintf(buffer, sizeof(buffer), "%.2f", value);
	return Append(buffer);
}

BString
operator+(const BString& left, const BString& right)
{
	BString result(left);
	return result += right;
}

BString
operator+(const BString& left, const char* right)
{
	BString result(left);
	return result += right;
}

BString
operator+(const char* left, const BString& right)
{
	BString result(left);
	return result += right;
}

BString
operator+(const BString& left, char right)
{
	BString result(left);
	return result += right;
}

bool
operator==(const char* left, const BString& right)
{
	return right == left;
}

bool
operator!=(const char* left, const BString& right)
{
	return right != left;
}

int
Compare(const BString& left, const BString& right)
{
	return left.Compare(right);
}

int
ICompare(const BString& left, const BString& right)
{
	return left.ICompare(right);
}
