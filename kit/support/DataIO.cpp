/*
 * Supplies the shared behaviour of byte streams and two streams held in memory. The sequential
 * Read and Write of BPositionIO are built from ReadAt, WriteAt and Seek, while ReadExactly and
 * WriteExactly repeat them until the full size is moved. BMemoryIO works within a caller's fixed
 * buffer; BMallocIO owns its bytes and grows as needed. Both accept a position past the end, where
 * reading gives 0 bytes.
 */
#include <DataIO.h>

#include <algorithm>
#include <cstring>

BDataIO::BDataIO() = default;

BDataIO::~BDataIO() = default;

ssize_t
BDataIO::Read(void*, size_t)
{
	// A stream that does not override this cannot be read; Write refuses in the same way.
	return B_NOT_ALLOWED;
}

ssize_t
BDataIO::Write(const void*, size_t)
{
	return B_NOT_ALLOWED;
}

status_t
BDataIO::Flush()
{
	return B_OK;
}

status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	char* out = static_cast<char*>(buffer);
	size_t done = 0;
	status_t result = B_OK;
	// A short read is no failure, so the loop asks for the rest. A size of 0 succeeds without
	// calling Read.
	while (done < size) {
		ssize_t got = Read(out + done, size - done);
		if (got < 0) {
			result = static_cast<status_t>(got);
			break;
		}
		if (got == 0) {
			// Zero means the stream has ended. The bytes already read stay in the buffer and are
			// counted in bytesRead, as they are after an error.
			result = B_PARTIAL_READ;
			break;
		}
		done += static_cast<size_t>(got);
	}
	if (bytesRead != nullptr)
		*bytesRead = done;
	return result;
}

status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	const char* in = static_cast<const char*>(buffer);
	size_t done = 0;
	status_t result = B_OK;
	while (done < size) {
		ssize_t put = Write(in + done, size - done);
		if (put < 0) {
			result = static_cast<status_t>(put);
			break;
		}
		if (put == 0) {
			// A stream that accepts nothing would keep this loop running forever, so zero ends it.
			result = B_PARTIAL_WRITE;
			break;
		}
		done += static_cast<size_t>(put);
	}
	if (bytesWritten != nullptr)
		*bytesWritten = done;
	return result;
}

BPositionIO::BPositionIO() = default;

BPositionIO::~BPositionIO() = default;

ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t got = ReadAt(position, buffer, size);
	// The position moves by what was really read, and stays put at the end or on an error.
	if (got > 0)
		Seek(position + got, SEEK_SET);
	return got;
}

ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	ssize_t put = WriteAt(position, buffer, size);
	if (put > 0)
		Seek(position + put, SEEK_SET);
	return put;
}

status_t
BPositionIO::SetSize(off_t)
{
	return B_ERROR;
}

// Seeking is not const in the interface, but going to the end and back leaves the stream as it
// was.
status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	off_t end = self->Seek(0, SEEK_END);
	// The old position is restored before the result is tested, so a failed seek to the end is
	// also followed by a return to it.
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return static_cast<status_t>(end);
	*size = end;
	return B_OK;
}

namespace {

// The new position for a seek, or -1 when it would be negative or the mode is unknown.
off_t
SeekTarget(off_t position, uint32 seekMode, off_t current, off_t end)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:
			base = 0;
			break;
		case SEEK_CUR:
			base = current;
			break;
		case SEEK_END:
			base = end;
			break;
		default:
			return -1;
	}
	// From position 10, a SEEK_CUR of -3 gives 7 and one of -12 gives -1. No upper limit is
	// applied.
	off_t target = base + position;
	return target < 0 ? -1 : target;
}

} // namespace

BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer(static_cast<char*>(data)),
	fLength(data != nullptr ? length : 0),
	fBufferSize(fLength),
	fPosition(0)
{
}

BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	BMemoryIO(const_cast<void*>(data), length)
{
	// The const was cast away only to share the other constructor. This flag makes WriteAt and
	// SetSize refuse, which keeps the caller's data unmodified.
	fReadOnly = true;
}

BMemoryIO::~BMemoryIO() = default;

ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (static_cast<size_t>(position) >= fLength)
		return 0;
	size_t count = std::min(size, fLength - static_cast<size_t>(position));
	memcpy(buffer, fBuffer + position, count);
	return static_cast<ssize_t>(count);
}

ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// Writing is limited by the size of the buffer, not by the current length, so the content can
	// grow up to fBufferSize.
	if (static_cast<size_t>(position) >= fBufferSize)
		return 0;
	// In a buffer of 8, writing 5 bytes at position 6 stores 2, and a further write at 8 returns
	// 0.
	size_t count = std::min(size, fBufferSize - static_cast<size_t>(position));
	memcpy(fBuffer + position, buffer, count);
	// Overwriting earlier bytes must not shorten the content, hence the larger of the two lengths.
	fLength = std::max(fLength, static_cast<size_t>(position) + count);
	return static_cast<ssize_t>(count);
}

off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = SeekTarget(position, seekMode, fPosition, static_cast<off_t>(fLength));
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}

status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0 || static_cast<size_t>(size) > fBufferSize)
		return B_BAD_VALUE;
	// Only the length changes: growing exposes whatever the buffer already holds there, and the
	// position stays where it was.
	fLength = static_cast<size_t>(size);
	return B_OK;
}

status_t
BMemoryIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = static_cast<off_t>(fLength);
	return B_OK;
}

BMallocIO::BMallocIO()
	:
	fPosition(0)
{
}

BMallocIO::~BMallocIO() = default;

ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (static_cast<size_t>(position) >= fData.size())
		return 0;
	size_t count = std::min(size, fData.size() - static_cast<size_t>(position));
	memcpy(buffer, fData.data() + position, count);
	return static_cast<ssize_t>(count);
}

// Writing past the end fills the gap with zero bytes, as a file would read back.
ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	size_t end = static_cast<size_t>(position) + size;
	// With 4 bytes held, writing 2 at position 6 resizes to 8 and leaves bytes 4 and 5 zero.
	if (end > fData.size())
		fData.resize(end);
	memcpy(fData.data() + position, buffer, size);
	return static_cast<ssize_t>(size);
}

off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = SeekTarget(position, seekMode, fPosition, static_cast<off_t>(fData.size()));
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}

status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	// Growing adds zero bytes and shrinking drops the tail; fPosition is kept even if it now lies
	// past the end.
	fData.resize(static_cast<size_t>(size));
	return B_OK;
}

status_t
BMallocIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = static_cast<off_t>(fData.size());
	return B_OK;
}

void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// This only reserves memory in advance; the content and its size stay the same, and a smaller
	// value than the present capacity has no effect.
	fData.reserve(std::max(fData.capacity(), blockSize));
}
