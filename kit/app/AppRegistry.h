// The kit's application registry: one small file per signature under $XDG_DATA_HOME/kit/apps
// (else ~/.local/share/kit/apps) naming the application's executable and launch flags, and the
// records an installation left under kit/apps of the system's data folders ($XDG_DATA_DIRS).
// Every call is safe from any thread; a record is replaced whole, never seen half-written.
#ifndef KIT_APP_REGISTRY_H
#define KIT_APP_REGISTRY_H

#include <string>

#include <SupportDefs.h>

class AppRegistry {
public:
	static status_t Folder(std::string* path);
	// Writes the record to a temporary file beside it and renames it into place, unless the
	// record already says the same.
	static status_t Record(const char* signature, const std::string& executable, uint32 flags);
	// The user's record first, then those of $XDG_DATA_DIRS (else /usr/local/share:/usr/share)
	// in order; a record whose executable is gone (a removed build, an uninstalled program) is
	// passed over. Without a record, the platform's own programs (the file manager) are found in
	// the system folder. B_ENTRY_NOT_FOUND when no executable is there.
	static status_t Find(const char* signature, std::string* executable, uint32* flags);
};

#endif
