/*
 * Answers questions about a node by asking the subclass's GetStat afresh on each call and picking
 * out one field. Nothing is cached, so two calls can differ if the node changes between them. The
 * getters write their result only on success.
 */
#include <Statable.h>

bool
BStatable::IsFile() const
{
	return HasType(S_IFREG);
}

bool
BStatable::IsDirectory() const
{
	return HasType(S_IFDIR);
}

bool
BStatable::IsSymLink() const
{
	return HasType(S_IFLNK);
}

status_t
BStatable::GetPermissions(mode_t* permissions) const
{
	if (permissions == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*permissions = st.st_mode & 07777;
	return status;
}

status_t
BStatable::GetOwner(uid_t* owner) const
{
	if (owner == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*owner = st.st_uid;
	return status;
}

status_t
BStatable::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*size = st.st_size;
	return status;
}

status_t
BStatable::GetModificationTime(time_t* mtime) const
{
	if (mtime == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*mtime = st.st_mtime;
	return status;
}

bool
BStatable::HasType(mode_t type) const
{
	struct stat st;
	// File types are values within a mask, not separate flags: a block device (0060000) contains
	// the directory bit (0040000), so only an exact comparison works.
	return GetStat(&st) == B_OK && (st.st_mode & S_IFMT) == type;
}
