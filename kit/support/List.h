// An ordered list of untyped pointers it does not own. Not thread-safe: its owner guards it.
#ifndef KIT_LIST_H
#define KIT_LIST_H

#include <vector>

#include <SupportDefs.h>

class BList {
public:
	// The block size is the platform's growth hint; kept for its callers' sake.
	BList(int32 blockSize = 20);
	BList(const BList& other);
	virtual ~BList();

	BList& operator=(const BList& other);
	bool operator==(const BList& other) const { return fItems == other.fItems; }
	bool operator!=(const BList& other) const { return fItems != other.fItems; }

	// Adding at an index past the end (or negative) fails and returns false.
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);

	// Removing by index gives the removed item, or null for a bad index. By pointer, the first
	// occurrence goes.
	void* RemoveItem(int32 index);
	bool RemoveItem(void* item);
	bool RemoveItems(int32 index, int32 count);
	bool ReplaceItem(int32 index, void* item);
	bool SwapItems(int32 indexA, int32 indexB);
	bool MoveItem(int32 fromIndex, int32 toIndex);
	void MakeEmpty();

	// As qsort: the function gets pointers to two slots (void* const*) and returns <0, 0 or >0.
	// Equal items keep their order.
	void SortItems(int (*compareFunc)(const void*, const void*));

	void* ItemAt(int32 index) const;
	void* FirstItem() const;
	void* LastItem() const;
	void* Items() const;

	bool HasItem(const void* item) const;
	int32 IndexOf(const void* item) const;
	int32 CountItems() const { return static_cast<int32>(fItems.size()); }
	bool IsEmpty() const { return fItems.empty(); }

	// Calls the function for each item until it returns true.
	void DoForEach(bool (*func)(void* item));
	void DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
	bool ValidIndex(int32 index) const;

	std::vector<void*> fItems;
};

#endif
