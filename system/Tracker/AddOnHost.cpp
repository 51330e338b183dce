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

// Absolute without following links: a selected link stays the link.
entry_ref Reference(const char* path)
{
	std::error_code ignored;
	return entry_ref(std::filesystem::absolute(path, ignored).c_str());
}

} // namespace

const char* const AddOnHost::kEntryName = "process_refs";

status_t AddOnHost::Run(int32 count, char** arguments)
{
	if (count < 2) {
		fprintf(stderr, "Tracker: --add-on needs the add-on's file and a folder\n");
		return B_BAD_VALUE;
	}
	const std::string file = std::filesystem::absolute(arguments[0]).string();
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
	BMessage refs(B_REFS_RECEIVED);
	for (int32 i = 2; i < count; i++) {
		const entry_ref ref = Reference(arguments[i]);
		refs.AddRef("refs", &ref);
	}
	// The add-on stays loaded: what it started (a window, a thread) may outlive the call.
	entry(Reference(arguments[1]), &refs, NULL);
	return B_OK;
}
