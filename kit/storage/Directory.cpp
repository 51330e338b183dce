/*
 * Opens a folder and walks its entries, joining each name to the stored path to make a reference
 * or entry. Two descriptors are kept: the node's, used for look-ups by name, and a duplicate
 * inside fDir for the walk. GetNextRef, GetNextEntry and CountEntries all move the same walk
 * position through NextName, so they affect one another.
 */
#include <Directory.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <Path.h>
#include <StorageDefs.h>

BDirectory::BDirectory()
	:
	fDir(nullptr)
{
}

BDirectory::BDirectory(const char* path)
	:
	fDir(nullptr)
{
	SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
	:
	fDir(nullptr)
{
	SetTo(ref);
}

BDirectory::~BDirectory()
{
	Unset();
}

status_t
BDirectory::SetTo(const char* path)
{
	Unset();
	BPath absolute(path);
	if (absolute.InitCheck() != B_OK) {
		SetDescriptor(-1, absolute.InitCheck());
		return InitCheck();
	}
	int fd = open(absolute.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0) {
		SetDescriptor(-1, status_from_errno(errno));
		return InitCheck();
	}
	// The walk owns a descriptor of its own, so closedir leaves the node's open.
	int walkFd = dup(fd);
	fDir = walkFd < 0 ? nullptr : fdopendir(walkFd);
	if (fDir == nullptr) {
		// Saved before the close calls, which can overwrite errno.
		status_t status = status_from_errno(errno);
		if (walkFd >= 0)
			close(walkFd);
		close(fd);
		SetDescriptor(-1, status);
		return InitCheck();
	}
	SetDescriptor(fd, B_OK);
	fPath = absolute.Path();
	return B_OK;
}

status_t
BDirectory::SetTo(const entry_ref* ref)
{
	if (ref == nullptr || !ref->IsValid()) {
		Unset();
		SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(ref->Path());
}

void
BDirectory::Unset()
{
	// This closes the walk's duplicate descriptor too; the node's is left to BNode::Unset.
	if (fDir != nullptr)
		closedir(fDir);
	fDir = nullptr;
	fPath.clear();
	BNode::Unset();
}

status_t
BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	std::string name;
	status_t status = NextName(&name);
	// The conditional yields a temporary string, so appending leaves fPath unchanged. The root
	// counts as empty, so "/" and "etc" give "/etc" rather than "//etc".
	if (status == B_OK)
		*ref = entry_ref((fPath == "/" ? std::string() : fPath).append("/").append(name).c_str());
	return status;
}

status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	entry_ref ref;
	status_t status = GetNextRef(&ref);
	if (status != B_OK)
		return status;
	return entry->SetTo(&ref, traverse);
}

status_t
BDirectory::Rewind()
{
	if (InitCheck() != B_OK)
		return InitCheck();
	rewinddir(fDir);
	return B_OK;
}

int32
BDirectory::CountEntries()
{
	if (Rewind() != B_OK)
		return 0;
	int32 count = 0;
	std::string name;
	while (NextName(&name) == B_OK)
		count++;
	Rewind();
	return count;
}

bool
BDirectory::Contains(const char* leaf) const
{
	if (InitCheck() != B_OK || leaf == nullptr)
		return false;
	struct stat st;
	// Links are not followed, so a dangling link still counts as an entry.
	return fstatat(Descriptor(), leaf, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

status_t
BDirectory::NextName(std::string* name)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	for (;;) {
		// readdir returns null both at the end and on failure, and leaves errno alone at the end,
		// so only a zeroed errno tells the two apart.
		errno = 0;
		struct dirent* entry = readdir(fDir);
		if (entry == nullptr)
			return errno == 0 ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
		if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
			*name = entry->d_name;
			return B_OK;
		}
	}
}
