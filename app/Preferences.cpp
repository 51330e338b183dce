#include "Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <FindDirectory.h>

namespace {

// Makes the rename itself last across a crash.
void
SyncFolder(const char* folder)
{
	int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		fsync(fd);
		close(fd);
	}
}

} // namespace

Preferences::Preferences()
	:
	BMessage(kWhat)
{
	Load();
}

Preferences::~Preferences()
{
}

void
Preferences::Load()
{
	fFile.Unset();
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &fPath, false) != B_OK)
		return;
	fPath.Append(kFileName);
	if (fFile.SetTo(fPath.Path(), B_READ_ONLY) != B_OK)
		return;
	// One read of the whole file instead of a read per field; the reader stops at the record's
	// end, whatever follows it.
	off_t size = 0;
	if (fFile.GetSize(&size) != B_OK || size <= 0)
		return;
	std::vector<char> bytes(static_cast<size_t>(size));
	ssize_t got = fFile.ReadAt(0, bytes.data(), bytes.size());
	if (got > 0)
		Unflatten(bytes.data(), got);
}

void
Preferences::Save()
{
	fFile.Unset();
	BPath folder;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &folder, true) != B_OK)
		return;
	fPath = folder;
	fPath.Append(kFileName);
	BPath temporary;
	if (!WriteTemporary(folder.Path(), &temporary))
		return;
	struct stat old;
	if (stat(fPath.Path(), &old) == 0)
		chmod(temporary.Path(), old.st_mode & 07777);
	if (rename(temporary.Path(), fPath.Path()) != 0) {
		unlink(temporary.Path());
		fFile.Unset();
		return;
	}
	SyncFolder(folder.Path());
}

// A file of its own per save, so two stores saving at once never write into one another.
bool
Preferences::WriteTemporary(const char* folder, BPath* temporary)
{
	std::string pattern = std::string(folder) + "/." + kFileName + ".XXXXXX";
	int fd = mkostemp(pattern.data(), O_CLOEXEC);
	if (fd < 0)
		return false;
	close(fd);
	temporary->SetTo(pattern.c_str());
	bool written = fFile.SetTo(temporary->Path(), B_WRITE_ONLY) == B_OK
		&& Flatten(&fFile) == B_OK && fFile.Sync() == B_OK;
	if (!written) {
		fFile.Unset();
		unlink(temporary->Path());
	}
	return written;
}

void
Preferences::SetRect(const char* name, BRect value)
{
	if (ReplaceRect(name, value) == B_NAME_NOT_FOUND)
		AddRect(name, value);
}

void
Preferences::SetString(const char* name, const char* value)
{
	if (ReplaceString(name, value) == B_NAME_NOT_FOUND)
		AddString(name, value);
}

void
Preferences::SetBool(const char* name, bool value)
{
	if (ReplaceBool(name, value) == B_NAME_NOT_FOUND)
		AddBool(name, value);
}

void
Preferences::SetInt32(const char* name, int32 value)
{
	if (ReplaceInt32(name, value) == B_NAME_NOT_FOUND)
		AddInt32(name, value);
}
