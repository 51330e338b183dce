/*
 * Holds an absolute path as a place in the file system and requires only that its folder exists,
 * so an entry can name a file not yet made. SetTo stores the path last; on failure fPath stays
 * empty and fStatus keeps the reason. Methods that use the path return that status first, and
 * those that stat or remove go back to the disk on each call.
 */
#include <Entry.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

#include <Path.h>
#include <StorageDefs.h>

BEntry::BEntry()
	:
	fStatus(B_NO_INIT)
{
}

BEntry::BEntry(const char* path, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}

status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	BPath absolute(path);
	if (absolute.InitCheck() != B_OK)
		return fStatus = absolute.InitCheck();
	std::string resolved = absolute.Path();
	if (traverse) {
		status_t status = FollowLinks(&resolved);
		if (status != B_OK)
			return fStatus = status;
	}
	// The root has no parent to check. For other paths stat follows links, so a link to a folder
	// serves as the parent.
	if (resolved != "/") {
		BPath folder;
		BPath(resolved.c_str()).GetParent(&folder);
		struct stat st;
		if (stat(folder.Path(), &st) != 0)
			return fStatus = status_from_errno(errno);
		if (!S_ISDIR(st.st_mode))
			return fStatus = B_NOT_A_DIRECTORY;
	}
	fPath = resolved;
	return fStatus = B_OK;
}

status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == nullptr || !ref->IsValid()) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->Path(), traverse);
}

void
BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

bool
BEntry::Exists() const
{
	struct stat st;
	return GetStat(&st) == B_OK;
}

status_t
BEntry::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (lstat(fPath.c_str(), st) != 0)
		return status_from_errno(errno);
	return B_OK;
}

status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	*ref = entry_ref(fPath.c_str());
	return B_OK;
}

status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return path->SetTo(fPath.c_str());
}

status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// In "/home/a.txt" the last slash is at 5, so the leaf starts at 6. The root has nothing after
	// its slash and is named "/" itself.
	std::string leaf = fPath == "/" ? std::string("/") : fPath.substr(fPath.rfind('/') + 1);
	std::memcpy(buffer, leaf.c_str(), leaf.size() + 1);
	return B_OK;
}

status_t
BEntry::GetParent(BEntry* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	BPath folder;
	status_t status = BPath(fPath.c_str()).GetParent(&folder);
	if (status != B_OK) {
		parent->Unset();
		return status;
	}
	return parent->SetTo(folder.Path());
}

status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat st;
	status_t status = GetStat(&st);
	if (status != B_OK)
		return status;
	// GetStat does not follow links, so a link to a directory goes to unlink and its target stays.
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	return result == 0 ? B_OK : status_from_errno(errno);
}

bool
BEntry::operator==(const BEntry& other) const
{
	// Two entries that failed with the same status compare equal, as both paths are empty; two
	// hard links to one file do not.
	return fStatus == other.fStatus && fPath == other.fPath;
}

// The kernel resolves a link that ends at an existing node; a dangling one is resolved link by
// link, each relative to the folder of the link that named it, since it still names a place.
status_t
BEntry::FollowLinks(std::string* path)
{
	struct stat st;
	if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
		return B_OK;
	char resolved[PATH_MAX];
	if (realpath(path->c_str(), resolved) != nullptr) {
		*path = resolved;
		return B_OK;
	}
	// A loop has no final place to name, so it is refused; other realpath failures go on to the
	// walk below.
	if (errno == ELOOP)
		return B_LINK_LIMIT;
	// One pass more than the links allowed: after B_MAX_SYMLINKS links, the last pass finds a path
	// that is no link and returns B_OK.
	for (int hops = 0; hops <= B_MAX_SYMLINKS; hops++) {
		if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			return B_OK;
		char target[PATH_MAX];
		ssize_t length = readlink(path->c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return status_from_errno(errno);
		// readlink writes no terminator; the size passed to it kept a byte free for this one.
		target[length] = '\0';
		BPath next;
		if (target[0] == '/') {
			next.SetTo(target);
		} else {
			// A link /a/b/link that holds "new.txt" leads to /a/b/new.txt.
			BPath folder;
			BPath(path->c_str()).GetParent(&folder);
			next.SetTo(folder.Path(), target);
		}
		if (next.InitCheck() != B_OK)
			return next.InitCheck();
		*path = next.Path();
	}
	return B_LINK_LIMIT;
}
