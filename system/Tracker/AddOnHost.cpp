/*
 * Loads an add-on, packs the folder and the selected entries into a Call and runs the entry point
 * on a new thread. Start allocates the Call and RunAddOn deletes it after telling the target;
 * Start deletes it itself when the thread cannot be started.
 */
#include "AddOnHost.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>

#include <AppDefs.h>
#include <EntryRef.h>
#include <Message.h>

namespace {

typedef void (*ProcessRefs)(entry_ref directory, BMessage* refs, void* reserved);

// What the add-on's thread owns.
struct Call {
	ProcessRefs entry;
	entry_ref directory;
	BMessage refs;
	BMessenger target;
};

// Absolute without following links: a selected link stays the link.
entry_ref Reference(const char* path)
{
	// With the error_code a failure gives an empty path instead of an exception.
	std::error_code ignored;
	return entry_ref(std::filesystem::absolute(path, ignored).c_str());
}

status_t RunAddOn(void* data)
{
	Call* call = static_cast<Call*>(data);
	call->entry(call->directory, &call->refs, NULL);
	BMessage done(AddOnHost::kAddOnDone);
	// find_thread(NULL) is the calling thread, so the receiver can wait for it by this id.
	done.AddInt32("thread", find_thread(NULL));
	call->target.SendMessage(&done);
	delete call;
	return B_OK;
}

} // namespace

const char* const AddOnHost::kEntryName = "process_refs";

status_t AddOnHost::Start(int32 count, char** arguments, const BMessenger& target,
	thread_id* thread)
{
	if (count < 2) {
		fprintf(stderr, "Tracker: --add-on needs the add-on's file and a folder\n");
		return B_BAD_VALUE;
	}
	const std::string file = std::filesystem::absolute(arguments[0]).string();
	// The add-on stays loaded: what it started (a window, a thread) may outlive the call.
	void* image = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (image == NULL) {
		fprintf(stderr, "Tracker: cannot load %s: %s\n", arguments[0], dlerror());
		return B_ERROR;
	}
	ProcessRefs entry = reinterpret_cast<ProcessRefs>(dlsym(image, kEntryName));
	if (entry == NULL) {
		fprintf(stderr, "Tracker: %s exports no %s\n", arguments[0], kEntryName);
		dlclose(image);
		return B_ERROR;
	}
	Call* call = new Call{entry, Reference(arguments[1]), BMessage(B_REFS_RECEIVED), target};
	// Entries begin at index 2; with just a file and a folder the message holds no "refs".
	for (int32 i = 2; i < count; i++) {
		const entry_ref ref = Reference(arguments[i]);
		call->refs.AddRef("refs", &ref);
	}
	*thread = spawn_thread(RunAddOn, "add-on", B_NORMAL_PRIORITY, call);
	if (*thread < 0 || resume_thread(*thread) != B_OK) {
		fprintf(stderr, "Tracker: cannot start a thread for %s\n", arguments[0]);
		delete call;
		return B_ERROR;
	}
	return B_OK;
}
