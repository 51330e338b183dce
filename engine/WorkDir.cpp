/*
 * Checks folder paths for the window, makes them its work directory and answers typed cd lines.
 * The handler passes targets to the checker, which resolves a relative one against fWorkDir. B_OK
 * from the handler means the line is finished here, even if the folder was refused; B_ERROR leaves
 * it for the shell.
 */
#include "ShellWindow.h"

#include <Entry.h>
#include <Roster.h>

#include "Colors.h"
#include "ShellCommand.h"


status_t
ShellWindow::WorkDirCheckSet(BString path, bool set)
{
	if (path.Length() == 0)
		return B_ERROR;
	// With fWorkDir "/home/a", "src" becomes "/src" and then "/home/a/src".
	if (!path.StartsWith("/"))
		path.Prepend("/").Prepend(fWorkDir);

	BEntry entry;
	if (entry.SetTo(path.String(), true) != B_OK || !entry.IsDirectory())
		return B_ERROR;
	if (!set)
		return B_OK;

	// Reached only once the path is known to be a folder, so a failed cd keeps the old directory.
	fWorkDir = path;
	UpdateShowWDir(fWDirTitle);
	entry_ref ref;
	if (entry.GetRef(&ref) == B_OK)
		be_roster->AddToRecentFolders(&ref);
	return B_OK;
}


status_t
ShellWindow::SearchCD(BString command)
{
	if (command == "cd") {
		if (WorkDirCheckSet(fHomeDir, true) == B_OK)
			DisplayStatus("Work directory set to user homedir.", greenCol, false);
		return B_OK;
	}
	if (!command.StartsWith("cd "))
		return B_ERROR;

	BString argument;
	command.CopyInto(argument, 3, command.Length() - 3);
	argument = ShellCommand::Unquoted(argument);

	// "cd DIR; command" moves first and then lets the whole line run in the shell.
	const int32 semicolon = argument.FindFirst(";");
	if (semicolon >= 0) {
		BString target;
		argument.CopyInto(target, 0, semicolon);
		if (WorkDirCheckSet(target, true) == B_OK)
			DisplayStatus("Work Dir changed.", greenCol, false);
		return B_ERROR;
	}

	if (argument.FindFirst("..") >= 0) {
		DisplayStatus("Sorry, paths with \"..\" in between are not allowed for workdir switching, "
			"only in shell commands.", redCol, false);
		return B_OK;
	}
	if (WorkDirCheckSet(argument, true) == B_OK)
		DisplayStatus("Work Dir changed.", greenCol, false);
	else
		DisplayStatus("cd path invalid (does not exist).", redCol, false);
	return B_OK;
}
