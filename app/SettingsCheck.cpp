#include "SettingsCheck.h"

#include <cstring>

#include <FindDirectory.h>
#include <Path.h>

#include "Preferences.h"
#include "SettingsKeys.h"

StartupAlert
SettingsCheck::AtStartup(Preferences* store)
{
	bool ended;
	if (store->FindBool(SettingsKeys::kEnded, &ended) != B_OK)
		return StartupAlert::kWelcome;
	const char* version = "";
	store->FindString(SettingsKeys::kVersion, &version);
	if (std::strcmp(version, kVersion) == 0)
		return StartupAlert::kNone;
	store->RemoveName(SettingsKeys::kFrame);
	return StartupAlert::kVersion;
}

void
SettingsCheck::WriteEndMarkers(Preferences* store)
{
	store->Load();
	store->SetBool(SettingsKeys::kEnded, true);
	store->SetString(SettingsKeys::kVersion, kVersion);
	store->Save();
}

std::string
SettingsCheck::VersionText()
{
	BPath file;
	std::string path = "~/.config/";
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &file, false) == B_OK)
		path = std::string(file.Path()) + "/";
	return std::string(kVersionText) + path + Preferences::kFileName + ".";
}
