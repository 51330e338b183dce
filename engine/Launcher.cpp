#include "Launcher.h"

#include <AppDefs.h>
#include <ChildProcess.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>

#include "Colors.h"
#include "LaunchDirectory.h"
#include "UrlForms.h"

namespace {

const char* const kTrackerSignature = "application/x-vnd.Be-TRAK";

// The Tracker program of the system folder, or false when there is no system folder.
bool
FindTracker(BPath* tracker)
{
	if (find_directory(B_BEOS_SYSTEM_DIRECTORY, tracker) != B_OK)
		return false;
	return tracker->Append("Tracker") == B_OK;
}

// Starts Tracker with the path as its one argument; no shell sees the path.
void
StartTracker(const BPath& tracker, const char* path)
{
	char* const arguments[] = {const_cast<char*>(tracker.Path()), const_cast<char*>(path), NULL};
	ChildProcess::Start(tracker.Path(), arguments, NULL, false);
}

// Only an application of the kit takes a stream as its first message; a desktop program gets the
// URL as its argument instead.
bool
TakesMessages(const char* type)
{
	entry_ref application;
	return be_roster->FindApp(type, &application) == B_OK || be_roster->IsRunning(type);
}

}


status_t
Launcher::LaunchUrl(const UrlLaunch& launch, const BString& workDir)
{
	const char* type = UrlForms::TypeOfScheme(launch.scheme);
	LaunchDirectory here(workDir.String());
	if (UrlForms::TakesStartMessage(launch.scheme) && TakesMessages(type)) {
		BMessage stream(B_REFS_RECEIVED);
		stream.AddString("be:url", launch.url);
		return be_roster->Launch(type, &stream);
	}
	const char* arguments[] = {launch.url.String()};
	return be_roster->Launch(type, 1, arguments);
}


std::optional<StatusLine>
Launcher::OpenFolder(const BString& folder, const BString& workDir)
{
	BPath tracker;
	if (!FindTracker(&tracker))
		return std::nullopt;
	LaunchDirectory here(workDir.String());
	StartTracker(tracker, folder.String());
	return StatusLine{"Tracker folder opened, workdir changed.", greenCol};
}


void
Launcher::OpenDocument(const BString& path, const BString& workDir)
{
	BEntry entry(path.String(), true);
	entry_ref ref;
	if (entry.GetRef(&ref) != B_OK)
		return;
	be_roster->AddToRecentDocuments(&ref);
	LaunchDirectory here(workDir.String());
	const status_t result = be_roster->Launch(&ref);
	BPath tracker;
	if (result != B_OK && result != B_ALREADY_RUNNING && be_roster->IsRunning(kTrackerSignature)
		&& FindTracker(&tracker))
		StartTracker(tracker, path.String());
}
