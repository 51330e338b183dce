/*
 * Turns UTF-8 bytes into code points and back with shifts and masks. DecodeSequence handles what
 * the inline Decode leaves over, lead bytes from 0x80 up, and asks LeadOf what may follow; Encode
 * picks the length by range and Append builds on it. No state is kept between calls.
 */
#include "Utf8.h"

namespace {

// What a lead byte promises: how many continuation bytes follow and the range the first of them
// must lie in, which is what rules out overlong forms, surrogates and values past U+10FFFF.
struct Lead {
	int32 continuations;
	uint8 low;
	uint8 high;
};

Lead LeadOf(uint8 byte)
{
	if (byte >= 0xc2 && byte <= 0xdf)
		return {1, 0x80, 0xbf};
	if (byte == 0xe0)
		return {2, 0xa0, 0xbf};
	if (byte == 0xed)
		return {2, 0x80, 0x9f};
	if (byte >= 0xe1 && byte <= 0xef)
		return {2, 0x80, 0xbf};
	if (byte == 0xf0)
		return {3, 0x90, 0xbf};
	if (byte >= 0xf1 && byte <= 0xf3)
		return {3, 0x80, 0xbf};
	if (byte == 0xf4)
		return {3, 0x80, 0x8f};
	// Stray continuation bytes, 0xc0, 0xc1 and everything from 0xf5 up end here; zero
	// continuations means no sequence starts.
	return {0, 0, 0};
}

}

uint32 Utf8::DecodeSequence(const char* text, size_t length, int32* size)
{
	*size = 1;
	const uint8 lead = uint8(text[0]);
	const Lead expected = LeadOf(lead);
	// Checked before text[1] is read, so a sequence cut off by the end is never read past.
	if (expected.continuations == 0 || length <= size_t(expected.continuations))
		return kReplacement;
	const uint8 second = uint8(text[1]);
	if (second < expected.low || second > expected.high)
		return kReplacement;
	// The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07. For e2 82 ac: 0x2, then 0x82,
	// then 0x20ac.
	uint32 codepoint = lead & (0x3f >> expected.continuations);
	for (int32 i = 1; i <= expected.continuations; i++) {
		if (!IsContinuation(text[i]))
			return kReplacement;
		codepoint = (codepoint << 6) | (uint8(text[i]) & 0x3f);
	}
	*size = expected.continuations + 1;
	return codepoint;
}

int32 Utf8::Encode(uint32 codepoint, char* out)
{
	if ((codepoint >= 0xd800 && codepoint <= 0xdfff) || codepoint > 0x10ffff)
		codepoint = kReplacement;
	if (codepoint < 0x80) {
		out[0] = char(codepoint);
		return 1;
	}
	if (codepoint < 0x800) {
		out[0] = char(0xc0 | (codepoint >> 6));
		out[1] = char(0x80 | (codepoint & 0x3f));
		return 2;
	}
	if (codepoint < 0x10000) {
		out[0] = char(0xe0 | (codepoint >> 12));
		out[1] = char(0x80 | ((codepoint >> 6) & 0x3f));
		out[2] = char(0x80 | (codepoint & 0x3f));
		return 3;
	}
	out[0] = char(0xf0 | (codepoint >> 18));
	out[1] = char(0x80 | ((codepoint >> 12) & 0x3f));
	out[2] = char(0x80 | ((codepoint >> 6) & 0x3f));
	out[3] = char(0x80 | (codepoint & 0x3f));
	return 4;
}

void Utf8::Append(std::string* text, uint32 codepoint)
{
	char bytes[kMaxBytes];
	text->append(bytes, size_t(Encode(codepoint, bytes)));
}
