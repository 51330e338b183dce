/*
 * Exercises BFile on real files: how open modes create, erase or refuse, which access each mode
 * grants, and how positions and sizes change. Results are read back through a plain stream or
 * through stat, so a fault in BFile's own reading cannot hide one in its writing. The last test
 * finds the file's descriptor in the process to look at its close-on-exec flag.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

#include <File.h>

#include "support/TempFolder.h"

namespace {

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string, not an
// error.
std::string
Content(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One way to open a file. A null expectedContent skips the content check, as for the file that was
// never made.
struct ModeCase {
	const char* title;
	bool fileExists;
	uint32 mode;
	status_t expectedStatus;
	// What the file holds after "new" was written at the position the file opened at.
	const char* expectedContent;
};

TEST(FileTest, OpenModesCreateEraseAndRefuse)
{
	// The contents show where writing began. Three bytes at position 0 of "oldold" give "newold",
	// after erasing they stand alone as "new", and at the end they give "oldoldnew".
	const ModeCase cases[] = {
		{"write to a missing file", false, B_WRITE_ONLY, B_ENTRY_NOT_FOUND, nullptr},
		{"create a missing file", false, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "new"},
		{"create keeps what is there", true, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "newold"},
		{"erase empties the file", true, B_READ_WRITE | B_ERASE_FILE, B_OK, "new"},
		{"fail if exists on an old file", true, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS,
			B_FILE_EXISTS, "oldold"},
		{"fail if exists on a new file", false, B_WRITE_ONLY | B_FAIL_IF_EXISTS, B_OK, "new"},
		{"open at end appends", true, B_WRITE_ONLY | B_OPEN_AT_END, B_OK, "oldoldnew"},
	};
	for (const ModeCase& c : cases) {
		SCOPED_TRACE(c.title);
		// A new folder for each case keeps a file made by one row from changing the next.
		TempFolder temp;
		std::string path = temp.Child("data");
		if (c.fileExists)
			temp.Write("data", "oldold");
		BFile file(path.c_str(), c.mode);
		ASSERT_EQ(c.expectedStatus, file.InitCheck());
		if (c.expectedStatus == B_OK) {
			EXPECT_EQ(3, file.Write("new", 3));
		}
		// Lets go of the file before Content opens it by path.
		file.Unset();
		if (c.expectedContent != nullptr) {
			EXPECT_EQ(c.expectedContent, Content(path));
		}
	}
}

TEST(FileTest, AccessModeDecidesWhatWorks)
{
	const struct {
		uint32 mode;
		bool readable;
		bool writable;
	} cases[] = {
		{B_READ_ONLY, true, false},
		{B_WRITE_ONLY, false, true},
		{B_READ_WRITE, true, true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.mode);
		TempFolder temp;
		std::string path = temp.Write("data", "abc");
		BFile file(path.c_str(), c.mode);
		ASSERT_EQ(B_OK, file.InitCheck());
		EXPECT_EQ(c.readable, file.IsReadable());
		EXPECT_EQ(c.writable, file.IsWritable());
		char buffer[3];
		// Compares two truths: three bytes must arrive exactly when the mode allows reading.
		// WriteAt is checked the same way below.
		EXPECT_EQ(c.readable, file.ReadAt(0, buffer, 3) == 3);
		EXPECT_EQ(c.writable, file.WriteAt(0, "xyz", 3) == 3);
		if (!c.writable) {
			// A refused write must give a negative error, since 0 could be taken for a short
			// write.
			EXPECT_LT(file.Write("xyz", 3), 0);
		}
	}
}

TEST(FileTest, PositionsSizesAndPositionedIo)
{
	TempFolder temp;
	BFile file(temp.Child("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	EXPECT_EQ(6, file.Write("abcdef", 6));
	EXPECT_EQ(6, file.Position());
	EXPECT_EQ(2, file.WriteAt(2, "XY", 2));
	EXPECT_EQ(6, file.Position()) << "WriteAt moved the position";
	// The file is 6 bytes long, so 5 back from the end is position 1.
	EXPECT_EQ(1, file.Seek(-5, SEEK_END));
	char buffer[8] = {};
	// After WriteAt the file holds "abXYef", so three bytes from position 1 are "bXY". The zeroed
	// buffer supplies the terminator that the string comparison needs.
	EXPECT_EQ(3, file.Read(buffer, 3));
	EXPECT_STREQ("bXY", buffer);

	EXPECT_EQ(B_OK, file.SetSize(4));
	off_t size = 0;
	EXPECT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(4, size);
	// The file now ends at 4. Reading from 10 counts as end of file, which is 0 bytes and no
	// error.
	EXPECT_EQ(0, file.ReadAt(10, buffer, 3)) << "reading past the end";
	EXPECT_EQ(B_BAD_VALUE, file.SetSize(-1));
}

TEST(FileTest, FolderAndUnsetFileAreRefused)
{
	TempFolder temp;
	BFile folder(temp.Path().c_str(), B_READ_ONLY);
	EXPECT_EQ(B_IS_A_DIRECTORY, folder.InitCheck());

	BFile unset;
	char buffer[1];
	EXPECT_EQ(B_NO_INIT, unset.InitCheck());
	EXPECT_EQ(B_NO_INIT, unset.Read(buffer, 1));
	EXPECT_FALSE(unset.IsReadable());
	off_t size = 0;
	EXPECT_EQ(B_NO_INIT, unset.GetSize(&size));
}

TEST(FileTest, DescriptorIsNotInheritedByPrograms)
{
	TempFolder temp;
	BFile file(temp.Child("data").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	struct stat st;
	ASSERT_EQ(B_OK, file.GetStat(&st));
	bool found = false;
	for (int fd = 3; fd < 1024 && !found; fd++) {
		struct stat other;
		// Device and inode together identify a file, so a match means this descriptor is open on
		// the test's file. The search starts at 3, past the standard streams.
		if (fstat(fd, &other) == 0 && other.st_ino == st.st_ino && other.st_dev == st.st_dev) {
			found = true;
			EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC);
		}
	}
	// Without this check a search that matched nothing would let the test pass.
	EXPECT_TRUE(found);
}

} // namespace
