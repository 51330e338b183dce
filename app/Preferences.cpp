#include "Preferences.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <FindDirectory.h>

#include "SettingsValues.h"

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

const char* const kBadSuffix = ".bad";
const std::string kTemporaryPrefix = std::string(".") + Preferences::kFileName + ".";
// A save takes milliseconds; a temporary this old was left by a save that was killed.
const time_t kStaleAge = 60;
const int kMaxLinks = 40;

std::string
FolderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Where the chain of links at path ends; path itself when it is no link. A dangling link gives
// the path it names, where the first save then creates the file.
std::string
LinkTarget(std::string path)
{
	for (int links = 0; links < kMaxLinks; links++) {
		struct stat info;
		if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
			return path;
		std::vector<char> target(PATH_MAX + 1);
		const ssize_t length = readlink(path.c_str(), target.data(), PATH_MAX);
		if (length <= 0)
			return path;
		std::string next(target.data(), size_t(length));
		path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
	}
	return path;
}

void
RemoveStaleTemporaries(const std::string& folder)
{
	DIR* entries = opendir(folder.c_str());
	if (entries == NULL)
		return;
	const time_t now = time(NULL);
	while (dirent* entry = readdir(entries)) {
		const std::string name = entry->d_name;
		if (name.size() != kTemporaryPrefix.size() + 6 || name.compare(0, kTemporaryPrefix.size(),
				kTemporaryPrefix) != 0)
			continue;
		const std::string path = folder + "/" + name;
		struct stat info;
		if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
			&& now - info.st_mtime > kStaleAge)
			unlink(path.c_str());
	}
	closedir(entries);
}

bool
SameContent(const std::string& path, const char* bytes, size_t size)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	return content.size() == size && std::memcmp(content.data(), bytes, size) == 0;
}

void
ReportSaveFailure(const std::string& path)
{
	std::fprintf(stderr, "Settings: could not save %s: %s.\n", path.c_str(),
		std::strerror(errno));
}

} // namespace

Preferences::Preferences()
	:
	BMessage(kWhat)
{
	Load();
}

Preferences::Preferences(const BMessage& record)
	:
	BMessage(record)
{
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
	if (got <= 0)
		return;
	if (Unflatten(bytes.data(), got) != B_OK) {
		KeepUnreadable(bytes.data(), size_t(got));
		return;
	}
	SettingsValues::Check(this);
}

void
Preferences::Save()
{
	fFile.Unset();
	BPath folder;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &folder, true) != B_OK) {
		std::fprintf(stderr, "Settings: no settings folder, the settings were not saved.\n");
		return;
	}
	fPath = folder;
	fPath.Append(kFileName);
	// A link is written through, so the file it points at gets the record and the link stays.
	const std::string target = LinkTarget(fPath.Path());
	const std::string targetFolder = FolderOf(target);
	RemoveStaleTemporaries(targetFolder);
	BPath temporary;
	if (!WriteTemporary(targetFolder.c_str(), &temporary)) {
		ReportSaveFailure(target);
		return;
	}
	struct stat old;
	if (stat(target.c_str(), &old) == 0)
		chmod(temporary.Path(), old.st_mode & 07777);
	if (rename(temporary.Path(), target.c_str()) != 0) {
		ReportSaveFailure(target);
		unlink(temporary.Path());
		fFile.Unset();
		return;
	}
	SyncFolder(targetFolder.c_str());
}

// A record that does not read is kept beside the file, once: the next save replaces the file.
void
Preferences::KeepUnreadable(const char* bytes, size_t size)
{
	const std::string kept = std::string(fPath.Path()) + kBadSuffix;
	if (SameContent(kept, bytes, size))
		return;
	const std::string temporary = kept + ".new";
	FILE* file = std::fopen(temporary.c_str(), "wbx");
	bool written = file != NULL && std::fwrite(bytes, 1, size, file) == size;
	if (file != NULL)
		written = std::fclose(file) == 0 && written;
	if (!written || rename(temporary.c_str(), kept.c_str()) != 0) {
		unlink(temporary.c_str());
		std::fprintf(stderr, "Settings: %s cannot be read and could not be kept; it is replaced "
			"at the next save.\n", fPath.Path());
		return;
	}
	std::fprintf(stderr, "Settings: %s cannot be read; it was kept as %s and is replaced at the "
		"next save.\n", fPath.Path(), kept.c_str());
}

// A file of its own per save, so two stores saving at once never write into one another.
bool
Preferences::WriteTemporary(const char* folder, BPath* temporary)
{
	std::string pattern = std::string(folder) + "/" + kTemporaryPrefix + "XXXXXX";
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
