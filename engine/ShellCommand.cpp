#include "ShellCommand.h"

namespace {

const char* const kBackground = " &";
const char* const kMergeStderr = " 2>&1";

}


ShellCommand::ShellCommand(const BString& command, const BString& workDir, bool showStdout,
	bool addAmper)
	:
	fBackground(false)
{
	BString typed(command);
	if (typed.EndsWith(kBackground)) {
		typed.Truncate(typed.Length() - 2);
		fBackground = true;
	}
	fBackground = fBackground || addAmper;

	fLine = typed;
	if (showStdout)
		fLine << kMergeStderr;
	if (fBackground)
		fLine << kBackground;
	// A cd that fails runs nothing of the command.
	fLine.Prepend(BString("cd ") << Quoted(workDir) << " && ");

	fTitle = typed;
	fTitle.RemoveAll(kMergeStderr);
	if (fBackground)
		fTitle << kBackground;
}


BString
ShellCommand::Quoted(const BString& text)
{
	BString quoted(text);
	quoted.ReplaceAll("'", "'\\''");
	return BString("'") << quoted << "'";
}
