/*
 * Turns a folder constant into a path: find_directory checks the range, sends the system folder to
 * SystemFolder and the rest to UserFolder, and makes a user folder if asked. The helpers that look
 * up a folder return an empty string when they find no place, which becomes B_ENTRY_NOT_FOUND at
 * the end. The environment is read afresh on each call.
 */
#include <FindDirectory.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Path.h>
#include <StorageDefs.h>

#include "RunningExecutable.h"

namespace {

// XDG variables count only when they hold an absolute path.
std::string
AbsoluteVariable(const char* name)
{
	const char* value = getenv(name);
	if (value == nullptr || value[0] != '/')
		return std::string();
	return value;
}

std::string
HomeFolder()
{
	std::string home = AbsoluteVariable("HOME");
	if (!home.empty())
		return home;
	struct passwd entry;
	struct passwd* found = nullptr;
	char buffer[4096];
	// getpwuid_r returns 0 with found null when the user has no entry, so both are tested. pw_dir
	// points into buffer and is copied into the returned string before buffer goes away.
	if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr
		&& found->pw_dir != nullptr)
		return found->pw_dir;
	return std::string();
}

std::string
XdgFolder(const char* variable, const char* fallbackBelowHome)
{
	std::string folder = AbsoluteVariable(variable);
	if (!folder.empty())
		return folder;
	std::string home = HomeFolder();
	return home.empty() ? std::string() : home + "/" + fallbackBelowHome;
}

bool
IsFolder(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string
SystemFolder()
{
	std::string chosen = AbsoluteVariable("KIT_SYSTEM_DIRECTORY");
	// A chosen folder that does not exist ends the search with nothing found, instead of falling
	// back to the places below.
	if (!chosen.empty())
		return IsFolder(chosen) ? chosen : std::string();
	const std::string executable = RunningExecutable::Path();
	if (executable.empty())
		return std::string();
	BPath binFolder;
	if (BPath(executable.c_str()).GetParent(&binFolder) != B_OK)
		return std::string();
	// For /opt/x/bin/app this tries /opt/x/bin/system first, then a folder under /opt/x/lib.
	std::string besideBinaries = std::string(binFolder.Path()) + "/system";
	if (IsFolder(besideBinaries))
		return besideBinaries;
	BPath prefix;
	if (binFolder.GetParent(&prefix) != B_OK)
		return std::string();
	std::string installed = std::string(prefix.Path()) + "/lib/tamblet/system";
	return IsFolder(installed) ? installed : std::string();
}

status_t
MakeFolders(const std::string& path)
{
	if (IsFolder(path))
		return B_OK;
	std::string::size_type slash = path.rfind('/');
	// Parents come first: for /home/u/.config/app where only /home/u exists, the recursion makes
	// .config and then app. A slash at 0 means the parent is the root, where the recursion stops.
	if (slash != 0 && slash != std::string::npos) {
		status_t status = MakeFolders(path.substr(0, slash));
		if (status != B_OK)
			return status;
	}
	// EEXIST may mean that another process made the folder meanwhile, or that a file has its name;
	// the last IsFolder tells these apart.
	if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	return IsFolder(path) ? B_OK : B_NOT_A_DIRECTORY;
}

std::string
UserFolder(directory_which which)
{
	switch (which) {
		case B_USER_DIRECTORY:
			return HomeFolder();
		case B_USER_SETTINGS_DIRECTORY:
		case B_USER_CONFIG_DIRECTORY:
			return XdgFolder("XDG_CONFIG_HOME", ".config");
		case B_USER_DATA_DIRECTORY:
			return XdgFolder("XDG_DATA_HOME", ".local/share");
		case B_USER_CACHE_DIRECTORY:
			return XdgFolder("XDG_CACHE_HOME", ".cache");
		case B_SYSTEM_TEMP_DIRECTORY: {
			std::string temp = AbsoluteVariable("TMPDIR");
			return temp.empty() ? std::string("/tmp") : temp;
		}
		default:
			return std::string();
	}
}

} // namespace

status_t
find_directory(directory_which which, BPath* path, bool create, void*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	path->Unset();
	// The bounds rely on B_USER_DIRECTORY having the lowest value in the enum and
	// B_BEOS_SYSTEM_DIRECTORY the highest.
	if (which < B_USER_DIRECTORY || which > B_BEOS_SYSTEM_DIRECTORY)
		return B_BAD_VALUE;
	if (which == B_BEOS_SYSTEM_DIRECTORY) {
		std::string system = SystemFolder();
		return system.empty() ? B_ENTRY_NOT_FOUND : path->SetTo(system.c_str());
	}
	std::string folder = UserFolder(which);
	if (folder.empty())
		return B_ENTRY_NOT_FOUND;
	if (create) {
		status_t status = MakeFolders(folder);
		if (status != B_OK)
			return status;
	}
	return path->SetTo(folder.c_str());
}
