// Limits and open modes of the storage kit. Header only; safe from any thread.
#ifndef KIT_STORAGE_DEFS_H
#define KIT_STORAGE_DEFS_H

#include <limits.h>

#include <SupportDefs.h>

#define B_FILE_NAME_LENGTH (NAME_MAX + 1)
#define B_PATH_NAME_LENGTH PATH_MAX

#define B_MAX_SYMLINKS 16

// Open modes of BFile; the access mode is one of the first three (B_ACCESS_MODE_MASK), the
// others are flags added to it.
enum : uint32 {
	B_READ_ONLY = 0x0000,
	B_WRITE_ONLY = 0x0001,
	B_READ_WRITE = 0x0002,
	B_ACCESS_MODE_MASK = 0x0003,
	B_FAIL_IF_EXISTS = 0x0100,
	B_CREATE_FILE = 0x0200,
	B_ERASE_FILE = 0x0400,
	// Positions the file at its end once, when opened; later writes go where the position is.
	B_OPEN_AT_END = 0x0800,
};

#endif
