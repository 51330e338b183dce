// Reads the file system only: call it on any thread.
#ifndef TAMBLET_WORK_DIRECTORY_H
#define TAMBLET_WORK_DIRECTORY_H

#include <optional>

#include <String.h>

// How a typed path is taken as a work directory.
class WorkDirectory {
public:
	// The path as it would become the work directory: a relative one is taken against the work
	// directory, nothing is normalised (".", "..", doubled and trailing "/" stay). Nothing when
	// the path is empty or names no existing directory, symbolic links followed.
	static std::optional<BString> Checked(const BString& workDir, BString path);
};

#endif
