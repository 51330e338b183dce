// Safe from any thread; every call reads or writes the files at once.
#ifndef SYSTEM_SCREEN_SAVER_SAVER_SETTINGS_H
#define SYSTEM_SCREEN_SAVER_SAVER_SETTINGS_H

#include <string>

#include <Message.h>

// The host's settings, in the folder "ScreenSaver" of the user's settings folder: the chosen
// module's name in "ScreenSaver_settings", and each module's state in a file of its own named
// after the module, each one flattened message. A file is written whole to a temporary file
// beside it and renamed over the old one, so a crash never leaves half a state.
class SaverSettings {
public:
	// The module's state; empty when it has none or its file cannot be read.
	static BMessage LoadState(const std::string& module);
	static status_t SaveState(const std::string& module, const BMessage& state);

	// The module used when none was chosen.
	static constexpr const char* kDefaultModule = "Nocturo";

	// The chosen module's name; empty when none was chosen.
	static std::string ChosenModule();
	static status_t SetChosenModule(const std::string& module);

	static std::string Folder();

private:
	static BMessage Load(const std::string& file);
	static status_t Save(const std::string& file, const BMessage& message);
};

#endif
