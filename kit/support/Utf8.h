// UTF-8 both ways, with one rule for bytes that are not UTF-8: a byte that does not start a
// well-formed sequence (a stray continuation byte, a lead byte without all its continuations, an
// overlong form, a surrogate, a value past U+10FFFF) reads as U+FFFD on its own, and reading goes
// on at the next byte, so one bad byte never swallows the good characters after it. Safe from any
// thread.
#ifndef KIT_UTF8_H
#define KIT_UTF8_H

#include <cstddef>
#include <string>

#include <SupportDefs.h>

class Utf8 {
public:
	static constexpr uint32 kReplacement = 0xfffd;
	static constexpr int32 kMaxBytes = 4;

	// The character that starts at text, within the length bytes left (at least one); *size is
	// set to the bytes it takes, one for a byte that is not UTF-8.
	static uint32 Decode(const char* text, size_t length, int32* size)
	{
		const uint8 lead = uint8(text[0]);
		if (lead < 0x80) {
			*size = 1;
			return lead;
		}
		return DecodeSequence(text, length, size);
	}

	// Writes the character's bytes to out, which has room for kMaxBytes, and returns how many;
	// a surrogate or a value past U+10FFFF is written as U+FFFD.
	static int32 Encode(uint32 codepoint, char* out);
	static void Append(std::string* text, uint32 codepoint);

	static bool IsContinuation(char byte) { return (uint8(byte) & 0xc0) == 0x80; }

private:
	static uint32 DecodeSequence(const char* text, size_t length, int32* size);
};

#endif
