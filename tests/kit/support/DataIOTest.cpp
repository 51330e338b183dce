/*
 * Checks reading, writing and seeking on BMallocIO, whose buffer grows, and on BMemoryIO, which
 * works in a buffer of fixed size given by the caller. Reads and writes without an offset move the
 * position, so many expected values depend on the calls before them.
 */
#include <DataIO.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(DataIOTest, MallocIOGrowsAndReadsBack)
{
	BMallocIO io;
	EXPECT_EQ(io.Write("hello", 5), 5);
	EXPECT_EQ(io.Position(), 5);
	// The end is at 5, so writing at 8 grows the buffer to 9 bytes, and the gap at 5 to 7 must
	// hold zeros.
	EXPECT_EQ(io.WriteAt(8, "!", 1), 1);
	EXPECT_EQ(io.BufferLength(), 9u);
	EXPECT_EQ(memcmp(io.Buffer(), "hello\0\0\0!", 9), 0);
	char buffer[16] = {};
	EXPECT_EQ(io.Seek(1, SEEK_SET), 1);
	EXPECT_EQ(io.Read(buffer, 4), 4);
	EXPECT_STREQ(buffer, "ello");
	EXPECT_EQ(io.ReadAt(7, buffer, 16), 2);
	EXPECT_EQ(io.ReadAt(9, buffer, 16), 0);
	EXPECT_EQ(io.Seek(-2, SEEK_END), 7);
	EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
	EXPECT_EQ(io.SetSize(2), B_OK);
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 2);
}

TEST(DataIOTest, MemoryIOStaysWithinItsBuffer)
{
	char storage[6] = "abcde";
	BMemoryIO io(storage, 5);
	// Only offsets 3 and 4 fit, so two of three bytes are taken and the terminator in storage[5]
	// survives.
	EXPECT_EQ(io.WriteAt(3, "XYZ", 3), 2);
	EXPECT_STREQ(storage, "abcXY");
	EXPECT_EQ(io.WriteAt(5, "Q", 1), 0);
	BMemoryIO readOnly(static_cast<const void*>(storage), 5);
	EXPECT_EQ(readOnly.Write("x", 1), B_NOT_ALLOWED);
	char buffer[8] = {};
	EXPECT_EQ(readOnly.Read(buffer, 8), 5);
	EXPECT_EQ(readOnly.Read(buffer, 8), 0);
	EXPECT_EQ(io.SetSize(6), B_BAD_VALUE);
}

TEST(DataIOTest, ExactTransfersReportShortStreams)
{
	const char data[] = "0123456789";
	BMemoryIO io(static_cast<const void*>(data), 10);
	char buffer[16];
	size_t got = 0;
	EXPECT_EQ(io.ReadExactly(buffer, 4, &got), B_OK);
	EXPECT_EQ(got, 4u);
	// Six bytes are left after the first four; the count is reported along with the error.
	EXPECT_EQ(io.ReadExactly(buffer, 10, &got), B_PARTIAL_READ);
	EXPECT_EQ(got, 6u);
	char small[3];
	BMemoryIO full(small, 3);
	size_t put = 0;
	EXPECT_EQ(full.WriteExactly("abcd", 4, &put), B_PARTIAL_WRITE);
	EXPECT_EQ(put, 3u);
}

} // namespace
