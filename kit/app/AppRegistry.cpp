#include "AppRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <AppFileInfo.h>
#include <FileContents.h>
#include <FindDirectory.h>
#include <Path.h>

#include "RosterSocket.h"

namespace {

status_t MakeFolders(const std::string& path)
{
	// Makes each parent in turn, then the whole path: "/a/b" gives "/a", then, with slash at npos,
	// "/a/b". The search starts at 1 to skip the leading slash.
	for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
		const std::string part = path.substr(0, slash);
		if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
			return B_PERMISSION_DENIED;
		if (slash == std::string::npos)
			return B_OK;
	}
}

// The platform's own programs, which are always there: their stand-ins in the system folder.
struct SystemProgram {
	const char* signature;
	const char* name;
};

const SystemProgram kSystemPrograms[] = {
	{"application/x-vnd.Be-TRAK", "Tracker"},
};

status_t FindSystemProgram(const char* signature, std::string* executable, uint32* flags)
{
	for (const SystemProgram& program : kSystemPrograms) {
		BPath system;
		if (strcmp(program.signature, signature) != 0
			|| find_directory(B_BEOS_SYSTEM_DIRECTORY, &system) != B_OK)
			continue;
		const std::string path = std::string(system.Path()) + "/" + program.name;
		if (access(path.c_str(), X_OK) != 0)
			return B_ENTRY_NOT_FOUND;
		*executable = path;
		*flags = B_SINGLE_LAUNCH;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

} // namespace

status_t AppRegistry::Folder(std::string* path)
{
	const char* data = getenv("XDG_DATA_HOME");
	const char* home = getenv("HOME");
	if (data != NULL && data[0] == '/')
		*path = std::string(data) + "/kit/apps";
	else if (home != NULL && home[0] == '/')
		*path = std::string(home) + "/.local/share/kit/apps";
	else
		return B_ENTRY_NOT_FOUND;
	return B_OK;
}

status_t AppRegistry::Record(const char* signature, const std::string& executable, uint32 flags)
{
	std::string folder;
	status_t status = Folder(&folder);
	if (status != B_OK || (status = MakeFolders(folder)) != B_OK)
		return status;
	const std::string path = folder + "/" + RosterSocket::FileName(signature);
	const std::string content = "path=" + executable + "\nflags=" + std::to_string(flags)
		+ "\nsignature=" + signature + "\n";
	// Most starts find their record as they left it; not writing it again spares them a file
	// creation and a rename.
	std::string existing;
	if (FileContents::Read(path.c_str(), &existing) == B_OK && existing == content)
		return B_OK;
	return FileContents::Replace(path.c_str(), content);
}

namespace {

// The executable and flags of one record; false when it names no file that is there.
bool ReadRecord(const std::string& path, std::string* executable, uint32* flags)
{
	std::string record;
	if (FileContents::Read(path.c_str(), &record) != B_OK)
		return false;
	executable->clear();
	*flags = B_MULTIPLE_LAUNCH;
	for (size_t start = 0; start < record.size();) {
		size_t end = record.find('\n', start);
		if (end == std::string::npos)
			end = record.size();
		const std::string line = record.substr(start, end - start);
		start = end + 1;
		if (line.rfind("path=", 0) == 0)
			*executable = line.substr(5);
		else if (line.rfind("flags=", 0) == 0)
			*flags = static_cast<uint32>(strtoul(line.c_str() + 6, NULL, 10));
	}
	return !executable->empty() && (*executable)[0] == '/'
		&& access(executable->c_str(), F_OK) == 0;
}

std::vector<std::string> SystemFolders()
{
	const char* dirs = getenv("XDG_DATA_DIRS");
	const std::string list = dirs != NULL && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
	std::vector<std::string> folders;
	// Empty and relative entries are dropped: "/opt/share::data" gives just "/opt/share/kit/apps".
	// The loop ends when start passes the end of the list.
	for (size_t start = 0; start <= list.size();) {
		size_t end = list.find(':', start);
		if (end == std::string::npos)
			end = list.size();
		if (end > start && list[start] == '/')
			folders.push_back(list.substr(start, end - start) + "/kit/apps");
		start = end + 1;
	}
	return folders;
}

} // namespace

status_t AppRegistry::Find(const char* signature, std::string* executable, uint32* flags)
{
	if (signature == NULL)
		return B_ENTRY_NOT_FOUND;
	std::vector<std::string> folders;
	std::string user;
	if (Folder(&user) == B_OK)
		folders.push_back(user);
	for (const std::string& folder : SystemFolders())
		folders.push_back(folder);
	const std::string name = RosterSocket::FileName(signature);
	for (const std::string& folder : folders) {
		if (ReadRecord(folder + "/" + name, executable, flags))
			return B_OK;
	}
	// A record passed over may have left its path here, and FindSystemProgram writes only on
	// success. flags can still hold such a record's value, so on failure only the status counts.
	executable->clear();
	return FindSystemProgram(signature, executable, flags);
}
