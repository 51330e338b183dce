// Byte streams: the abstract reader and writer, the positioned one, and the memory streams. A
// stream is used by one thread at a time.
#ifndef KIT_DATA_IO_H
#define KIT_DATA_IO_H

#include <cstdio>
#include <vector>

#include <SupportDefs.h>

class BDataIO {
public:
	BDataIO();
	virtual ~BDataIO();

	// The number of bytes moved, or a negative status. The defaults report B_NOT_ALLOWED.
	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
	virtual status_t Flush();

	// Loops over Read or Write until all the bytes moved. A stream that ends early gives
	// B_PARTIAL_READ or B_PARTIAL_WRITE (and the count moved, when asked for).
	status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
	status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = nullptr);

private:
	BDataIO(const BDataIO&) = delete;
	BDataIO& operator=(const BDataIO&) = delete;
};

class BPositionIO : public BDataIO {
public:
	BPositionIO();
	~BPositionIO() override;

	// Read and Write work at Position() and move it.
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; the new position, or a negative status.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;

	virtual status_t SetSize(off_t size);
	// The default seeks to the end and back.
	virtual status_t GetSize(off_t* size) const;
};

// A stream over a fixed buffer it does not own; writes never grow it. A const buffer is
// read-only (writes give B_NOT_ALLOWED).
class BMemoryIO : public BPositionIO {
public:
	BMemoryIO(void* data, size_t length);
	BMemoryIO(const void* data, size_t length);
	~BMemoryIO() override;

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	// Shrinks or grows the used length within the buffer's size.
	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

private:
	bool fReadOnly;
	char* fBuffer;
	size_t fLength;
	size_t fBufferSize;
	off_t fPosition;
};

// A stream over a buffer of its own that grows as it is written.
class BMallocIO : public BPositionIO {
public:
	BMallocIO();
	~BMallocIO() override;

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

	// The growth step hint; kept for its callers' sake.
	void SetBlockSize(size_t blockSize);
	// The data written so far; valid until the next write or resize.
	const void* Buffer() const { return fData.data(); }
	size_t BufferLength() const { return fData.size(); }

private:
	std::vector<char> fData;
	off_t fPosition;
};

#endif
