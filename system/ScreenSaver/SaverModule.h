// Safe from any thread once loaded.
#ifndef SYSTEM_SCREEN_SAVER_SAVER_MODULE_H
#define SYSTEM_SCREEN_SAVER_SAVER_MODULE_H

#include <memory>
#include <string>

#include <ScreenSaver.h>
#include <String.h>

// One screen-saver module: its file loaded into the host, and its entry point, which makes the
// module objects. The file stays loaded as long as the host runs: objects it made, and threads
// they started, may outlive any one use.
class SaverModule {
public:
	// Null with the reason in error when the file cannot be loaded or exports no
	// instantiate_screen_saver.
	static std::unique_ptr<SaverModule> Load(const char* path, BString* error);
	// A module whose entry point is already in the program.
	SaverModule(const char* name, instantiate_screen_saver_func entry, image_id id);

	const std::string& Name() const { return fName; }
	// A new module object built from the state (which may be empty), owned by the caller; null
	// when the module reports that it could not be built.
	std::unique_ptr<BScreenSaver> Instantiate(const BMessage& state) const;

private:
	std::string fName;
	instantiate_screen_saver_func fEntry;
	image_id fImage;
};

#endif
