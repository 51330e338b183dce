/*
 * Buffers input and hands it out piece by piece. Fill() drops what was consumed and reads a block,
 * ReadyLength() measures the piece at fStart, and AppendNext() alternates the two until a piece is
 * whole or the input ends.
 */
#include "OutputChunks.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const size_t kBlockSize = 64 * 1024;

}


OutputChunks::OutputChunks(int fd)
	:
	fFD(fd),
	fStart(0),
	fEnded(false)
{
}


bool
OutputChunks::AppendNext(std::string* text)
{
	size_t length = ReadyLength();
	while (length == 0 && Fill())
		length = ReadyLength();
	// The input has ended, so the unterminated rest counts as a piece: 600 bytes without a newline
	// come out as 255, 255 and 90.
	if (length == 0)
		length = std::min<size_t>(fBuffer.size() - fStart, kMaxChunk);
	if (length == 0)
		return false;
	const char* piece = fBuffer.data() + fStart;
	text->append(piece, strnlen(piece, length));
	// Moves past the whole piece, including whatever followed a NUL.
	fStart += length;
	return true;
}


bool
OutputChunks::Ready() const
{
	return fEnded || ReadyLength() > 0;
}


size_t
OutputChunks::ReadyLength() const
{
	size_t inHand = fBuffer.size() - fStart;
	size_t look = std::min<size_t>(inHand, kMaxChunk);
	const void* lineEnd = std::memchr(fBuffer.data() + fStart, '\n', look);
	if (lineEnd != NULL)
		return static_cast<const char*>(lineEnd) - (fBuffer.data() + fStart) + 1;
	return inHand >= kMaxChunk ? kMaxChunk : 0;
}


// Keeps the unread rest and adds one block; false at the end of the input or on an error.
bool
OutputChunks::Fill()
{
	if (fEnded)
		return false;
	fBuffer.erase(0, fStart);
	fStart = 0;
	size_t kept = fBuffer.size();
	fBuffer.resize(kept + kBlockSize);
	ssize_t got;
	do
		got = read(fFD, fBuffer.data() + kept, kBlockSize);
	while (got < 0 && errno == EINTR);
	fBuffer.resize(kept + std::max<ssize_t>(got, 0));
	fEnded = got <= 0;
	return !fEnded;
}
