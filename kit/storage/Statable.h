// What a file system node tells about itself through stat. Not shared across threads; each
// thread uses its own object.
#ifndef KIT_STATABLE_H
#define KIT_STATABLE_H

#include <sys/stat.h>
#include <sys/types.h>
#include <ctime>

#include <SupportDefs.h>

class BStatable {
public:
	virtual ~BStatable() = default;

	virtual status_t GetStat(struct stat* st) const = 0;

	// False when the node cannot be stat'ed, so a missing entry is neither file nor directory.
	bool IsFile() const;
	bool IsDirectory() const;
	bool IsSymLink() const;

	// The permission bits only (mode & 07777).
	status_t GetPermissions(mode_t* permissions) const;
	status_t GetOwner(uid_t* owner) const;
	virtual status_t GetSize(off_t* size) const;
	status_t GetModificationTime(time_t* mtime) const;

private:
	bool HasType(mode_t type) const;
};

#endif
