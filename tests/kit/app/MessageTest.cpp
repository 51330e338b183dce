#include <AppDefs.h>
#include <Message.h>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(MessageTest, RepeatedFieldsKeepTheirOrder)
{
	BMessage message('pref');
	for (const char* command : { "ls", "pwd", "make -j4" })
		ASSERT_EQ(message.AddString("history", command), B_OK);
	ASSERT_EQ(message.AddInt32("maxhistory", 150), B_OK);
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(message.GetInfo("history", &type, &count), B_OK);
	EXPECT_EQ(type, B_STRING_TYPE);
	EXPECT_EQ(count, 3);
	const char* text = nullptr;
	EXPECT_EQ(message.FindString("history", 2, &text), B_OK);
	EXPECT_STREQ(text, "make -j4");
	BString copy;
	EXPECT_EQ(message.FindString("history", &copy), B_OK);
	EXPECT_STREQ(copy.String(), "ls");
	// Names are counted, not items: four items were added under two names.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 1);
	char* name = nullptr;
	EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "maxhistory");
	// The index counts only fields of the type asked for, so "maxhistory" is number 0 here though
	// it was number 1 among all fields.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 0, &name, &type), B_OK);
	EXPECT_STREQ(name, "maxhistory");
	// An index past the last int32 field and a type that no field has give different errors.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_RECT_TYPE, 0, &name, &type), B_BAD_TYPE);
}

TEST(MessageTest, FindReportsWhyItFails)
{
	BMessage message;
	message.AddBool("autoclose", true);
	struct Case {
		const char* label;
		std::function<status_t()> find;
		status_t expected;
	};
	bool flag = false;
	int32 number = -1;
	BRect rect;
	const Case cases[] = {
		{ "found", [&] { return message.FindBool("autoclose", &flag); }, B_OK },
		{ "missing name", [&] { return message.FindBool("stayontop", &flag); }, B_NAME_NOT_FOUND },
		{ "another type", [&] { return message.FindInt32("autoclose", &number); }, B_BAD_TYPE },
		{ "index past the end", [&] { return message.FindBool("autoclose", 1, &flag); },
			B_BAD_INDEX },
		{ "negative index", [&] { return message.FindBool("autoclose", -1, &flag); }, B_BAD_INDEX },
		{ "rect of a bool", [&] { return message.FindRect("autoclose", &rect); }, B_BAD_TYPE },
		{ "null name", [&] { return message.FindBool(nullptr, &flag); }, B_BAD_VALUE },
		{ "null output", [&] { return message.FindBool("autoclose", static_cast<bool*>(nullptr)); },
			B_BAD_VALUE },
		{ "replace missing", [&] { return message.ReplaceInt32("version", 3); }, B_NAME_NOT_FOUND },
		{ "replace another type", [&] { return message.ReplaceInt32("autoclose", 3); },
			B_BAD_TYPE },
		{ "replace past the end", [&] { return message.ReplaceBool("autoclose", 1, false); },
			B_BAD_INDEX },
		{ "add another type", [&] { return message.AddString("autoclose", "x"); }, B_BAD_TYPE },
		{ "add without a name", [&] { return message.AddInt32("", 1); }, B_BAD_VALUE },
		{ "add with null name", [&] { return message.AddInt32(nullptr, 1); }, B_BAD_VALUE },
		{ "add data of any type", [&] { return message.AddData("x", B_ANY_TYPE, "a", 1); },
			B_BAD_VALUE },
		{ "add int32 data of the wrong size",
			[&] { return message.AddData("x", B_INT32_TYPE, "ab", 2); }, B_BAD_VALUE },
		{ "add string data without terminator",
			[&] { return message.AddData("s", B_STRING_TYPE, "ab", 2, false); }, B_BAD_VALUE },
		{ "remove missing", [&] { return message.RemoveName("nothing"); }, B_NAME_NOT_FOUND },
		{ "remove bad index", [&] { return message.RemoveData("autoclose", 4); }, B_BAD_INDEX },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.find(), c.expected);
	}
	EXPECT_TRUE(flag);
	EXPECT_EQ(number, -1);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
}

TEST(MessageTest, ReplaceChangesOneItemAddAppends)
{
	BMessage message;
	message.AddRect("winsize", BRect(0, 0, 400, 70));
	message.AddRect("winsize", BRect(1, 1, 2, 2));
	EXPECT_EQ(message.ReplaceRect("winsize", 1, BRect(5, 6, 7, 8)), B_OK);
	// Without an index the first item is replaced, and the second keeps the value set just above.
	EXPECT_EQ(message.ReplaceRect("winsize", BRect(9, 9, 99, 99)), B_OK);
	BRect rect;
	EXPECT_EQ(message.FindRect("winsize", &rect), B_OK);
	EXPECT_EQ(rect, BRect(9, 9, 99, 99));
	EXPECT_EQ(message.FindRect("winsize", 1, &rect), B_OK);
	EXPECT_EQ(rect, BRect(5, 6, 7, 8));

	message.AddString("lastcommand", "short");
	const char* before = nullptr;
	message.FindString("lastcommand", &before);
	EXPECT_EQ(message.ReplaceString("lastcommand", "a much longer command than before"), B_OK);
	EXPECT_STREQ(message.GetString("lastcommand"), "a much longer command than before");
	EXPECT_EQ(message.SetString("lastcommand", BString("set")), B_OK);
	// Set adds a field that doesn't exist yet, where Replace would fail with B_NAME_NOT_FOUND.
	EXPECT_EQ(message.SetString("workdir", "/tmp"), B_OK);
	// Set doesn't change the type of an existing field: "winsize" stays a rect.
	EXPECT_EQ(message.SetInt32("winsize", 1), B_BAD_TYPE);
	EXPECT_STREQ(message.GetString("lastcommand"), "set");
	EXPECT_STREQ(message.GetString("workdir"), "/tmp");
	EXPECT_STREQ(message.GetString("missing", "fallback"), "fallback");
	// The default is returned for a field of another type too, not just for a missing one.
	EXPECT_EQ(message.GetInt32("winsize", 17), 17);
}

TEST(MessageTest, RemovingItemsAndNames)
{
	BMessage message;
	for (int32 i = 0; i < 4; i++)
		message.AddInt32("n", i * 10);
	message.AddBool("b", true);
	// Takes 10 out of 0, 10, 20, 30; the later items move down, so index 1 now gives 20.
	EXPECT_EQ(message.RemoveData("n", 1), B_OK);
	int32 value = 0;
	EXPECT_EQ(message.FindInt32("n", 1, &value), B_OK);
	EXPECT_EQ(value, 20);
	// Removing the last item removes the name as well, which is why GetInfo no longer finds it
	// below.
	for (int32 i = 0; i < 3; i++)
		EXPECT_EQ(message.RemoveData("n"), B_OK);
	EXPECT_FALSE(message.HasInt32("n"));
	// The cast selects the overload that reports a count, not the one that reports whether the
	// size is fixed.
	EXPECT_EQ(message.GetInfo("n", nullptr, static_cast<int32*>(nullptr)), B_NAME_NOT_FOUND);
	EXPECT_TRUE(message.HasBool("b"));
	EXPECT_EQ(message.RemoveName("b"), B_OK);
	EXPECT_TRUE(message.IsEmpty());
	message.AddInt32("again", 1);
	EXPECT_EQ(message.GetInt32("again", 0), 1);
	message.MakeEmpty();
	EXPECT_TRUE(message.IsEmpty());
}

// Few fields are scanned, many are hashed: the counts cross that line going down and up again.
TEST(MessageTest, LookupSurvivesRemovalsAndRenames)
{
	for (int32 count : {4, 9, 10, 30}) {
		SCOPED_TRACE(count);
		BMessage message;
		for (int32 i = 0; i < count; i++)
			message.AddInt32(("key" + std::to_string(i)).c_str(), i);
		// Removes key0, key3, key6 and so on, which is (count + 2) / 3 names: 4 of them for a
		// count of 10.
		for (int32 i = 0; i < count; i += 3)
			message.RemoveName(("key" + std::to_string(i)).c_str());
		EXPECT_EQ(message.Rename("key1", "first"), B_OK);
		// The refused rename must leave key2 in place; the loop below still expects to find 2
		// there.
		EXPECT_EQ(message.Rename("key2", "first"), B_NAME_IN_USE);
		EXPECT_EQ(message.Rename("key0", "x"), B_NAME_NOT_FOUND);
		EXPECT_EQ(message.GetInt32("first", -1), 1);
		for (int32 i = count; i < count + 10; i++)
			message.AddInt32(("key" + std::to_string(i)).c_str(), i);
		// Starts at 2, since key0 was removed and key1 is now called "first".
		for (int32 i = 2; i < count + 10; i++) {
			SCOPED_TRACE(i);
			EXPECT_EQ(message.GetInt32(("key" + std::to_string(i)).c_str(), -1),
				i % 3 == 0 && i < count ? -1 : i);
		}
		// Renaming doesn't change the total. For a count of 4 this is 4 + 10 - 2 = 12.
		EXPECT_EQ(message.CountNames(B_ANY_TYPE), count + 10 - (count + 2) / 3);
	}
}

TEST(MessageTest, StringPointersStayValidWhileTheFieldGrows)
{
	BMessage message;
	message.AddString("history", "first");
	const char* first = nullptr;
	// The pointer leads into the message's own storage. Adding 200 more items to the same field
	// and 200 new fields must neither move nor free that string, so storage that relocates items
	// as it grows would break callers.
	message.FindString("history", &first);
	for (int32 i = 0; i < 200; i++) {
		message.AddString("history", "more");
		message.AddInt32(("n" + std::to_string(i)).c_str(), i);
	}
	EXPECT_STREQ(first, "first");
}

TEST(MessageTest, CopiesAreDeepAndNestedMessagesAreCopies)
{
	BMessage inner('innr');
	inner.AddString("text", "inside");
	BMessage outer('outr');
	outer.AddMessage("child", &inner);
	// Changed after it was added, so finding "inside" later proves that AddMessage stored a copy.
	inner.ReplaceString("text", "changed");

	BMessage copy(outer);
	// Added to the source after copying; the copy must not see it.
	outer.AddInt32("more", 1);
	EXPECT_FALSE(copy.HasInt32("more"));
	BMessage found;
	ASSERT_EQ(copy.FindMessage("child", &found), B_OK);
	EXPECT_EQ(found.what, uint32('innr'));
	EXPECT_STREQ(found.GetString("text"), "inside");

	BMessage assigned;
	assigned = copy;
	EXPECT_EQ(assigned.what, uint32('outr'));
	EXPECT_TRUE(assigned.HasMessage("child"));
}

TEST(MessageTest, RefsPointersAndRawData)
{
	BMessage message;
	entry_ref ref("/home/user/./docs//file.txt");
	EXPECT_EQ(message.AddRef("refs", &ref), B_OK);
	entry_ref found;
	EXPECT_EQ(message.FindRef("refs", &found), B_OK);
	EXPECT_EQ(found, ref);
	EXPECT_STREQ(found.name, "file.txt");
	EXPECT_EQ(message.AddRef("refs", nullptr), B_BAD_VALUE);

	int target = 0;
	message.AddPointer("self", &target);
	void* pointer = nullptr;
	EXPECT_EQ(message.FindPointer("self", &pointer), B_OK);
	EXPECT_EQ(pointer, &target);

	// The zero in the middle shows that raw data goes by its size and doesn't end at a zero byte.
	const char bytes[] = { 1, 2, 3, 0, 5 };
	EXPECT_EQ(message.AddData("blob", B_RAW_TYPE, bytes, 5), B_OK);
	// Items are of fixed size unless the last argument says otherwise, so the first item's 5 bytes
	// bind the later ones. "var" is added with false and may mix sizes.
	EXPECT_EQ(message.AddData("blob", B_RAW_TYPE, bytes, 4), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("var", B_RAW_TYPE, bytes, 5, false), B_OK);
	EXPECT_EQ(message.AddData("var", B_RAW_TYPE, bytes, 2, false), B_OK);
	const void* data = nullptr;
	ssize_t size = 0;
	EXPECT_EQ(message.FindData("var", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(size, 2);
	// B_ANY_TYPE finds the field whatever its type.
	EXPECT_EQ(message.FindData("blob", B_ANY_TYPE, &data, &size), B_OK);
	EXPECT_EQ(memcmp(data, bytes, 5), 0);
	EXPECT_EQ(message.ReplaceData("var", B_RAW_TYPE, 0, "xyz", 3), B_OK);
	// The fixed size holds for replacing too: 3 bytes can't take the place of 5 here, though they
	// can in "var".
	EXPECT_EQ(message.ReplaceData("blob", B_RAW_TYPE, 0, "xyz", 3), B_BAD_VALUE);
	bool fixed = false;
	type_code type = 0;
	EXPECT_EQ(message.GetInfo("var", &type, &fixed), B_OK);
	EXPECT_FALSE(fixed);
	EXPECT_EQ(type, B_RAW_TYPE);
}

TEST(MessageTest, DropStateIsKitInternalAndCopied)
{
	BMessage message(B_SIMPLE_DATA);
	EXPECT_FALSE(message.WasDropped());
	// Starts at a value that differs from the (3, 4) set below, so the last check on it can't pass
	// by accident.
	BPoint offset(1, 1);
	EXPECT_EQ(message.DropPoint(&offset), B_ORIGIN);
	// Set on the original but read from the copy, so the copy constructor has to carry the drop
	// state over.
	message.SetDropped(BPoint(100, 50), BPoint(3, 4));
	BMessage copy(message);
	EXPECT_TRUE(copy.WasDropped());
	EXPECT_EQ(copy.DropPoint(&offset), BPoint(100, 50));
	EXPECT_EQ(offset, BPoint(3, 4));
	// Being dropped is separate from the reply state: no sender is waiting and the message is no
	// reply.
	EXPECT_FALSE(copy.IsSourceWaiting());
	EXPECT_FALSE(copy.IsReply());
}

} // namespace
