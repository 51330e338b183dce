// Runs a file-manager add-on: loads it and calls its process_refs on the calling thread, which
// waits until the add-on returns.
#ifndef SYSTEM_TRACKER_ADD_ON_HOST_H
#define SYSTEM_TRACKER_ADD_ON_HOST_H

#include <SupportDefs.h>

class AddOnHost {
public:
	// The exported entry point every add-on has, with C linkage.
	static const char* const kEntryName;

	// arguments: the add-on's file, the folder of the window, then the selected entries; a
	// relative path is taken from the current folder. The add-on gets the folder and a
	// B_REFS_RECEIVED message holding the entries under "refs". B_BAD_VALUE without file and
	// folder, B_ERROR when the file cannot be loaded or exports no entry point (told in one line
	// on standard error).
	static status_t Run(int32 count, char** arguments);
};

#endif
