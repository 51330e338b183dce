/*
 * Tells a first run, a matching version and a different version apart by two fields, which the end
 * of a run writes back.
 */
#include "SettingsCheck.h"

#include <cstring>

#include <FindDirectory.h>
#include <Path.h>

#include "Preferences.h"

StartupAlert
SettingsCheck::AtStartup(Preferences* store)
{
	bool ended;
	// Only the field's presence counts; its value is never looked at.
	if (store->FindBool("settings", &ended) != B_OK)
		return StartupAlert::kWelcome;
	const char* version = "";
	store->FindString("version", &version);
	if (std::strcmp(version, kVersion) == 0)
		return StartupAlert::kNone;
	store->RemoveName("winsize");
	return StartupAlert::kVersion;
}

void
SettingsCheck::WriteEndMarkers(Preferences* store)
{
	// Must come before the markers are set, since loading replaces the content they would be in.
	store->Load();
	store->SetBool("settings", true);
	store->SetString("version", kVersion);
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
