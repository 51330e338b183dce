// Reads a whole file with plain system calls. Start-up paths use it instead of C++ streams, whose
// first use sets up the standard library's locale machinery, a few hundred kilobytes that a
// program that never formats with streams would otherwise carry for its whole life.
#ifndef KIT_FILE_CONTENTS_H
#define KIT_FILE_CONTENTS_H

#include <string>
#include <sys/types.h>

#include <SupportDefs.h>

class FileContents {
public:
	// Replaces *contents with the file's bytes. Works for files that report no size, such as
	// those under /proc. B_ENTRY_NOT_FOUND, B_PERMISSION_DENIED or B_IO_ERROR on failure, with
	// *contents empty.
	static status_t Read(const char* path, std::string* contents);
	// Writes contents to a new file beside path and renames it over path, so that a reader sees
	// the old file or the new one, never a part. B_PERMISSION_DENIED or B_IO_ERROR on failure,
	// with path as it was.
	static status_t Replace(const char* path, const std::string& contents, mode_t mode = 0644);
};

#endif
