/*
 * Checks BList, a list of untyped pointers, through a fixture that fills it with the addresses of
 * five ints before each test. Expectations either compare addresses or go through Value to read
 * the int behind an item.
 */
#include <List.h>

#include <gtest/gtest.h>

namespace {

class ListTest : public testing::Test {
protected:
	void SetUp() override
	{
		for (int& value : fValues)
			fList.AddItem(&value);
	}

	int Value(int32 index) const { return *static_cast<int*>(fList.ItemAt(index)); }

	int fValues[5] = { 30, 10, 50, 20, 40 };
	BList fList;
};

TEST_F(ListTest, AddsAtEndAndAtIndex)
{
	int extra = 99;
	EXPECT_TRUE(fList.AddItem(&extra, 0));
	EXPECT_EQ(fList.FirstItem(), &extra);
	EXPECT_TRUE(fList.AddItem(&extra, fList.CountItems()));
	EXPECT_EQ(fList.LastItem(), &extra);
	// The list has seven items by now, so both indexes are out of range, and a refused add must
	// leave the count alone.
	EXPECT_FALSE(fList.AddItem(&extra, 100));
	EXPECT_FALSE(fList.AddItem(&extra, -1));
	EXPECT_EQ(fList.CountItems(), 7);
}

TEST_F(ListTest, RemovesByIndexPointerAndRange)
{
	// The int32 overload removes by index and returns the pointer; the void* overload looks for
	// the item and returns whether it was there.
	EXPECT_EQ(fList.RemoveItem(int32(1)), &fValues[1]);
	EXPECT_EQ(fList.RemoveItem(int32(10)), nullptr);
	EXPECT_TRUE(fList.RemoveItem(static_cast<void*>(&fValues[4])));
	EXPECT_FALSE(fList.RemoveItem(static_cast<void*>(&fValues[4])));
	EXPECT_EQ(fList.CountItems(), 3);
	// The items left are 30, 50 and 20, so the count of 100 is cut to the two from index 1 on.
	EXPECT_TRUE(fList.RemoveItems(1, 100));
	EXPECT_EQ(fList.CountItems(), 1);
	EXPECT_EQ(Value(0), 30);
	fList.MakeEmpty();
	EXPECT_TRUE(fList.IsEmpty());
	EXPECT_EQ(fList.FirstItem(), nullptr);
	EXPECT_EQ(fList.ItemAt(0), nullptr);
}

TEST_F(ListTest, FindsReplacesAndSorts)
{
	EXPECT_EQ(fList.IndexOf(&fValues[2]), 2);
	EXPECT_TRUE(fList.HasItem(&fValues[3]));
	int outside = 0;
	EXPECT_EQ(fList.IndexOf(&outside), -1);
	EXPECT_TRUE(fList.ReplaceItem(0, &outside));
	EXPECT_FALSE(fList.ReplaceItem(5, &outside));
	EXPECT_EQ(fList.ItemAt(0), &outside);
	// The comparator gets pointers to the list's slots, not the items themselves, hence the double
	// dereference.
	fList.SortItems([](const void* a, const void* b) {
		int left = **static_cast<int* const*>(a);
		int right = **static_cast<int* const*>(b);
		return left - right;
	});
	int expected[] = { 0, 10, 20, 40, 50 };
	for (int32 i = 0; i < 5; i++)
		EXPECT_EQ(Value(i), expected[i]);
}

TEST_F(ListTest, AddListAndDoForEachStopEarly)
{
	BList other;
	other.AddList(&fList);
	other.AddList(&fList, 0);
	EXPECT_EQ(other.CountItems(), 10);
	int sum = 0;
	// Returning true ends the walk. 30 + 10 + 50 + 20 + 40 gives 150 at the fifth item, so the
	// second half is not added.
	other.DoForEach([](void* item, void* arg) {
		*static_cast<int*>(arg) += *static_cast<int*>(item);
		return *static_cast<int*>(item) == 40;
	}, &sum);
	EXPECT_EQ(sum, 150);
}

} // namespace
