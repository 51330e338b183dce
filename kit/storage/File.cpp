/*
 * Opens files from the kit's open modes and passes reads, writes, seeks and size changes to system
 * calls on the node's descriptor. The reference and entry forms of SetTo end in the path form, and
 * a failed SetTo does not keep the file held before. The read, write and seek methods check
 * InitCheck first and give back a count, a position or an error status through the same return
 * value.
 */
#include <File.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Entry.h>
#include <Path.h>

namespace {

int
OpenFlags(uint32 openMode)
{
	int flags = O_CLOEXEC;
	switch (openMode & B_ACCESS_MODE_MASK) {
		case B_WRITE_ONLY:
			flags |= O_WRONLY;
			break;
		case B_READ_WRITE:
			flags |= O_RDWR;
			break;
		default:
			flags |= O_RDONLY;
			break;
	}
	if (openMode & B_CREATE_FILE)
		flags |= O_CREAT;
	// O_EXCL is only well defined along with O_CREAT, so this flag creates the file even without
	// B_CREATE_FILE.
	if (openMode & B_FAIL_IF_EXISTS)
		flags |= O_CREAT | O_EXCL;
	if (openMode & B_ERASE_FILE)
		flags |= O_TRUNC;
	return flags;
}

} // namespace

BFile::BFile()
	:
	fMode(0)
{
}

BFile::BFile(const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	fMode(0)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	fMode(0)
{
	SetTo(entry, openMode);
}

BFile::~BFile()
{
	Unset();
}

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	Unset();
	if (path == nullptr) {
		SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	int fd = open(path, OpenFlags(openMode), 0644);
	if (fd < 0) {
		SetDescriptor(-1, status_from_errno(errno));
		return InitCheck();
	}
	struct stat st;
	// A read-only open of a folder succeeds, so the type has to be checked on the descriptor.
	if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
		close(fd);
		SetDescriptor(-1, B_IS_A_DIRECTORY);
		return InitCheck();
	}
	// This is a single seek, not append mode: after a later Seek, writes land at the new position.
	if ((openMode & B_OPEN_AT_END) != 0 && lseek(fd, 0, SEEK_END) < 0) {
		// Taken before close, which can change errno.
		status_t status = status_from_errno(errno);
		close(fd);
		SetDescriptor(-1, status);
		return InitCheck();
	}
	SetDescriptor(fd, B_OK);
	fMode = openMode;
	return B_OK;
}

status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	if (ref == nullptr || !ref->IsValid()) {
		Unset();
		SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(ref->Path(), openMode);
}

status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	BPath path;
	status_t status = entry == nullptr ? B_BAD_VALUE : entry->GetPath(&path);
	if (status != B_OK) {
		Unset();
		SetDescriptor(-1, status);
		return status;
	}
	return SetTo(path.Path(), openMode);
}

void
BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}

bool
BFile::IsReadable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool
BFile::IsWritable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	ssize_t result;
	// A signal that arrives before any data is read makes read fail with EINTR, and the call is
	// repeated. A short count is returned as it is, so callers that need the full size must loop.
	do
		result = read(Descriptor(), buffer, size);
	while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	ssize_t result;
	do
		result = write(Descriptor(), buffer, size);
	while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}

ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	ssize_t result;
	// pread leaves the file position alone, so ReadAt can be mixed with Read.
	do
		result = pread(Descriptor(), buffer, size, position);
	while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}

ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	ssize_t result;
	do
		result = pwrite(Descriptor(), buffer, size, position);
	while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}

off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// seekMode reaches lseek unchanged, so its values have to match the SEEK_ constants.
	off_t result = lseek(Descriptor(), position, static_cast<int>(seekMode));
	return result < 0 ? status_from_errno(errno) : result;
}

off_t
BFile::Position() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	off_t result = lseek(Descriptor(), 0, SEEK_CUR);
	return result < 0 ? status_from_errno(errno) : result;
}

status_t
BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (size < 0)
		return B_BAD_VALUE;
	// ftruncate fills a grown file with zero bytes and leaves the position where it was, even past
	// a new, shorter end.
	return ftruncate(Descriptor(), size) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BFile::GetSize(off_t* size) const
{
	// The qualified name picks BNode's version; a plain GetSize here would call itself.
	return BNode::GetSize(size);
}
