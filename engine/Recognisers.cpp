#include "Recognisers.h"

#include <unistd.h>

#include <cstring>

#include <Entry.h>

#include "Colors.h"
#include "ShellCommand.h"
#include "UrlForms.h"
#include "WorkDirectory.h"

namespace {

const char* const kDirPrefix = "dir://";
const mode_t kAnyExecuteBit = 0111;

const char* const kInvalidWorkDir
	= "Current workdir is invalid: cancelling command and resetting to homedir.";

// The status for a move to a checked directory: the text when it went, none when it did not.
std::optional<StatusLine>
Moved(const std::optional<BString>& directory, const char* text)
{
	if (!directory)
		return std::nullopt;
	return StatusLine{text, greenCol};
}

std::optional<BString>
Home(const CommandContext& context)
{
	return WorkDirectory::Checked(context.workDir, context.homeDir);
}

bool
IsDocument(const BString& path)
{
	BEntry entry;
	mode_t permissions;
	return entry.SetTo(path.String(), true) == B_OK && entry.IsFile()
		&& entry.GetPermissions(&permissions) == B_OK && (permissions & kAnyExecuteBit) == 0;
}

bool
WorkDirEnterable(const CommandContext& context)
{
	return WorkDirectory::Checked(context.workDir, context.workDir)
		&& access(context.workDir.String(), X_OK) == 0;
}

}


Outcome
Recognisers::SearchCD(const CommandContext& context, const BString& command)
{
	if (command == "cd") {
		const std::optional<BString> home = Home(context);
		return Outcome::Handled(Moved(home, "Work directory set to user homedir."), home);
	}
	if (!command.StartsWith("cd "))
		return Outcome::Passed();

	BString argument;
	command.CopyInto(argument, 3, command.Length() - 3);
	argument = ShellCommand::Unquoted(argument);

	// "cd DIR; command" moves first and then lets the whole line run in the shell.
	const int32 semicolon = argument.FindFirst(";");
	if (semicolon >= 0) {
		BString target;
		argument.CopyInto(target, 0, semicolon);
		const std::optional<BString> directory = WorkDirectory::Checked(context.workDir, target);
		return Outcome::Passed(directory, Moved(directory, "Work Dir changed."));
	}

	if (argument.FindFirst("..") >= 0) {
		return Outcome::Handled(StatusLine{"Sorry, paths with \"..\" in between are not allowed "
			"for workdir switching, only in shell commands.", redCol});
	}
	const std::optional<BString> directory = WorkDirectory::Checked(context.workDir, argument);
	if (!directory)
		return Outcome::Handled(StatusLine{"cd path invalid (does not exist).", redCol});
	return Outcome::Handled(StatusLine{"Work Dir changed.", greenCol}, directory);
}


Outcome
Recognisers::SearchURLs(const CommandContext&, const BString& command)
{
	if (std::optional<UrlLaunch> launch = UrlForms::Recognise(command))
		return Outcome::Handled(*launch);
	return Outcome::Passed();
}


Outcome
Recognisers::SearchTrackerFolder(const CommandContext& context, const BString& command)
{
	BString path = ShellCommand::Unquoted(command);
	if (!path.StartsWith(kDirPrefix)) {
		const std::optional<BString> directory = WorkDirectory::Checked(context.workDir, path);
		if (!directory)
			return Outcome::Passed();
		return Outcome::Handled(FolderOpening{*directory}, directory);
	}

	path.Remove(0, strlen(kDirPrefix));
	// A bare "dir://" shows the work directory as it is.
	if (path.Length() == 0) {
		if (!WorkDirectory::Checked(context.workDir, context.workDir)) {
			return Outcome::Handled(
				StatusLine{"Current workdir is invalid, resetting to homedir.", redCol},
				Home(context));
		}
		return Outcome::Handled(FolderOpening{context.workDir});
	}
	const std::optional<BString> directory = WorkDirectory::Checked(context.workDir, path);
	if (!directory)
		return Outcome::Handled(
			StatusLine{"Error: Path is not a directory or doesn't exist.", redCol});
	return Outcome::Handled(FolderOpening{*directory}, directory);
}


Outcome
Recognisers::SearchFile(const CommandContext& context, const BString& command)
{
	BString path = ShellCommand::Unquoted(command);
	if (!path.StartsWith("/"))
		path.Prepend("/").Prepend(context.workDir);
	if (!IsDocument(path))
		return Outcome::Passed();
	return Outcome::Handled(DocumentOpening{path}, std::nullopt,
		StatusLine{"Launching file with preferred app.", greenCol});
}


Outcome
Recognisers::ExecuteShellCommand(const CommandContext& context, const BString& command)
{
	if (!WorkDirEnterable(context))
		return WorkDirGone(context);
	ShellCommand shell(command, context.workDir, context.showStdout, context.addAmper);
	const BString title = context.stdoutTitle ? shell.Title() : BString("stdout");
	return Outcome::Handled(
		ShellRun{shell.Line(), title, shell.IsBackground(), context.showStdout});
}


Outcome
Recognisers::WorkDirGone(const CommandContext& context)
{
	return Outcome::Handled(StatusLine{kInvalidWorkDir, redCol}, Home(context));
}
