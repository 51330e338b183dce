#include <SupportDefs.h>

#include <cerrno>

status_t
status_from_errno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case ENOTEMPTY:
			return B_DIRECTORY_NOT_EMPTY;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case ENOSPC:
		case EDQUOT:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case EMFILE:
		case ENFILE:
			return B_NO_MORE_FDS;
		case ELOOP:
			return B_LINK_LIMIT;
		case EPIPE:
			return B_BUSTED_PIPE;
		case ENOMEM:
			return B_NO_MEMORY;
		case EINVAL:
			return B_BAD_VALUE;
		case EBADF:
			return B_FILE_ERROR;
		case EIO:
			return B_IO_ERROR;
		case EINTR:
			return B_INTERRUPTED;
		case EBUSY:
			return B_BUSY;
		case ENOTSUP:
			return B_UNSUPPORTED;
		default:
			return B_ERROR;
	}
}
