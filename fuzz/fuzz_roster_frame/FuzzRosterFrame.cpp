// Feeds arbitrary bytes to the roster's frame readers, as a stream (ReadFrame, frame after frame)
// and as collected bytes (FrameSize and TakeFrame), and to LaunchHandover::Take as the launcher's
// file. The two frame readers must agree. Single-threaded.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <LaunchHandover.h>
#include <Message.h>
#include <RosterSocket.h>

namespace {

int
MemoryFile(const uint8_t* data, size_t size)
{
	int fd = memfd_create("frames", MFD_CLOEXEC);
	if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
		abort();
	// The write left the offset at the end; without this rewind the first ReadFrame would find
	// nothing to read.
	lseek(fd, 0, SEEK_SET);
	return fd;
}


void
ReadFrames(const uint8_t* data, size_t size)
{
	const char* bytes = reinterpret_cast<const char*>(data);
	int fd = MemoryFile(data, size);
	size_t offset = 0;
	for (;;) {
		BMessage streamed;
		const status_t read = RosterSocket::ReadFrame(fd, &streamed);
		size_t frameSize = 0;
		const status_t sized = RosterSocket::FrameSize(bytes + offset, size - offset, &frameSize);
		if (read != B_OK) {
			// A frame cut short by the end of the input is a fair reason for the stream to fail;
			// TakeFrame is asked only when all its bytes are there, since frameSize would
			// otherwise reach past the input.
			if (sized == B_OK && frameSize <= size - offset) {
				BMessage collected;
				if (RosterSocket::TakeFrame(bytes + offset, frameSize, &collected) == B_OK)
					abort();
			}
			break;
		}
		BMessage collected;
		if (sized != B_OK || RosterSocket::TakeFrame(bytes + offset, frameSize, &collected) != B_OK
			|| collected.FlattenedSize() != streamed.FlattenedSize())
			abort();
		// ReadFrame has already moved the descriptor on by one frame; the offset follows so that
		// both readers start at the same byte next round.
		offset += frameSize;
	}
	close(fd);
}


void
TakeHandover(const uint8_t* data, size_t size)
{
	char path[] = "/tmp/fuzz-handover-XXXXXX";
	int fd = mkstemp(path);
	if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
		abort();
	close(fd);
	setenv(LaunchHandover::kVariable, path, 1);
	std::unique_ptr<BMessage> message = LaunchHandover::Take();
	// Whatever the bytes were, Take must have removed the file and cleared the variable, so a
	// later input starts afresh.
	if (access(path, F_OK) == 0 || getenv(LaunchHandover::kVariable) != NULL)
		abort();
}

}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	ReadFrames(data, size);
	TakeHandover(data, size);
	return 0;
}
