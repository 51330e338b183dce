#include "FileContents.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

namespace {

status_t OpenError(int error)
{
	if (error == ENOENT || error == ENOTDIR)
		return B_ENTRY_NOT_FOUND;
	if (error == EACCES || error == EPERM)
		return B_PERMISSION_DENIED;
	return B_IO_ERROR;
}

} // namespace

status_t FileContents::Read(const char* path, std::string* contents)
{
	// Emptied before the open, so path must not point into *contents.
	contents->clear();
	const int fd = open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return OpenError(errno);
	char buffer[4096];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof(buffer))) != 0) {
		// An interrupted read moved no data, so it is tried again.
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0) {
			close(fd);
			contents->clear();
			return B_IO_ERROR;
		}
		contents->append(buffer, size_t(got));
	}
	close(fd);
	return B_OK;
}

status_t FileContents::Replace(const char* path, const std::string& contents, mode_t mode)
{
	std::string temporary = std::string(path) + ".XXXXXX";
	const int fd = mkstemp(temporary.data());
	if (fd < 0)
		return B_PERMISSION_DENIED;
	fchmod(fd, mode);
	const bool written = write(fd, contents.data(), contents.size())
		== static_cast<ssize_t>(contents.size());
	const bool closed = close(fd) == 0;
	if (!written || !closed || rename(temporary.c_str(), path) != 0) {
		unlink(temporary.c_str());
		return B_IO_ERROR;
	}
	return B_OK;
}
