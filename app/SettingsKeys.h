// Constants only.
#ifndef TAMBLET_SETTINGS_KEYS_H
#define TAMBLET_SETTINGS_KEYS_H

#include <SupportDefs.h>

// The names of the settings file's fields that are not on-off options (those are in
// ShellWindow::kBoolOptions). The names and their types are the file's format: a record written by
// one window is read by every other window and by the next run.
class SettingsKeys {
public:
	// bool, present once a run has ended.
	static constexpr const char* kEnded = "settings";
	// string, the settings version of the run that ended last.
	static constexpr const char* kVersion = "version";
	// rect, the frame of the shell window closed last.
	static constexpr const char* kFrame = "winsize";
	// string, the command that entered the history last.
	static constexpr const char* kLastCommand = "lastcommand";
	// string, repeated: the history, most recent first.
	static constexpr const char* kHistory = "history";
	// int32, the most commands the history holds.
	static constexpr const char* kMaxHistory = "maxhistory";
	static constexpr int32 kDefaultMaxHistory = 50;
	// string, the work directory new windows start in.
	static constexpr const char* kLastWorkDir = "lastworkdir";
	// string, the look of the shell windows.
	static constexpr const char* kWindowLook = "windowlook";
	static constexpr const char* kDefaultWindowLook = "Standard";
	// int32, the preferences window's tab shown last.
	static constexpr const char* kPrefTab = "prefwin_tabselect";
};

#endif
