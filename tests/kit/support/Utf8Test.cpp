#include <Utf8.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The characters a text decodes to, one after the other.
std::vector<uint32> DecodeAll(const std::string& text)
{
	std::vector<uint32> characters;
	// The loop has no step of its own: the size Decode reports moves it on, so each call must use
	// at least one byte.
	for (size_t i = 0; i < text.size();) {
		int32 size = 0;
		characters.push_back(Utf8::Decode(text.data() + i, text.size() - i, &size));
		EXPECT_GE(size, 1);
		i += size_t(size);
	}
	return characters;
}

struct DecodeCase {
	const char* label;
	std::string bytes;
	std::vector<uint32> characters;
};

const uint32 kBad = Utf8::kReplacement;

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadByteAlone)
{
	const DecodeCase cases[] = {
		{"ASCII", "ab", {'a', 'b'}},
		{"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
			{0xe9, 0x20ac, 0x1f600}},
		{"the highest character", "\xf4\x8f\xbf\xbf", {0x10ffff}},
		{"a stray continuation byte", "a\x80" "b", {'a', kBad, 'b'}},
		{"a lead byte cut short by the end", "a\xe2\x82", {'a', kBad, kBad}},
		{"a lead byte followed by ASCII keeps the ASCII", "\xc3" "A", {kBad, 'A'}},
		{"an overlong slash", "\xc0\xaf", {kBad, kBad}},
		{"an overlong three-byte form", "\xe0\x80\xaf", {kBad, kBad, kBad}},
		{"a surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
		{"past U+10FFFF", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
		{"bytes that never start a character", "\xfe\xff", {kBad, kBad}},
		{"a bad byte before a good character", "\xe2\xc3\xa9", {kBad, 0xe9}},
	};
	for (const DecodeCase& c : cases)
		EXPECT_EQ(DecodeAll(c.bytes), c.characters) << c.label;
}

TEST(Utf8Test, EncodingAndDecodingGiveTheCharacterBack)
{
	for (uint32 codepoint :
		{0x0u, 0x7fu, 0x80u, 0x7ffu, 0x800u, 0xfffdu, 0xffffu, 0x10000u, 0x10ffffu}) {
		std::string text;
		Utf8::Append(&text, codepoint);
		EXPECT_EQ(DecodeAll(text), std::vector<uint32>{codepoint}) << std::hex << codepoint;
	}
}

TEST(Utf8Test, EncodesWhatIsNoCharacterAsTheReplacement)
{
	// The first and last surrogate and the first value past 0x10ffff.
	for (uint32 codepoint : {0xd800u, 0xdfffu, 0x110000u}) {
		std::string text;
		Utf8::Append(&text, codepoint);
		EXPECT_EQ(text, "\xef\xbf\xbd") << std::hex << codepoint;
	}
}

}
