/*
 * Keeps the host's choice and the modules' states as flattened messages, one per file. The public
 * calls only pick the file name; Load and Save do the work for both kinds. Load answers any
 * failure with an empty message, so callers cannot tell a missing file from an unreadable one,
 * while Save reports its failures.
 */
#include "SaverSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <FindDirectory.h>
#include <Path.h>

namespace {

const char* const kFolder = "ScreenSaver";
const char* const kHostFile = "ScreenSaver_settings";
const char* const kModulePrefix = "module_";
// A state larger than this is no saver's state.
const off_t kMaxSize = 1 << 20;

// A module's name becomes a file name: nothing in it may lead out of the folder.
std::string
FileNameOf(const std::string& module)
{
	std::string name = kModulePrefix;
	// For example "a/b" becomes "module_a_b". The prefix also keeps a module's file apart from the
	// host's own.
	for (char c : module)
		name += (c == '/' || c == '\0') ? '_' : c;
	return name;
}

bool
WriteAll(int fd, const char* bytes, size_t size)
{
	while (size > 0) {
		ssize_t written = write(fd, bytes, size);
		// A signal may interrupt the write before any byte is out; the same bytes are tried again.
		// A short write goes on from where it stopped.
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return false;
		bytes += written;
		size -= static_cast<size_t>(written);
	}
	return true;
}

} // namespace


std::string
SaverSettings::Folder()
{
	BPath settings;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings) != B_OK)
		return std::string();
	return std::string(settings.Path()) + "/" + kFolder;
}


BMessage
SaverSettings::LoadState(const std::string& module)
{
	return Load(FileNameOf(module));
}


status_t
SaverSettings::SaveState(const std::string& module, const BMessage& state)
{
	return Save(FileNameOf(module), state);
}


std::string
SaverSettings::ChosenModule()
{
	return Load(kHostFile).GetString("modulename", "");
}


status_t
SaverSettings::SetChosenModule(const std::string& module)
{
	// Loading first keeps the other fields in the file. The old name is removed because AddString
	// would add a second value behind it, and GetString reads the first.
	BMessage settings = Load(kHostFile);
	settings.RemoveName("modulename");
	settings.AddString("modulename", module.c_str());
	return Save(kHostFile, settings);
}


BMessage
SaverSettings::Load(const std::string& file)
{
	BMessage message;
	const std::string folder = Folder();
	if (folder.empty())
		return message;
	const int fd = open((folder + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return message;
	struct stat st;
	std::vector<char> bytes;
	// An empty file or one above 1 MiB is left unread, so the size taken from the file cannot ask
	// for more memory than that.
	if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= kMaxSize) {
		bytes.resize(static_cast<size_t>(st.st_size));
		if (read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
			bytes.clear();
	}
	close(fd);
	if (!bytes.empty() && message.Unflatten(bytes.data(), bytes.size()) != B_OK)
		message.MakeEmpty();
	return message;
}


status_t
SaverSettings::Save(const std::string& file, const BMessage& message)
{
	BPath settings;
	// The last argument creates the settings folder if needed; mkdir below makes just one level.
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true) != B_OK)
		return B_ERROR;
	const std::string folder = Folder();
	if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
		return B_ERROR;
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
	if (message.Flatten(bytes.data(), bytes.size()) != B_OK)
		return B_ERROR;
	// In the same folder, since rename cannot cross file systems. mkostemp replaces the X's in
	// this string, which rename and unlink use afterwards.
	std::string temporary = folder + "/." + file + ".XXXXXX";
	const int fd = mkostemp(temporary.data(), O_CLOEXEC);
	if (fd < 0)
		return B_ERROR;
	// The data must reach the disk before the rename, or a crash could leave the new name on an
	// incomplete file.
	const bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
	close(fd);
	if (!written || rename(temporary.c_str(), (folder + "/" + file).c_str()) != 0) {
		unlink(temporary.c_str());
		return B_ERROR;
	}
	// Syncing the folder makes the rename itself last. The new file is already in place, so a
	// failure here is not reported.
	const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderFd >= 0) {
		fsync(folderFd);
		close(folderFd);
	}
	return B_OK;
}
