// The entry point the file manager calls, on a thread of its own, when the user picks the
// add-on. The thread waits while the error alert is shown.
#include <Alert.h>
#include <AppDefs.h>
#include <Entry.h>
#include <EntryRef.h>
#include <Message.h>
#include <Roster.h>

namespace {

const char* const kAppSignature = "application/x-vnd.tessel.Tamblet";

const char* const kErrorText = "Tamblet Tracker add-on:\n\nCan not launch the main Tamblet "
	"Application! Please check if it is installed.\n";

bool IsFolder(const entry_ref& ref)
{
	BEntry entry(&ref, true);
	return entry.IsDirectory();
}

status_t LaunchWithFolder(const entry_ref& folder)
{
	BMessage* message = new BMessage(B_REFS_RECEIVED);
	message->AddRef("dirref", &folder);
	const status_t result = be_roster->Launch(kAppSignature, message);
	delete message;
	return result;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
process_refs(entry_ref directory, BMessage* refs, void*)
{
	status_t result = B_ERROR;
	entry_ref ref;
	if (refs->FindRef("refs", &ref) != B_OK) {
		if (IsFolder(directory))
			result = LaunchWithFolder(directory);
	} else if (refs->FindRef("refs", 1, &ref) == B_OK) {
		result = be_roster->Launch(kAppSignature, refs);
	} else if (IsFolder(ref)) {
		// The entry as it was selected: a link to a folder goes as the link.
		result = LaunchWithFolder(ref);
	} else {
		result = be_roster->Launch(kAppSignature, refs);
	}
	if (result != B_OK && result != B_ALREADY_RUNNING) {
		BAlert* alert = new BAlert("Add-On Error", kErrorText, "Damn!", NULL, NULL,
			B_WIDTH_AS_USUAL, B_STOP_ALERT);
		alert->Go();
	}
}
