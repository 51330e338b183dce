/*
 * Keeps a file descriptor and a status in step, so that GetStat and Sync need to test only the
 * status. The SetTo overloads reduce their argument to a path, open it and pass the outcome to
 * SetDescriptor, which closes the previous descriptor. After that the calls work on the open node
 * itself, even if its path is renamed.
 */
#include <Node.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <Entry.h>
#include <Path.h>
#include <StorageDefs.h>

BNode::BNode()
	:
	fFd(-1),
	fStatus(B_NO_INIT)
{
}

BNode::BNode(const char* path)
	:
	BNode()
{
	SetTo(path);
}

BNode::BNode(const entry_ref* ref)
	:
	BNode()
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
	:
	BNode()
{
	SetTo(entry);
}

BNode::~BNode()
{
	Unset();
}

status_t
BNode::SetTo(const char* path)
{
	if (path == nullptr) {
		SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	int fd = open(path, O_RDONLY | O_CLOEXEC);
	// The errno value is turned into a status before SetDescriptor runs, since closing the old
	// descriptor there could change errno.
	SetDescriptor(fd, fd < 0 ? status_from_errno(errno) : B_OK);
	return InitCheck();
}

status_t
BNode::SetTo(const entry_ref* ref)
{
	if (ref == nullptr || !ref->IsValid()) {
		SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(ref->Path());
}

status_t
BNode::SetTo(const BEntry* entry)
{
	BPath path;
	status_t status = entry == nullptr ? B_BAD_VALUE : entry->GetPath(&path);
	if (status != B_OK) {
		SetDescriptor(-1, status);
		return status;
	}
	return SetTo(path.Path());
}

void
BNode::Unset()
{
	SetDescriptor(-1, B_NO_INIT);
}

status_t
BNode::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return fstat(fFd, st) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BNode::Sync()
{
	if (fStatus != B_OK)
		return fStatus;
	return fsync(fFd) == 0 ? B_OK : status_from_errno(errno);
}

void
BNode::SetDescriptor(int fd, status_t status)
{
	if (fFd >= 0)
		close(fFd);
	fFd = fd;
	fStatus = fd >= 0 ? B_OK : status;
}
