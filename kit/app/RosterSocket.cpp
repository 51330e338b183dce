#include "RosterSocket.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <Message.h>
#include <OS.h>

namespace {

status_t FillAddress(const std::string& path, sockaddr_un* address)
{
	memset(address, 0, sizeof(*address));
	address->sun_family = AF_UNIX;
	// The terminating zero must fit as well, so the longest accepted path is one byte shorter than
	// sun_path.
	if (path.size() >= sizeof(address->sun_path))
		return B_NAME_TOO_LONG;
	memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return B_OK;
}

int ConnectTo(const std::string& path)
{
	sockaddr_un address;
	if (FillAddress(path, &address) != B_OK)
		return B_NAME_TOO_LONG;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return status_from_errno(errno);
	if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
		close(fd);
		return B_NAME_NOT_FOUND;
	}
	return fd;
}

// Waits until fd is ready for the given events; false when the deadline passed.
bool WaitReady(int fd, short events, bigtime_t deadline)
{
	for (;;) {
		int wait = -1;
		if (deadline != B_INFINITE_TIMEOUT) {
			// Worked out anew on each pass, so that signals interrupting poll do not stretch the
			// deadline.
			bigtime_t left = deadline - system_time();
			if (left <= 0)
				return false;
			// Rounded up to whole milliseconds: 1500 microseconds left gives 2. Rounding down
			// would turn the last 500 into 0 and make the loop spin until the deadline.
			wait = static_cast<int>((left + 999) / 1000);
		}
		pollfd entry = {fd, events, 0};
		int ready = poll(&entry, 1, wait);
		// poll also counts an error or hang-up as ready; the send that follows then reports it.
		if (ready > 0)
			return true;
		if (ready < 0 && errno != EINTR)
			return false;
	}
}

status_t WriteAll(int fd, const char* data, size_t size, bigtime_t deadline)
{
	while (size > 0) {
		if (!WaitReady(fd, POLLOUT, deadline))
			return B_TIMED_OUT;
		// MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
		// process. MSG_DONTWAIT keeps a send larger than the free buffer space from blocking past
		// the deadline; the part that fitted is counted and the rest waits in poll.
		ssize_t written = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
		if (written < 0) {
			if (errno == EINTR || errno == EAGAIN)
				continue;
			return B_IO_ERROR;
		}
		data += written;
		size -= written;
	}
	return B_OK;
}

// Reads exactly size bytes; B_ENTRY_NOT_FOUND when the stream ends before the first one.
status_t ReadAll(int fd, char* data, size_t size)
{
	size_t done = 0;
	while (done < size) {
		ssize_t got = read(fd, data + done, size - done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return B_IO_ERROR;
		// When 4 bytes are wanted, an end after 0 is a clean end of the stream, but an end after 2
		// is a truncated frame.
		if (got == 0)
			return done == 0 ? B_ENTRY_NOT_FOUND : B_BAD_DATA;
		done += got;
	}
	return B_OK;
}

} // namespace

status_t RosterSocket::CheckPrivateFolder(const std::string& path, bool create)
{
	struct stat info;
	if (lstat(path.c_str(), &info) != 0) {
		if (errno != ENOENT || !create)
			return status_from_errno(errno);
		if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (lstat(path.c_str(), &info) != 0)
			return status_from_errno(errno);
	}
	// Anyone who could write here could pose as any application.
	if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 0777) != 0700)
		return B_PERMISSION_DENIED;
	return B_OK;
}

status_t RosterSocket::RuntimeFolder(std::string* path)
{
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	// A relative path would depend on the working directory, and two programs could miss each
	// other, so only an absolute one is used.
	if (runtime != NULL && runtime[0] == '/') {
		*path = std::string(runtime) + "/kit";
	} else {
		const char* temp = getenv("TMPDIR");
		std::string base = temp != NULL && temp[0] == '/' ? temp : "/tmp";
		*path = base + "/kit-" + std::to_string(geteuid());
	}
	return CheckPrivateFolder(*path, true);
}

std::string RosterSocket::FileName(const char* signature)
{
	std::string name;
	for (const char* c = signature; *c != '\0'; c++) {
		const unsigned char byte = static_cast<unsigned char>(*c);
		// The cast to unsigned char matters because isalnum is undefined for negative values. A
		// slash becomes "_", which keeps the signature a single path component:
		// "application/x-Foo" gives "application_x-foo".
		if (isalnum(byte) || byte == '.' || byte == '-' || byte == '+')
			name += static_cast<char>(tolower(byte));
		else
			name += '_';
	}
	return name;
}

std::string RosterSocket::DisplayTag()
{
	const char* backend = getenv("KIT_BACKEND");
	const char* display = getenv("DISPLAY");
	if ((backend != NULL && backend[0] != '\0' && strcmp(backend, "x11") != 0)
		|| display == NULL || display[0] == '\0')
		return std::string();
	std::string name = display;
	// ":0", ":0.0" and "unix:0" are one server; a screen of it is not another display.
	const size_t colon = name.rfind(':');
	if (colon != std::string::npos) {
		// The search starts at the colon, so dots in a host name stay: "host.example:1.0" becomes
		// "host.example:1". "unix:0.1" loses its screen and then its host, and ends as the tag
		// "@:0".
		const size_t dot = name.find('.', colon);
		if (dot != std::string::npos)
			name.erase(dot);
		if (name.compare(0, colon, "unix") == 0)
			name.erase(0, colon);
	}
	std::string tag = "@";
	for (const char c : name) {
		const unsigned char byte = static_cast<unsigned char>(c);
		tag += isalnum(byte) || c == '.' || c == '-' || c == '+' || c == ':' ? c : '_';
	}
	return tag;
}

status_t RosterSocket::SocketPath(const char* signature, std::string* path)
{
	if (signature == NULL || signature[0] == '\0')
		return B_BAD_VALUE;
	std::string folder;
	status_t status = RuntimeFolder(&folder);
	if (status != B_OK)
		return status;
	*path = folder + "/" + FileName(signature) + DisplayTag();
	// The address is thrown away; filling it shows whether the path fits, which is why
	// ListenLocked need not check again.
	sockaddr_un address;
	return FillAddress(*path, &address);
}

int RosterSocket::Connect(const char* signature, team_id* peer)
{
	std::string path;
	status_t status = SocketPath(signature, &path);
	if (status != B_OK)
		return status;
	int fd = ConnectTo(path);
	if (fd < 0)
		return fd;
	ucred credentials;
	socklen_t length = sizeof(credentials);
	// The kernel supplies these credentials, so the user and process id do not rest on anything
	// the peer says.
	if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
		|| credentials.uid != geteuid()) {
		close(fd);
		return B_PERMISSION_DENIED;
	}
	if (peer != NULL)
		*peer = credentials.pid;
	return fd;
}

status_t RosterSocket::Send(const char* signature, const BMessage& message, bigtime_t timeout)
{
	int fd = Connect(signature, NULL);
	// With no listener the target is gone, which a sender sees as a bad port.
	if (fd < 0)
		return fd == B_NAME_NOT_FOUND ? B_BAD_PORT_ID : fd;
	status_t status = WriteFrame(fd, message, timeout);
	close(fd);
	return status;
}

int RosterSocket::Listen(const char* signature, std::string* path)
{
	status_t status = SocketPath(signature, path);
	if (status != B_OK)
		return status;
	// Two programs starting at once must not both find the old socket stale and replace it.
	const std::string lockPath = *path + ".lock";
	int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (lockFd < 0)
		return status_from_errno(errno);
	flock(lockFd, LOCK_EX);
	int fd = ListenLocked(*path);
	close(lockFd);
	return fd;
}

int RosterSocket::ListenLocked(const std::string& path)
{
	sockaddr_un address;
	FillAddress(path, &address);
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return status_from_errno(errno);
	for (int attempt = 0; attempt < 2; attempt++) {
		if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
			if (listen(fd, 16) != 0)
				break;
			return fd;
		}
		if (errno != EADDRINUSE)
			break;
		int live = ConnectTo(path);
		if (live >= 0) {
			close(live);
			close(fd);
			return B_NAME_IN_USE;
		}
		// Left by a program that died without cleaning up.
		unlink(path.c_str());
	}
	const status_t status = status_from_errno(errno);
	close(fd);
	return status;
}

status_t RosterSocket::WriteFrame(int fd, const BMessage& message, bigtime_t timeout)
{
	const ssize_t size = message.FlattenedSize();
	// The limit covers the flattened message without its 4-byte header, as it does in FrameSize.
	if (size < 0 || static_cast<uint64>(size) > kMaxFrameSize)
		return B_BAD_VALUE;
	std::unique_ptr<char[]> frame(new char[size + 4]);
	const uint32 length = static_cast<uint32>(size);
	// Lowest byte first: a size of 300 is sent as 44, 1, 0, 0.
	for (int i = 0; i < 4; i++)
		frame[i] = static_cast<char>((length >> (8 * i)) & 0xff);
	status_t status = message.Flatten(frame.get() + 4, size);
	if (status != B_OK)
		return status;
	// Huge timeouts count as infinite, which keeps the sum from overflowing. The deadline covers
	// the whole frame, not each partial write.
	const bigtime_t deadline = timeout == B_INFINITE_TIMEOUT || timeout > INT64_MAX / 2
		? B_INFINITE_TIMEOUT : system_time() + timeout;
	return WriteAll(fd, frame.get(), size + 4, deadline);
}

status_t RosterSocket::ReadFrame(int fd, BMessage* message)
{
	char header[kFrameHeaderSize];
	status_t status = ReadAll(fd, header, sizeof(header));
	if (status != B_OK)
		return status;
	size_t frameSize = 0;
	// The length is checked before the allocation, so a bad header cannot ask for more than the
	// largest frame.
	if (FrameSize(header, sizeof(header), &frameSize) != B_OK)
		return B_BAD_DATA;
	std::unique_ptr<char[]> frame(new char[frameSize]);
	memcpy(frame.get(), header, sizeof(header));
	status = ReadAll(fd, frame.get() + sizeof(header), frameSize - sizeof(header));
	// After a header even an immediate end of the stream is a cut-off frame, so ReadAll's
	// B_ENTRY_NOT_FOUND must not pass through as a clean end.
	if (status != B_OK)
		return B_BAD_DATA;
	return TakeFrame(frame.get(), frameSize, message);
}

status_t RosterSocket::FrameSize(const char* data, size_t size, size_t* frameSize)
{
	if (size < kFrameHeaderSize)
		return B_WOULD_BLOCK;
	// Read as unsigned, or bytes from 128 up would be sign-extended and spoil the sum. 44, 1, 0, 0
	// gives 300 and a frame size of 304.
	const unsigned char* header = reinterpret_cast<const unsigned char*>(data);
	const uint32 length = header[0] | header[1] << 8 | header[2] << 16
		| static_cast<uint32>(header[3]) << 24;
	if (length == 0 || length > kMaxFrameSize)
		return B_BAD_DATA;
	*frameSize = kFrameHeaderSize + length;
	return B_OK;
}

status_t RosterSocket::TakeFrame(const char* frame, size_t size, BMessage* message)
{
	size_t frameSize = 0;
	// The size must match exactly: missing bytes and bytes beyond the frame are both refused.
	if (FrameSize(frame, size, &frameSize) != B_OK || frameSize != size)
		return B_BAD_DATA;
	const ssize_t bodySize = static_cast<ssize_t>(size - kFrameHeaderSize);
	return message->Unflatten(frame + kFrameHeaderSize, bodySize) == B_OK ? B_OK : B_BAD_DATA;
}

bool RosterSocket::PeerIsSameUser(int fd)
{
	ucred credentials;
	socklen_t length = sizeof(credentials);
	// A failed query counts as a different user.
	return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
		&& credentials.uid == geteuid();
}
