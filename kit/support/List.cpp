/*
 * Keeps an ordered run of raw pointers in one vector, with list indexes used directly as vector
 * positions. Index arguments are checked before anything changes, so a bad one leaves the list as
 * it was and is reported by false or null. Lookups by pointer share one linear search that
 * compares addresses and reads nothing behind them. Removing or clearing drops pointers without
 * freeing their targets.
 */
#include <List.h>

#include <algorithm>

BList::BList(int32)
{
}

BList::BList(const BList& other) = default;

BList::~BList() = default;

BList&
BList::operator=(const BList& other) = default;

bool
BList::AddItem(void* item)
{
	fItems.push_back(item);
	return true;
}

bool
BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}

bool
BList::AddList(const BList* list)
{
	return AddList(list, CountItems());
}

bool
BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > CountItems())
		return false;
	// Copied first because the list may be added to itself, and a vector cannot insert a range of
	// its own elements. With [a, b], adding itself at 1 gives [a, a, b, b].
	std::vector<void*> items(list->fItems);
	fItems.insert(fItems.begin() + index, items.begin(), items.end());
	return true;
}

void*
BList::RemoveItem(int32 index)
{
	if (!ValidIndex(index))
		return nullptr;
	void* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	return item;
}

bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	fItems.erase(fItems.begin() + index);
	return true;
}

bool
BList::RemoveItems(int32 index, int32 count)
{
	if (!ValidIndex(index) || count < 0)
		return false;
	// Capping count first keeps the sum from overflowing on a huge count. With 5 items, index 3
	// and count INT32_MAX, the sum is 3 + 5 = 8, cut to 5, so items 3 and 4 go.
	int32 end = std::min(CountItems(), index + std::min(count, CountItems()));
	fItems.erase(fItems.begin() + index, fItems.begin() + end);
	return true;
}

bool
BList::ReplaceItem(int32 index, void* item)
{
	if (!ValidIndex(index))
		return false;
	fItems[index] = item;
	return true;
}

bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	if (!ValidIndex(indexA) || !ValidIndex(indexB))
		return false;
	std::swap(fItems[indexA], fItems[indexB]);
	return true;
}

bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (!ValidIndex(fromIndex) || !ValidIndex(toIndex))
		return false;
	void* item = fItems[fromIndex];
	fItems.erase(fItems.begin() + fromIndex);
	// The target index counts positions after the removal: moving 0 to 2 in [a, b, c, d] gives [b,
	// c, a, d].
	fItems.insert(fItems.begin() + toIndex, item);
	return true;
}

void
BList::MakeEmpty()
{
	fItems.clear();
}

// The comparison gets pointers to the slots, as qsort would hand them, not the items.
void
BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	if (compareFunc == nullptr)
		return;
	std::stable_sort(fItems.begin(), fItems.end(), [compareFunc](void* const& a, void* const& b) {
		return compareFunc(&a, &b) < 0;
	});
}

void*
BList::ItemAt(int32 index) const
{
	return ValidIndex(index) ? fItems[index] : nullptr;
}

void*
BList::FirstItem() const
{
	return fItems.empty() ? nullptr : fItems.front();
}

void*
BList::LastItem() const
{
	return fItems.empty() ? nullptr : fItems.back();
}

// Exposes the vector's own storage, so adding items can leave the pointer dangling.
void*
BList::Items() const
{
	return const_cast<void**>(fItems.data());
}

bool
BList::HasItem(const void* item) const
{
	return IndexOf(item) >= 0;
}

int32
BList::IndexOf(const void* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

void
BList::DoForEach(bool (*func)(void* item))
{
	if (func == nullptr)
		return;
	// The count is read again on each pass, so items the function appends are visited too.
	for (int32 i = 0; i < CountItems(); i++) {
		if (func(fItems[i]))
			break;
	}
}

void
BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == nullptr)
		return;
	for (int32 i = 0; i < CountItems(); i++) {
		if (func(fItems[i], arg))
			break;
	}
}

bool
BList::ValidIndex(int32 index) const
{
	return index >= 0 && index < CountItems();
}
