// A named place in the file system, which may or may not hold a node. Not shared across threads;
// each thread uses its own object.
#ifndef KIT_ENTRY_H
#define KIT_ENTRY_H

#include <string>

#include <EntryRef.h>
#include <Statable.h>

class BPath;

class BEntry : public BStatable {
public:
	BEntry();
	// With traverse, a symbolic link is followed to the entry it finally names (which need not
	// exist). The folder holding the entry must exist.
	explicit BEntry(const char* path, bool traverse = false);
	explicit BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const BEntry& other) = default;
	BEntry& operator=(const BEntry& other) = default;

	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();

	bool Exists() const;
	// Stats the entry itself, not what a link names.
	status_t GetStat(struct stat* st) const override;

	status_t GetRef(entry_ref* ref) const;
	status_t GetPath(BPath* path) const;
	// Copies the leaf name; the buffer must hold B_FILE_NAME_LENGTH bytes.
	status_t GetName(char* buffer) const;
	status_t GetParent(BEntry* parent) const;

	// Removes the node: a file or link by unlink, a directory only when it is empty.
	status_t Remove();

	bool operator==(const BEntry& other) const;
	bool operator!=(const BEntry& other) const { return !(*this == other); }

private:
	static status_t FollowLinks(std::string* path);

	std::string fPath;
	status_t fStatus;
};

#endif
