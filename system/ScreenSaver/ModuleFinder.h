// Safe from any thread; reads the file system each time it is asked.
#ifndef SYSTEM_SCREEN_SAVER_MODULE_FINDER_H
#define SYSTEM_SCREEN_SAVER_MODULE_FINDER_H

#include <string>
#include <vector>

// Where the installed screen-saver modules are: "Screen Savers" in the kit's add-on folders, the
// user's ($XDG_DATA_HOME/kit/add-ons) and the system's ("add-ons" beside the kit's system folder,
// which holds the host: <build>/bin/add-ons in the build tree, <prefix>/lib/tamblet/add-ons
// installed).
class ModuleFinder {
public:
	struct Module {
		std::string name;
		std::string path;
	};

	// Sorted by name; a user's module hides a system module of the same name.
	static std::vector<Module> Find();
	// The folders searched, the user's first.
	static std::vector<std::string> Folders();
};

#endif
