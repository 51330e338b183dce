#include "AppRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <AppFileInfo.h>
#include <FileContents.h>

#include "RosterSocket.h"

namespace {

status_t MakeFolders(const std::string& path)
{
	for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
		const std::string part = path.substr(0, slash);
		if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
			return B_PERMISSION_DENIED;
		if (slash == std::string::npos)
			return B_OK;
	}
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
	std::string temporary = path + ".XXXXXX";
	int fd = mkstemp(temporary.data());
	if (fd < 0)
		return B_PERMISSION_DENIED;
	fchmod(fd, 0644);
	const bool written = write(fd, content.data(), content.size())
		== static_cast<ssize_t>(content.size());
	const bool closed = close(fd) == 0;
	if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
		unlink(temporary.c_str());
		return B_IO_ERROR;
	}
	return B_OK;
}

status_t AppRegistry::Find(const char* signature, std::string* executable, uint32* flags)
{
	std::string folder;
	if (signature == NULL || Folder(&folder) != B_OK)
		return B_ENTRY_NOT_FOUND;
	std::string record;
	FileContents::Read((folder + "/" + RosterSocket::FileName(signature)).c_str(), &record);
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
	return executable->empty() || (*executable)[0] != '/' ? B_ENTRY_NOT_FOUND : B_OK;
}
