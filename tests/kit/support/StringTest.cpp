#include <String.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One edit: the text to start from, the function that changes it, and the text expected
// afterwards. A std::function lets calls with different arguments share a table, and the label
// names the failing case.
struct EditCase {
	const char* label;
	const char* start;
	std::function<void(BString&)> edit;
	const char* expected;
};

TEST(StringTest, EditsGiveTheExpectedText)
{
	const EditCase cases[] = {
		{ "ReplaceAll", "a~b~c", [](BString& s) { s.ReplaceAll("~", "/home/u"); },
			"a/home/ub/home/uc" },
		{ "ReplaceAll with its own pattern inside", "aa",
			[](BString& s) { s.ReplaceAll("a", "aa"); }, "aaaa" },
		{ "ReplaceAll from offset", "x.x.x", [](BString& s) { s.ReplaceAll("x", "y", 1); },
			"x.y.y" },
		{ "ReplaceAll of char", "a-b-c", [](BString& s) { s.ReplaceAll('-', '+'); }, "a+b+c" },
		{ "ReplaceFirst", "cd cd", [](BString& s) { s.ReplaceFirst("cd", "ls"); }, "ls cd" },
		{ "ReplaceLast", "cd cd", [](BString& s) { s.ReplaceLast("cd", "ls"); }, "cd ls" },
		{ "ReplaceAll of an empty pattern changes nothing", "abc",
			[](BString& s) { s.ReplaceAll("", "x"); }, "abc" },
		{ "IReplaceAll", "Http http", [](BString& s) { s.IReplaceAll("HTTP", "x"); }, "x x" },
		{ "RemoveAll", "a\"b\"c", [](BString& s) { s.RemoveAll("\""); }, "abc" },
		{ "RemoveFirst", "abab", [](BString& s) { s.RemoveFirst("ab"); }, "ab" },
		{ "RemoveLast", "abcab", [](BString& s) { s.RemoveLast("ab"); }, "abc" },
		{ "Remove in the middle", "abcdef", [](BString& s) { s.Remove(1, 2); }, "adef" },
		{ "Remove past the end clamps", "abcdef", [](BString& s) { s.Remove(4, 100); }, "abcd" },
		{ "Remove from a bad offset does nothing", "abc", [](BString& s) { s.Remove(-1, 2); },
			"abc" },
		{ "Truncate", "abcdef", [](BString& s) { s.Truncate(3); }, "abc" },
		{ "Truncate longer does nothing", "abc", [](BString& s) { s.Truncate(10); }, "abc" },
		{ "Truncate negative empties", "abc", [](BString& s) { s.Truncate(-2); }, "" },
		{ "Insert", "ad", [](BString& s) { s.Insert("bc", 1); }, "abcd" },
		{ "Insert past the end appends", "ab", [](BString& s) { s.Insert("c", 99); }, "abc" },
		{ "Insert with length", "ad", [](BString& s) { s.Insert("bcxx", 2, 1); }, "abcd" },
		{ "Prepend", "bin", [](BString& s) { s.Prepend("/usr/"); }, "/usr/bin" },
		{ "Prepend chars", "x", [](BString& s) { s.Prepend('-', 2); }, "--x" },
		{ "Append with length", "a", [](BString& s) { s.Append("bcdef", 2); }, "abc" },
		{ "append numbers", "n=",
			[](BString& s) { s << int32(-5) << ' ' << int64(1) << 40000000000LL; },
			"n=-5 140000000000" },
		{ "append float has two decimals", "", [](BString& s) { s << 1.5f; }, "1.50" },
		{ "append unsigned", "", [](BString& s) { s << uint32(4000000000u); }, "4000000000" },
		{ "operator+= char and string", "a",
			[](BString& s) { s += 'b'; s += "cd"; s += BString("e"); }, "abcde" },
		{ "ToLower leaves UTF-8 bytes", "AbÄ", [](BString& s) { s.ToLower(); }, "abÄ" },
		{ "ToUpper", "abc1", [](BString& s) { s.ToUpper(); }, "ABC1" },
		{ "CharacterEscape", "a b'c", [](BString& s) { s.CharacterEscape(" '", '\\'); },
			"a\\ b\\'c" },
		{ "CharacterDeescape", "a\\ b\\\\", [](BString& s) { s.CharacterDeescape('\\'); },
			"a b\\" },
		{ "CopyInto", "hello world",
			[](BString& s) { BString part; s.CopyInto(part, 6, 50); s = part; }, "world" },
		{ "SetTo with length", "", [](BString& s) { s.SetTo("abcdef", 3); }, "abc" },
		{ "LockBuffer", "",
			[](BString& s) { char* b = s.LockBuffer(10); strcpy(b, "xyz"); s.UnlockBuffer(); },
			"xyz" },
		{ "LockBuffer with length", "", [](BString& s) {
			char* b = s.LockBuffer(10);
			memcpy(b, "xyzw", 4);
			s.UnlockBuffer(2);
		}, "xy" },
	};
	for (const EditCase& c : cases) {
		SCOPED_TRACE(c.label);
		BString text(c.start);
		c.edit(text);
		EXPECT_STREQ(text.String(), c.expected);
		EXPECT_EQ(text.Length(), static_cast<int32>(strlen(c.expected)));
	}
}

// One search over the shared text, with the byte offset it must return, or B_ERROR when nothing is
// found.
struct FindCase {
	const char* label;
	std::function<int32(const BString&)> find;
	int32 expected;
};

TEST(StringTest, SearchesGiveOffsetsOrError)
{
	const BString text("one two one TWO");
	const FindCase cases[] = {
		{ "FindFirst string", [](const BString& s) { return s.FindFirst("one"); }, 0 },
		{ "FindFirst from offset", [](const BString& s) { return s.FindFirst("one", 1); }, 8 },
		{ "FindFirst missing", [](const BString& s) { return s.FindFirst("three"); }, B_ERROR },
		{ "FindFirst offset past end", [](const BString& s) { return s.FindFirst("one", 100); },
			B_ERROR },
		{ "FindFirst char", [](const BString& s) { return s.FindFirst('t'); }, 4 },
		{ "FindFirst char from offset", [](const BString& s) { return s.FindFirst('o', 3); }, 6 },
		{ "FindLast string", [](const BString& s) { return s.FindLast("one"); }, 8 },
		{ "FindLast before offset excludes a match ending after it",
			[](const BString& s) { return s.FindLast("one", 10); }, 0 },
		{ "FindLast before offset includes a match ending at it",
			[](const BString& s) { return s.FindLast("one", 11); }, 8 },
		{ "FindLast char", [](const BString& s) { return s.FindLast('o'); }, 8 },
		{ "FindLast char before offset", [](const BString& s) { return s.FindLast('o', 8); }, 6 },
		{ "IFindFirst", [](const BString& s) { return s.IFindFirst("two"); }, 4 },
		{ "IFindFirst from offset", [](const BString& s) { return s.IFindFirst("TWO", 5); }, 12 },
		{ "IFindLast", [](const BString& s) { return s.IFindLast("two"); }, 12 },
		{ "case matters in FindFirst", [](const BString& s) { return s.FindFirst("TWO"); }, 12 },
		{ "empty pattern", [](const BString& s) { return s.FindFirst(""); }, B_ERROR },
		{ "null pattern",
			[](const BString& s) { return s.FindFirst(static_cast<const char*>(nullptr)); },
			B_ERROR },
		{ "null IFindLast",
			[](const BString& s) { return s.IFindLast(static_cast<const char*>(nullptr)); },
			B_ERROR },
	};
	for (const FindCase& c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.find(text), c.expected);
	}
}

TEST(StringTest, ComparisonsOrderBytes)
{
	struct CompareCase {
		const char* a;
		const char* b;
		int compare;
		int icompare;
	};
	// Results are exactly -1, 0 or 1, so callers see a sign and not a byte difference. Capitals
	// have lower byte values, which puts "ABC" before "abc" unless case is ignored, and a prefix
	// comes before the longer text.
	const CompareCase cases[] = {
		{ "abc", "abc", 0, 0 },
		{ "abc", "abd", -1, -1 },
		{ "b", "a", 1, 1 },
		{ "ABC", "abc", -1, 0 },
		{ "ab", "abc", -1, -1 },
		{ "", "a", -1, -1 },
	};
	for (const CompareCase& c : cases) {
		SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
		BString a(c.a);
		EXPECT_EQ(a.Compare(c.b), c.compare);
		EXPECT_EQ(a.Compare(BString(c.b)), c.compare);
		EXPECT_EQ(a.ICompare(c.b), c.icompare);
		// Each operator must agree with the sign of Compare, with the C string and BString forms
		// mixed across the lines.
		EXPECT_EQ(a == c.b, c.compare == 0);
		EXPECT_EQ(a != BString(c.b), c.compare != 0);
		EXPECT_EQ(a < c.b, c.compare < 0);
		EXPECT_EQ(a >= BString(c.b), c.compare >= 0);
		EXPECT_EQ(a > c.b, c.compare > 0);
		EXPECT_EQ(a <= c.b, c.compare <= 0);
	}
	// The limit of 3 bytes hides the difference between the last characters.
	EXPECT_EQ(BString("abcX").Compare("abcY", 3), 0);
	EXPECT_EQ(BString("ABcX").ICompare("abcY", 3), 0);
	EXPECT_TRUE("x" == BString("x"));
}

TEST(StringTest, NullArgumentsActAsEmpty)
{
	const char* null = nullptr;
	BString text(null);
	EXPECT_STREQ(text.String(), "");
	text.SetTo("ab");
	// Null adds nothing in any of these edits, and as a search pattern it matches nothing, so the
	// text is still "ab" before the last ReplaceAll.
	text.Append(null).Prepend(null).Insert(null, 1);
	text += null;
	text << null;
	text.ReplaceAll(null, "x").ReplaceFirst(null, "x").RemoveAll(null).RemoveFirst(null);
	// A null replacement acts as an empty one and deletes each match, turning "ab" into "b".
	text.ReplaceAll("a", null);
	EXPECT_STREQ(text.String(), "b");
	EXPECT_EQ(text.Compare(null), 1);
	EXPECT_EQ(BString().Compare(null), 0);
	EXPECT_FALSE(text == null);
	BString fromNull(null, 5);
	EXPECT_EQ(fromNull.Length(), 0);
}

TEST(StringTest, ByteAccessIsBounded)
{
	BString text("abc");
	EXPECT_EQ(text.ByteAt(1), 'b');
	EXPECT_EQ(text.ByteAt(3), 0);
	EXPECT_EQ(text.ByteAt(-1), 0);
	text[0] = 'x';
	// A write past the end must change neither the text nor its length, unlike the one at 0 before
	// it.
	text[10] = 'y';
	EXPECT_STREQ(text.String(), "xbc");
	EXPECT_EQ(text.Length(), 3);
	const BString& constText = text;
	EXPECT_EQ(constText[2], 'c');
}

TEST(StringTest, CopiesAreIndependentAndConcatenate)
{
	BString a("left");
	BString b(a);
	// Appending to the copy must not reach the string it was made from.
	b << "+";
	EXPECT_STREQ(a.String(), "left");
	EXPECT_STREQ((a + b).String(), "leftleft+");
	EXPECT_STREQ(("x" + a + 'y').String(), "xlefty");
	// The accented letter takes two bytes in UTF-8, so five characters make six bytes.
	EXPECT_EQ(BString("héllo").CountChars(), 5);
	EXPECT_EQ(BString("héllo").Length(), 6);
}

} // namespace
