// Called on the file panel's window thread while it reads a folder.
#ifndef KIT_REF_FILTER_H
#define KIT_REF_FILTER_H

#include <sys/stat.h>

#include <EntryRef.h>

// Decides which entries a file panel shows.
class BRefFilter {
public:
	virtual ~BRefFilter() {}
	// True to show the entry; info is what stat gives for it.
	virtual bool Filter(const entry_ref* ref, const struct stat* info) = 0;
};

#endif
