// A value: make and read it on any thread.
#ifndef TAMBLET_OUTCOME_H
#define TAMBLET_OUTCOME_H

#include <optional>
#include <variant>

#include <GraphicsDefs.h>
#include <String.h>

// A text for the status line and its colour; it replaces what the line showed.
struct StatusLine {
	BString text;
	rgb_color colour;
};

// What a recogniser asks its window to carry out. The work directory of the outcome, when there
// is one, is taken before the action is.

// Hand the URL to the preferred application of its scheme.
struct UrlLaunch {
	BString url;
	BString scheme;
};

// Show the folder in Tracker.
struct FolderOpening {
	BString folder;
};

// Open the document with its preferred application.
struct DocumentOpening {
	BString path;
};

// Run the line through the system shell, silently or in an output window with the title.
struct ShellRun {
	BString line;
	BString title;
	bool background = false;
	bool output = false;
};

typedef std::variant<std::monostate, UrlLaunch, FolderOpening, DocumentOpening, ShellRun> Action;

// What became of a command in one recogniser. A command that is not handled goes on to the next
// recogniser, which sees the work directory this outcome set. The status is shown last, after
// the action.
struct Outcome {
	bool handled = false;
	// A directory that was checked just now and becomes the work directory.
	std::optional<BString> workDir;
	Action action;
	std::optional<StatusLine> status;

	// A command of the recogniser's kind.
	static Outcome Handled(std::optional<StatusLine> status = std::nullopt,
		std::optional<BString> workDir = std::nullopt)
	{
		return Outcome{true, workDir, std::monostate(), status};
	}

	static Outcome Handled(Action action, std::optional<BString> workDir = std::nullopt,
		std::optional<StatusLine> status = std::nullopt)
	{
		return Outcome{true, workDir, action, status};
	}

	// A command for the next recognisers, which may have moved the work directory on its way.
	static Outcome Passed(std::optional<BString> workDir = std::nullopt,
		std::optional<StatusLine> status = std::nullopt)
	{
		return Outcome{false, workDir, std::monostate(), status};
	}
};

#endif
