/*
 * Builds the shell line and the window title from a typed command, and holds the quoting rules
 * that other code uses to undo quotes.
 */
#include "ShellCommand.h"

#include <cstring>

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
	// The typed " &" is cut first so that the merge lands before it and it is not doubled: "ls &"
	// in /tmp with output shown gives "cd '/tmp' && ls 2>&1 &".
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
	// Nothing can be escaped inside single quotes, so it's becomes 'it'\''s'.
	quoted.ReplaceAll("'", "'\\''");
	return BString("'") << quoted << "'";
}


namespace {

const char* const kEscapedInDoubleQuotes = "\"$`\\";

}


BString
ShellCommand::DoubleQuoted(const BString& text)
{
	BString quoted("\"");
	for (int32 index = 0; index < text.Length(); index++) {
		if (std::strchr(kEscapedInDoubleQuotes, text[index]) != NULL)
			quoted << '\\';
		quoted << text[index];
	}
	return quoted << '"';
}


BString
ShellCommand::Unquoted(const BString& text)
{
	BString plain;
	bool quoted = false;
	for (int32 index = 0; index < text.Length(); index++) {
		const char c = text[index];
		if (c == '"') {
			quoted = !quoted;
			continue;
		}
		const char next = index + 1 < text.Length() ? text[index + 1] : '\0';
		// Inside quotes, \$ gives $, while \n keeps its backslash because n is not among the
		// escaped characters; outside quotes each backslash stays.
		const bool escape = quoted && c == '\\' && next != '\0'
			&& std::strchr(kEscapedInDoubleQuotes, next) != NULL;
		if (escape)
			plain << text[++index];
		else
			plain << c;
	}
	return plain;
}
