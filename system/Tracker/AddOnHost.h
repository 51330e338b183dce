// Runs a file-manager add-on as the platform's file manager does: loads it and calls its
// process_refs on a thread of its own, so the add-on may wait (an alert) while the application
// goes on. Start is called on the application's thread; the add-on's thread only posts to it.
#ifndef SYSTEM_TRACKER_ADD_ON_HOST_H
#define SYSTEM_TRACKER_ADD_ON_HOST_H

#include <Messenger.h>
#include <OS.h>
#include <SupportDefs.h>

class AddOnHost {
public:
	// The exported entry point every add-on has, with C linkage.
	static const char* const kEntryName;
	// Posted to the target when process_refs has returned; "thread" (int32) names the thread.
	static const uint32 kAddOnDone = 'AOdn';

	// arguments: the add-on's file, the folder of the window, then the selected entries; a
	// relative path is taken from the current folder. The add-on gets the folder and a
	// B_REFS_RECEIVED message holding the entries under "refs". B_BAD_VALUE without file and
	// folder, B_ERROR when the file cannot be loaded or exports no entry point (told in one line
	// on standard error); otherwise B_OK with the add-on's thread started.
	static status_t Start(int32 count, char** arguments, const BMessenger& target,
		thread_id* thread);
};

#endif
