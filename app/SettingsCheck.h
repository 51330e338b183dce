// The application's start-up and end-of-run handling of its settings markers. Runs on the
// application's thread, on the application's own store.
#ifndef TAMBLET_SETTINGS_CHECK_H
#define TAMBLET_SETTINGS_CHECK_H

#include <string>

class Preferences;

enum class StartupAlert {
	kNone,
	kWelcome,
	kVersion,
};

class SettingsCheck {
public:
	// The settings version this program writes.
	static constexpr const char* kVersion = "1.0 FirstRelease";

	// Shown as a B_IDEA_ALERT on a first run.
	static constexpr const char* kWelcomeText = "Welcome to Tamblet!\n\nIt seems to be the first "
		"time you're using this app.\n\nPlease take a look at the preferences and read the "
		"manual, as not all features are obvious at first.\nHave fun!\n";
	static constexpr const char* kWelcomeButton = "Don't show this again";
	// Shown as a B_WARNING_ALERT for a settings file of another version; it ends with the
	// settings file's path and a full stop.
	static constexpr const char* kVersionText = "A settings file from a different version was "
		"found, using that (but resetting window dimensions).\n\n*If* anything should look or "
		"behave stangely, please quit the app and delete the old settings located in ";
	static std::string VersionText();
	static constexpr const char* kVersionButton = "OK";

	// The alert a freshly loaded store calls for. For a file of another version the store
	// forgets "winsize", so the first window opens at the default frame; the file keeps it.
	static StartupAlert AtStartup(Preferences* store);

	// Reloads the store, so that what the windows saved during the run is kept, then marks the
	// run as ended with this version and saves.
	static void WriteEndMarkers(Preferences* store);
};

#endif
