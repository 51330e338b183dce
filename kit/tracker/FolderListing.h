// A value type; read it on any thread, one thread at a time.
#ifndef KIT_FOLDER_LISTING_H
#define KIT_FOLDER_LISTING_H

#include <ctime>
#include <string>
#include <vector>

#include <SupportDefs.h>

// One entry of a folder as the file panel shows it. Size and date are read only for entries
// that are shown (detailed false until then), so a long folder lists fast.
struct FolderEntry {
	std::string name;
	bool isFolder;
	bool detailed;
	off_t size;
	time_t modified;
};

// The entries of one folder, folders first, each group in the order of names a person expects:
// case does not count and runs of digits compare as numbers ("file2" before "file10").
class FolderListing {
public:
	// Reads the folder; hidden entries (names starting with ".") only when asked. On failure
	// the listing is empty and Error() says why.
	status_t Read(const char* folder, bool showHidden);

	const std::vector<FolderEntry>& Entries() const { return fEntries; }
	const std::string& Error() const { return fError; }

	// Reads the entry's size and date; for an entry gone meanwhile the size is -1.
	static void ReadDetails(const std::string& folder, FolderEntry* entry);

	// Whether a sorts before b.
	static bool Before(const FolderEntry& a, const FolderEntry& b);
	// Compares names as Before does: negative, zero or positive.
	static int CompareNames(const std::string& a, const std::string& b);

private:
	std::vector<FolderEntry> fEntries;
	std::string fError;
};

#endif
