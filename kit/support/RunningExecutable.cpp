#include "RunningExecutable.h"

#include <climits>
#include <unistd.h>

std::string RunningExecutable::Path()
{
	char path[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
	// A full buffer may have cut the path short: such a path names nothing.
	if (length <= 0 || length >= ssize_t(sizeof(path)))
		return std::string();
	return std::string(path, size_t(length));
}

std::string RunningExecutable::Folder()
{
	const std::string path = Path();
	// A missing path has no slash and stays empty.
	return path.substr(0, path.rfind('/'));
}

std::string RunningExecutable::Name(const char* fallback)
{
	const std::string path = Path();
	if (path.empty())
		return fallback;
	return path.substr(path.rfind('/') + 1);
}
