/*
 * Handles commands that name a folder or a document. SearchTrackerFolder and SearchFile both first
 * take the double quotes off the command and answer B_ERROR when it is not theirs, which lets
 * Execute go on to its next handler. A folder is opened from fWorkDir in Tracker; a document goes
 * to its preferred application. Both start programs under a LaunchDirectory, so that these begin
 * in the window's work directory.
 */
#include "ShellWindow.h"

#include <cstring>

#include <ChildProcess.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Roster.h>

#include "Colors.h"
#include "LaunchDirectory.h"
#include "ShellCommand.h"

namespace {

const char* const kTrackerSignature = "application/x-vnd.Be-TRAK";
const char* const kDirPrefix = "dir://";
const mode_t kAnyExecuteBit = 0111;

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

// A file with mode 0644 has no bit in common with 0111 and counts as a document; one with 0755
// does not, and so falls through to the shell as a program or script.
bool
IsDocument(const BEntry& entry)
{
	mode_t permissions;
	return entry.IsFile() && entry.GetPermissions(&permissions) == B_OK
		&& (permissions & kAnyExecuteBit) == 0;
}

}


status_t
ShellWindow::SearchTrackerFolder(BString command)
{
	command = ShellCommand::Unquoted(command);
	if (!command.StartsWith(kDirPrefix)) {
		if (WorkDirCheckSet(command, true) != B_OK)
			return B_ERROR;
	} else if (command.Length() == static_cast<int32>(strlen(kDirPrefix))) {
		if (WorkDirCheckSet(fWorkDir, false) != B_OK) {
			DisplayStatus("Current workdir is invalid, resetting to homedir.", redCol, false);
			WorkDirCheckSet(fHomeDir, true);
			return B_OK;
		}
	} else {
		command.Remove(0, strlen(kDirPrefix));
		if (WorkDirCheckSet(command, true) != B_OK) {
			DisplayStatus("Error: Path is not a directory or doesn't exist.", redCol, false);
			return B_OK;
		}
	}
	OpenTrackerFolder(fWorkDir);
	return B_OK;
}


status_t
ShellWindow::OpenTrackerFolder(BString folder)
{
	BPath tracker;
	if (!FindTracker(&tracker))
		return B_ERROR;
	{
		// The inner block ends the directory change, and frees its lock, before the status is
		// displayed.
		LaunchDirectory here(fWorkDir.String());
		StartTracker(tracker, folder.String());
	}
	DisplayStatus("Tracker folder opened, workdir changed.", greenCol, false);
	return B_OK;
}


status_t
ShellWindow::SearchFile(BString command)
{
	command = ShellCommand::Unquoted(command);
	// The slash goes in front first, then the directory: "notes.txt" in "/boot/home" becomes
	// "/boot/home/notes.txt".
	if (!command.StartsWith("/"))
		command.Prepend("/").Prepend(fWorkDir);

	BEntry entry;
	// The true argument follows symbolic links, so the target's kind and permissions decide.
	if (entry.SetTo(command.String(), true) != B_OK || !IsDocument(entry))
		return B_ERROR;

	entry_ref ref;
	if (entry.GetRef(&ref) == B_OK) {
		be_roster->AddToRecentDocuments(&ref);
		LaunchDirectory here(fWorkDir.String());
		const status_t result = be_roster->Launch(&ref);
		BPath tracker;
		// Tracker gets the path as a second try, only when the launch failed and Tracker already
		// runs; B_ALREADY_RUNNING counts as success.
		if (result != B_OK && result != B_ALREADY_RUNNING && be_roster->IsRunning(kTrackerSignature)
			&& FindTracker(&tracker))
			StartTracker(tracker, command.String());
	}
	DisplayStatus("Launching file with preferred app.", greenCol, false);
	return B_OK;
}
