// An absolute path string with its leaf. A value type; not shared across threads without a copy.
#ifndef KIT_PATH_H
#define KIT_PATH_H

#include <string>

#include <EntryRef.h>
#include <SupportDefs.h>

class BPath {
public:
	BPath();
	// A relative path is taken from the current directory; "." "..", and repeated slashes are
	// folded away. With normalize, symbolic links in the folder part are resolved as well, which
	// needs that folder to exist.
	explicit BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
	explicit BPath(const entry_ref* ref);
	BPath(const BPath& other) = default;
	BPath& operator=(const BPath& other) = default;

	status_t InitCheck() const { return fStatus; }

	status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
	status_t SetTo(const entry_ref* ref);
	void Unset();

	// Adds a relative path below this one.
	status_t Append(const char* path, bool normalize = false);

	// Null while uninitialised.
	const char* Path() const;
	const char* Leaf() const;
	status_t GetParent(BPath* parent) const;

	bool operator==(const BPath& other) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& other) const { return !(*this == other); }
	bool operator!=(const char* path) const { return !(*this == path); }

private:
	static std::string Folded(const std::string& absolute);

	std::string fPath;
	status_t fStatus;
};

#endif
