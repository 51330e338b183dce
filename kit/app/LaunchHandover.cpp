/*
 * Passes one message between processes through a temporary file. Write flattens the message into a
 * new file and returns its path; Take, in the started program, finds the path in the environment,
 * removes both traces and rebuilds the message.
 */
#include "LaunchHandover.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>

#include "RosterSocket.h"

status_t LaunchHandover::Write(const BMessage& message, std::string* path)
{
	std::string folder;
	status_t status = RosterSocket::RuntimeFolder(&folder);
	if (status != B_OK)
		return status;
	*path = folder + "/launch-XXXXXX";
	// mkstemp replaces the X's in place, so afterwards path holds the real name.
	int fd = mkstemp(path->data());
	if (fd < 0)
		return B_PERMISSION_DENIED;
	const ssize_t size = message.FlattenedSize();
	std::unique_ptr<char[]> data(new char[size]);
	status = message.Flatten(data.get(), size);
	if (status == B_OK && write(fd, data.get(), size) != size)
		status = B_IO_ERROR;
	// close can report a write error that came late; an earlier error is kept.
	if (close(fd) != 0 && status == B_OK)
		status = B_IO_ERROR;
	if (status != B_OK)
		unlink(path->c_str());
	return status;
}

std::unique_ptr<BMessage> LaunchHandover::Take()
{
	const char* variable = getenv(kVariable);
	if (variable == NULL)
		return nullptr;
	// Copied first, because unsetenv may invalidate the text getenv returned.
	const std::string path = variable;
	unsetenv(kVariable);
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
	// The open descriptor keeps the content readable after the name is gone, so no later exit path
	// has to remove the file.
	unlink(path.c_str());
	if (fd < 0)
		return nullptr;
	struct stat info;
	std::unique_ptr<BMessage> message;
	// Only a file of our own user, of a sane size, is taken for a launcher's message.
	if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
		&& info.st_size > 0 && info.st_size <= RosterSocket::kMaxFrameSize) {
		std::unique_ptr<char[]> data(new char[info.st_size]);
		message = std::make_unique<BMessage>();
		// A short read or a malformed message gives null rather than a half-filled message.
		if (read(fd, data.get(), info.st_size) != info.st_size
			|| message->Unflatten(data.get(), info.st_size) != B_OK)
			message.reset();
	}
	close(fd);
	return message;
}
