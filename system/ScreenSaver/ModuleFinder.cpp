/*
 * Lists the screen-saver modules found as plain files in the user's and the system's add-on
 * folders. Folders leaves out a folder whose base path cannot be found, and Find walks the rest in
 * order, collecting into a map. Nothing is cached and no module is loaded here.
 */
#include "ModuleFinder.h"

#include <filesystem>
#include <map>

#include <FindDirectory.h>
#include <Path.h>

namespace {

const char* const kSubfolder = "Screen Savers";

std::string
UserFolder()
{
	BPath data;
	if (find_directory(B_USER_DATA_DIRECTORY, &data) != B_OK)
		return std::string();
	return std::string(data.Path()) + "/kit/add-ons/" + kSubfolder;
}

// The host lives in the kit's system folder (<build>/bin/system, <prefix>/lib/tamblet/system);
// the add-ons lie beside that folder.
std::string
SystemFolder()
{
	std::error_code error;
	const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error)
		return std::string();
	// A host at /x/bin/system/host searches /x/bin/add-ons/Screen Savers.
	return (self.parent_path().parent_path() / "add-ons" / kSubfolder).string();
}

bool
IsModuleFile(const std::filesystem::directory_entry& entry)
{
	std::error_code ignored;
	return entry.is_regular_file(ignored) && entry.path().filename().string()[0] != '.';
}

} // namespace


std::vector<std::string>
ModuleFinder::Folders()
{
	std::vector<std::string> folders;
	for (const std::string& folder : {UserFolder(), SystemFolder()}) {
		if (!folder.empty())
			folders.push_back(folder);
	}
	return folders;
}


std::vector<ModuleFinder::Module>
ModuleFinder::Find()
{
	std::map<std::string, std::string> byName;
	for (const std::string& folder : Folders()) {
		std::error_code error;
		// A folder that cannot be opened gives an end iterator through error, so it adds nothing.
		for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
			// emplace keeps an entry already there, which is why the user's folder must be walked
			// first.
			if (IsModuleFile(entry))
				byName.emplace(entry.path().filename().string(), entry.path().string());
		}
	}
	std::vector<Module> modules;
	for (const auto& [name, path] : byName)
		modules.push_back({name, path});
	return modules;
}
