// Safe from any thread; each call waits for the roster's answer, never for the program it starts.
#ifndef TAMBLET_LAUNCHER_H
#define TAMBLET_LAUNCHER_H

#include <optional>

#include <String.h>
#include <SupportDefs.h>

#include "Outcome.h"

// Carries out the launches the recognisers ask for. Each program starts in the work directory
// given, as a shell command of the same window does, and no shell reads a URL or a path.
class Launcher {
public:
	// The launch's own result: B_OK or B_ALREADY_RUNNING when the URL reached an application.
	static status_t LaunchUrl(const UrlLaunch& launch, const BString& workDir);
	// Starts system/Tracker with the folder as its one argument. The status to show once it was
	// started; nothing when there is no system folder.
	static std::optional<StatusLine> OpenFolder(const BString& folder, const BString& workDir);
	// Adds the document to the recent ones and launches its preferred application; when that
	// fails and Tracker runs, Tracker is given the path.
	static void OpenDocument(const BString& path, const BString& workDir);
};

#endif
