// Where the platform's standard folders are on this system. Safe from any thread; reads the
// environment, so callers do not change it while another thread asks.
#ifndef KIT_FIND_DIRECTORY_H
#define KIT_FIND_DIRECTORY_H

#include <SupportDefs.h>

class BPath;

enum directory_which {
	// $HOME, else the password database's home of the user.
	B_USER_DIRECTORY = 3000,
	// $XDG_CONFIG_HOME, else ~/.config.
	B_USER_SETTINGS_DIRECTORY,
	B_USER_CONFIG_DIRECTORY,
	// $XDG_DATA_HOME, else ~/.local/share.
	B_USER_DATA_DIRECTORY,
	// $XDG_CACHE_HOME, else ~/.cache.
	B_USER_CACHE_DIRECTORY,
	// $TMPDIR, else /tmp.
	B_SYSTEM_TEMP_DIRECTORY,
	// The kit's folder of stand-ins for the platform's programs: $KIT_SYSTEM_DIRECTORY when set
	// (so a test can supply its own), else "system" beside the running executable in the build
	// tree (<build>/bin/system), else <prefix>/lib/tamblet/system for an executable installed in
	// <prefix>/bin.
	B_BEOS_SYSTEM_DIRECTORY,
	B_SYSTEM_DIRECTORY = B_BEOS_SYSTEM_DIRECTORY,
};

// Sets path to the folder. With create, a missing user folder is made (mode 0700, parents too);
// without it nothing is made and the path is given whether or not the folder exists. The system
// folder is never made: when none of its places exists the result is B_ENTRY_NOT_FOUND.
status_t find_directory(directory_which which, BPath* path, bool create = false,
	void* volume = nullptr);

#endif
