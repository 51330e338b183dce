// Starts the desktop's file search program, the first one installed of a short list of known
// ones. Stateless; safe from any thread.
#ifndef SYSTEM_TRACKER_FILE_SEARCH_H
#define SYSTEM_TRACKER_FILE_SEARCH_H

#include <SupportDefs.h>

class FileSearch {
public:
	// B_ENTRY_NOT_FOUND when none is installed and B_ERROR when it would not start; both are
	// told in one line on standard error.
	static status_t Open();
};

#endif
