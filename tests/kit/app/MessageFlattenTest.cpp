#include <DataIO.h>
#include <Message.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Uses EXPECT_EQ because the ASSERT macros return without a value and so can't be used in a
// function that returns a string.
std::string
Flattened(const BMessage& message)
{
	std::string record(static_cast<size_t>(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(record.data(), static_cast<ssize_t>(record.size())), B_OK);
	return record;
}

// A record holding every kind of field, repeated and nested, like the settings file's.
BMessage
RichMessage()
{
	BMessage message('pref');
	message.AddBool("autoclose", true);
	message.AddInt8("i8", -8);
	// The numbers are chosen to show a wrong width or sign: 200, 60000, 4000000000 and 1 << 63
	// don't fit the signed type of the same size, and -(1 << 50) doesn't fit 32 bits.
	message.AddUInt8("u8", 200);
	message.AddInt16("i16", -1600);
	message.AddUInt16("u16", 60000);
	message.AddInt32("version", 5);
	message.AddUInt32("u32", 4000000000u);
	message.AddInt64("i64", -(1LL << 50));
	message.AddUInt64("u64", 1ULL << 63);
	message.AddFloat("float", 1.25f);
	message.AddDouble("double", -2.5e100);
	message.AddString("lastcommand", "ls -l \"my dir\"");
	for (int32 i = 0; i < 3; i++)
		message.AddString("history", ("echo " + std::to_string(i)).c_str());
	message.AddString("empty", "");
	message.AddPoint("where", BPoint(3.5f, -4));
	message.AddRect("winsize", BRect(10, 20, 410, 90));
	entry_ref ref("/tmp/some file");
	message.AddRef("refs", &ref);
	// Only the bytes of the address are stored and compared; nothing reads through it, so it
	// doesn't matter that anchor is gone after the return.
	int anchor = 0;
	message.AddPointer("pointer", &anchor);
	// The data starts with a zero byte, so its length has to be passed and can't be found by
	// looking for a terminator.
	message.AddData("raw", B_RAW_TYPE, "\0\1\2", 3);
	BMessage inner('innr');
	inner.AddString("text", "nested");
	BMessage deepest('deep');
	deepest.AddInt32("level", 2);
	inner.AddMessage("deeper", &deepest);
	message.AddMessage("child", &inner);
	// A second item under "child", with another what code and other fields than the first.
	message.AddMessage("child", &deepest);
	return message;
}

// Equal when every field has the same type, count and bytes in the same order.
void
ExpectSameContent(const BMessage& expected, const BMessage& actual)
{
	EXPECT_EQ(expected.what, actual.what);
	// Comparing the totals first catches extra fields in actual, which the loop over expected
	// would not notice. An ASSERT here ends only this helper; a caller that must stop too has to
	// test HasFatalFailure().
	ASSERT_EQ(expected.CountNames(B_ANY_TYPE), actual.CountNames(B_ANY_TYPE));
	char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; expected.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
		SCOPED_TRACE(name);
		char* actualName;
		type_code actualType;
		int32 actualCount;
		ASSERT_EQ(actual.GetInfo(B_ANY_TYPE, i, &actualName, &actualType, &actualCount), B_OK);
		EXPECT_STREQ(actualName, name);
		EXPECT_EQ(actualType, type);
		ASSERT_EQ(actualCount, count);
		for (int32 index = 0; index < count; index++) {
			const void* a;
			const void* b;
			ssize_t sizeA;
			ssize_t sizeB;
			expected.FindData(name, type, index, &a, &sizeA);
			actual.FindData(name, type, index, &b, &sizeB);
			// memcmp() reads sizeA bytes from both sides, so a size mismatch has to stop the
			// comparison first.
			ASSERT_EQ(sizeA, sizeB);
			EXPECT_EQ(memcmp(a, b, static_cast<size_t>(sizeA)), 0);
		}
	}
}

TEST(MessageFlattenTest, EveryFieldTypeRoundTrips)
{
	BMessage original = RichMessage();
	std::string record = Flattened(original);
	EXPECT_EQ(record.size(), static_cast<size_t>(original.FlattenedSize()));
	BMessage restored;
	ASSERT_EQ(restored.Unflatten(record.data(), static_cast<ssize_t>(record.size())), B_OK);
	ExpectSameContent(original, restored);

	struct Check {
		const char* label;
		std::function<bool(const BMessage&)> holds;
	};
	const Check checks[] = {
		{ "bool", [](const BMessage& m) { return m.GetBool("autoclose"); } },
		{ "int16", [](const BMessage& m) {
			int16 v = 0;
			return m.FindInt16("i16", &v) == B_OK && v == -1600;
		} },
		{ "uint64", [](const BMessage& m) {
			uint64 v = 0;
			return m.FindUInt64("u64", &v) == B_OK && v == 1ULL << 63;
		} },
		{ "double", [](const BMessage& m) {
			double v = 0;
			return m.FindDouble("double", &v) == B_OK && v == -2.5e100;
		} },
		{ "string", [](const BMessage& m) {
			return strcmp(m.GetString("lastcommand", ""), "ls -l \"my dir\"") == 0;
		} },
		{ "repeated string", [](const BMessage& m) {
			const char* s;
			return m.FindString("history", 2, &s) == B_OK && strcmp(s, "echo 2") == 0;
		} },
		{ "empty string", [](const BMessage& m) {
			return m.GetString("empty") != nullptr && m.GetString("empty")[0] == '\0';
		} },
		{ "point", [](const BMessage& m) {
			return m.GetPoint("where", B_ORIGIN) == BPoint(3.5f, -4);
		} },
		{ "rect", [](const BMessage& m) {
			return m.GetRect("winsize", BRect()) == BRect(10, 20, 410, 90);
		} },
		{ "ref", [](const BMessage& m) {
			entry_ref r;
			return m.FindRef("refs", &r) == B_OK && strcmp(r.Path(), "/tmp/some file") == 0;
		} },
		{ "nested twice", [](const BMessage& m) {
			BMessage inner;
			BMessage deeper;
			return m.FindMessage("child", &inner) == B_OK
				&& inner.FindMessage("deeper", &deeper) == B_OK && deeper.what == uint32('deep')
				&& deeper.GetInt32("level", 0) == 2;
		} },
		{ "second nested", [](const BMessage& m) {
			BMessage n;
			return m.FindMessage("child", 1, &n) == B_OK && n.what == uint32('deep');
		} },
	};
	for (const Check& check : checks) {
		SCOPED_TRACE(check.label);
		EXPECT_TRUE(check.holds(restored));
	}
}

TEST(MessageFlattenTest, EmptyMessageRoundTripsAndReplacesContent)
{
	BMessage empty('none');
	std::string record = Flattened(empty);
	// Starting from a full message shows that Unflatten replaces the old fields and what code
	// instead of adding to them.
	BMessage target = RichMessage();
	ASSERT_EQ(target.Unflatten(record.data(), static_cast<ssize_t>(record.size())), B_OK);
	EXPECT_TRUE(target.IsEmpty());
	EXPECT_EQ(target.what, uint32('none'));
}

TEST(MessageFlattenTest, FlattenIntoSmallBufferFails)
{
	BMessage message = RichMessage();
	// One byte too few is the tightest case that must still be refused.
	std::string buffer(static_cast<size_t>(message.FlattenedSize()) - 1, '\0');
	EXPECT_EQ(message.Flatten(buffer.data(), static_cast<ssize_t>(buffer.size())),
		B_BUFFER_OVERFLOW);
	// The cast picks the buffer overload, since a bare nullptr would also fit the BDataIO one.
	EXPECT_EQ(message.Flatten(static_cast<char*>(nullptr), 100), B_BAD_VALUE);
}

TEST(MessageFlattenTest, BytesAfterTheRecordAreIgnored)
{
	BMessage original = RichMessage();
	std::string record = Flattened(original);
	std::string longer = record + std::string(300, '\x7f');
	BMessage bounded;
	ASSERT_EQ(bounded.Unflatten(longer.data(), static_cast<ssize_t>(longer.size())), B_OK);
	ExpectSameContent(original, bounded);
	BMessage unbounded;
	// Without a length argument, only the size stored in the record tells where to stop, so the
	// 300 filler bytes must not be taken for fields.
	ASSERT_EQ(unbounded.Unflatten(longer.data()), B_OK);
	ExpectSameContent(original, unbounded);
}

// A shorter record saved over a longer one leaves the old tail in the file.
TEST(MessageFlattenTest, StreamReadsOnlyTheRecord)
{
	BMessage first = RichMessage();
	BMessage second('scnd');
	second.AddInt32("n", 1);
	BMallocIO io;
	ssize_t written = 0;
	ASSERT_EQ(first.Flatten(&io, &written), B_OK);
	EXPECT_EQ(written, first.FlattenedSize());
	ASSERT_EQ(second.Flatten(&io), B_OK);

	// Both writes moved the position to the end of the data, so reading has to start over from the
	// beginning.
	io.Seek(0, SEEK_SET);
	BMessage a;
	BMessage b;
	ASSERT_EQ(a.Unflatten(&io), B_OK);
	// The position must stop exactly behind the first record; reading further ahead would make the
	// second one start in the wrong place.
	EXPECT_EQ(io.Position(), first.FlattenedSize());
	ASSERT_EQ(b.Unflatten(&io), B_OK);
	ExpectSameContent(first, a);
	ExpectSameContent(second, b);
	// Nothing is left in the stream now. That counts as no message, and the target keeps its what
	// code.
	BMessage none('keep');
	EXPECT_EQ(none.Unflatten(&io), B_NOT_A_MESSAGE);
	EXPECT_EQ(none.what, uint32('keep'));
}

TEST(MessageFlattenTest, BadInputsGiveDistinctResults)
{
	std::string record = Flattened(RichMessage());
	struct Case {
		const char* label;
		std::string bytes;
		status_t expected;
	};
	std::string badVersion = record;
	badVersion[4] = 9;
	std::string badSize = record;
	// Writes the size field as the bytes 3, 0, 0, 0, which is 3 in little-endian order and less
	// than the header itself takes.
	badSize[8] = 3;
	badSize[9] = badSize[10] = badSize[11] = 0;
	std::string tooLong = record;
	// Claims one byte more than there is: a 500-byte record would say 501.
	uint32 size = static_cast<uint32>(record.size()) + 1;
	memcpy(tooLong.data() + 8, &size, 4);
	// Input that doesn't begin with the magic is not a message; once the magic matches, whatever
	// is wrong after it is bad data.
	const Case cases[] = {
		{ "empty", "", B_NOT_A_MESSAGE },
		{ "text file", "history=ls\n", B_NOT_A_MESSAGE },
		{ "magic only", record.substr(0, 4), B_BAD_DATA },
		{ "other version", badVersion, B_BAD_DATA },
		{ "size smaller than a header", badSize, B_BAD_DATA },
		{ "size beyond the input", tooLong, B_BAD_DATA },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		BMessage message('keep');
		message.AddInt32("kept", 1);
		EXPECT_EQ(message.Unflatten(c.bytes.data(), static_cast<ssize_t>(c.bytes.size())),
			c.expected);
		EXPECT_EQ(message.what, uint32('keep'));
		EXPECT_EQ(message.GetInt32("kept", 0), 1);
		// The same bytes go through the stream overload, into the same message, and must give the
		// same result and again leave it alone.
		BMemoryIO stream(static_cast<const void*>(c.bytes.data()), c.bytes.size());
		EXPECT_EQ(message.Unflatten(&stream), c.expected);
		EXPECT_EQ(message.GetInt32("kept", 0), 1);
	}
	BMessage message;
	EXPECT_EQ(message.Unflatten(static_cast<const char*>(nullptr), 10), B_BAD_VALUE);
	EXPECT_EQ(message.Unflatten(static_cast<BDataIO*>(nullptr)), B_BAD_VALUE);
}

// Gives each test a fresh valid record to damage and a small message whose content must survive a
// failed read. The tests change copies of fRecord, and each read goes into a copy of fBystander,
// so both stay usable as references.
class UnflattenDamageTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRecord = Flattened(RichMessage());
		fBystander = BMessage('byst');
		fBystander.AddString("untouched", "yes");
	}

	// Unflattens the damaged bytes from a buffer of exactly their size, so a read past them is
	// caught by the address sanitizer; the message must be unchanged whenever it fails.
	void ExpectCleanResult(const std::string& damaged)
	{
		std::unique_ptr<char[]> exact(new char[damaged.size()]);
		memcpy(exact.get(), damaged.data(), damaged.size());
		BMessage message(fBystander);
		status_t status = message.Unflatten(exact.get(), static_cast<ssize_t>(damaged.size()));
		// Success is allowed as well: a changed byte inside a number or a string can leave a valid
		// record with another value.
		if (status != B_OK) {
			EXPECT_TRUE(status == B_BAD_DATA || status == B_NOT_A_MESSAGE) << status;
			ExpectSameContent(fBystander, message);
			return;
		}
		// What was accepted must flatten again to a record that reads back the same.
		std::string again = Flattened(message);
		BMessage reread;
		ASSERT_EQ(reread.Unflatten(again.data(), static_cast<ssize_t>(again.size())), B_OK);
		ExpectSameContent(message, reread);
	}

	std::string fRecord;
	BMessage fBystander;
};

TEST_F(UnflattenDamageTest, EveryTruncationFailsCleanly)
{
	// Stops one short of the full size, because the complete record would rightly be accepted.
	// Length 0 is included.
	for (size_t length = 0; length < fRecord.size(); length++) {
		SCOPED_TRACE(length);
		std::unique_ptr<char[]> exact(new char[length + 1]);
		memcpy(exact.get(), fRecord.data(), length);
		BMessage message(fBystander);
		status_t status = message.Unflatten(exact.get(), static_cast<ssize_t>(length));
		EXPECT_NE(status, B_OK);
		ExpectSameContent(fBystander, message);
		// The failed read above must have left the message unchanged, so it can serve again for
		// the stream overload.
		BMemoryIO stream(static_cast<const void*>(exact.get()), length);
		EXPECT_NE(message.Unflatten(&stream), B_OK);
		ExpectSameContent(fBystander, message);
	}
}

TEST_F(UnflattenDamageTest, RandomCorruptionsNeverCrash)
{
	// The fixed seed gives the same sequence in each run, so a failing round number can be
	// reproduced.
	std::mt19937 random(20240601);
	for (int round = 0; round < 4000; round++) {
		std::string damaged = fRecord;
		int changes = 1 + static_cast<int>(random() % 4);
		for (int i = 0; i < changes; i++) {
			size_t at = random() % damaged.size();
			// Three kinds of damage: a random byte, one flipped bit (a shift of 3 flips 0x08), or
			// a byte of all zeros or all ones. One to four of them hit a record, possibly at the
			// same place.
			switch (random() % 3) {
				case 0:
					damaged[at] = static_cast<char>(random());
					break;
				case 1:
					damaged[at] ^= static_cast<char>(1 << (random() % 8));
					break;
				default:
					damaged[at] = static_cast<char>(random() % 2 == 0 ? 0x00 : 0xff);
					break;
			}
		}
		SCOPED_TRACE(round);
		ExpectCleanResult(damaged);
		// A failed ASSERT inside ExpectCleanResult only leaves that function, so the loop has to
		// be ended here.
		if (HasFatalFailure())
			return;
	}
}

TEST_F(UnflattenDamageTest, LengthFieldsClaimingTooMuchAreRefused)
{
	// Every aligned 32-bit word set to huge values exercises each size and count in turn.
	for (size_t at = 0; at + 4 <= fRecord.size(); at++) {
		// As a signed number the first value is -1 and the second is the largest int32; 65536 is a
		// moderate excess, and 0 covers a size or count that is too small.
		for (uint32 value : { 0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u, 0u }) {
			SCOPED_TRACE(testing::Message() << "offset " << at << " value " << value);
			std::string damaged = fRecord;
			memcpy(damaged.data() + at, &value, 4);
			ExpectCleanResult(damaged);
			if (HasFatalFailure())
				return;
		}
	}
}

TEST(MessageFlattenNestingTest, DeepNestingIsBounded)
{
	BMessage message('leaf');
	// Each pass wraps the message built so far, so the leaf ends up 40 levels below the outermost
	// one.
	for (int32 depth = 0; depth < 40; depth++) {
		BMessage outer('nest');
		outer.AddMessage("child", &message);
		message = outer;
	}
	// Flattening 40 levels still succeeds, as Flattened expects B_OK; the limit is enforced when
	// reading.
	std::string record = Flattened(message);
	BMessage target('keep');
	EXPECT_EQ(target.Unflatten(record.data(), static_cast<ssize_t>(record.size())), B_BAD_DATA);
	EXPECT_EQ(target.what, uint32('keep'));

	// Ten levels must be accepted, so the limit may lie anywhere from 10 to 39 levels without
	// breaking this test.
	BMessage shallow('leaf');
	for (int32 depth = 0; depth < 10; depth++) {
		BMessage outer('nest');
		outer.AddMessage("child", &shallow);
		shallow = outer;
	}
	record = Flattened(shallow);
	EXPECT_EQ(target.Unflatten(record.data(), static_cast<ssize_t>(record.size())), B_OK);
}

} // namespace
