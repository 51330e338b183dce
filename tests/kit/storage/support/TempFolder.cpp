/*
 * Makes a uniquely named folder, writes files below it, and deletes the whole tree on destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

TempFolder::TempFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "kit-storage-XXXXXX").string();
	// mkdtemp fills in the X characters in place, so the pattern then holds the real path. On
	// failure fPath stays empty and the destructor removes nothing.
	if (mkdtemp(pattern.data()) != nullptr)
		fPath = pattern;
}

TempFolder::~TempFolder()
{
	if (fPath.empty())
		return;
	std::error_code ignored;
	// Folders a test made read-only must become writable again to be removed.
	for (auto& entry : std::filesystem::recursive_directory_iterator(fPath, ignored)) {
		// is_directory follows links, so without the symlink check a link could change the
		// permissions of a folder outside this one.
		if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
			std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
				std::filesystem::perm_options::add, ignored);
	}
	std::filesystem::permissions(fPath, std::filesystem::perms::owner_all,
		std::filesystem::perm_options::add, ignored);
	std::filesystem::remove_all(fPath, ignored);
}

std::string
TempFolder::Write(const std::string& name, const std::string& content) const
{
	std::string path = Child(name);
	std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
	return path;
}
