// A file-manager add-on that writes what it was handed to the file named by KIT_TEST_LOG: one
// line "folder PATH", then one "ref PATH" for each entry.
#include <cstdio>
#include <cstdlib>

#include <EntryRef.h>
#include <Message.h>

extern "C" void process_refs(entry_ref directory, BMessage* refs, void*)
{
	const char* path = getenv("KIT_TEST_LOG");
	FILE* log = path != NULL ? fopen(path, "a") : NULL;
	if (log == NULL)
		return;
	fprintf(log, "folder %s\n", directory.Path());
	entry_ref ref;
	for (int32 i = 0; refs->FindRef("refs", i, &ref) == B_OK; i++)
		fprintf(log, "ref %s\n", ref.Path());
	fclose(log);
}
