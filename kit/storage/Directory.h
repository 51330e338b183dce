// An open folder whose entries can be walked. Not shared across threads; each thread uses its
// own object.
#ifndef KIT_DIRECTORY_H
#define KIT_DIRECTORY_H

#include <dirent.h>

#include <Entry.h>
#include <Node.h>

class BDirectory : public BNode {
public:
	BDirectory();
	explicit BDirectory(const char* path);
	explicit BDirectory(const entry_ref* ref);
	~BDirectory() override;

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	void Unset();

	// The entries other than "." and "..", in the file system's order; B_ENTRY_NOT_FOUND after
	// the last one.
	status_t GetNextRef(entry_ref* ref);
	status_t GetNextEntry(BEntry* entry, bool traverse = false);
	status_t Rewind();
	// Counts from the start and leaves the walk rewound.
	int32 CountEntries();

	bool Contains(const char* leaf) const;

private:
	status_t NextName(std::string* name);

	DIR* fDir;
	std::string fPath;
};

#endif
