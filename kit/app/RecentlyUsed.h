// The desktop's list of recently used files and folders ($XDG_DATA_HOME/recently-used.xbel),
// read and written through GLib's GBookmarkFile as desktop programs do. Safe from any thread.
// Entries are written in the background, in the order they were added; two programs adding at
// the same moment may lose one of the entries, as with every writer of the list.
#ifndef KIT_RECENTLY_USED_H
#define KIT_RECENTLY_USED_H

#include <string>

#include <EntryRef.h>

#include "RecentListQueue.h"

class RecentlyUsed {
public:
	// Where the list lives; empty when there is no data folder.
	static std::string Path();
	// Adds the entry with its content type, as used by the application of appSignature when
	// the kit's registry knows it, else by this program. Returns at once. Best effort: an entry
	// that does not exist, or a list that cannot be read or written, leaves the list as it was.
	static void Add(const entry_ref& entry, const char* appSignature);
	// Returns once every entry added before the call is in the list (or was given up on).
	static void Flush();

private:
	static RecentListQueue& Queue();
	static void Write(const std::string& path, const std::string& appSignature);
};

#endif
