/*
 * Saves module states and the chosen module's name through the static functions of SaverSettings
 * and reads them back. Nothing is kept in the test class: what one call wrote, the next must find
 * on disk, and the fresh home means that a test starts without settings.
 */
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <Message.h>

#include <SaverSettings.h>

#include "kit/interface/support/DesktopFixture.h"

// The settings live in the fresh home of the test desktop.
class SaverSettingsTest : public DesktopFixture {
};


TEST_F(SaverSettingsTest, StateComesBackAsItWasSaved)
{
	BMessage state;
	state.AddString("command", "ls -l | head");
	state.AddBool("black_screen", false);
	state.AddBool("repeat", true);
	ASSERT_EQ(SaverSettings::SaveState("Nocturo", state), B_OK);

	const BMessage loaded = SaverSettings::LoadState("Nocturo");
	EXPECT_STREQ(loaded.GetString("command", ""), "ls -l | head");
	EXPECT_FALSE(loaded.GetBool("black_screen", true));
	EXPECT_TRUE(loaded.GetBool("repeat", false));
	EXPECT_TRUE(SaverSettings::LoadState("Other").IsEmpty()) << "each module has its own file";

	// Replaces the one value rather than adding a second, and the second save must overwrite the
	// file of the first.
	state.ReplaceString("command", "date");
	ASSERT_EQ(SaverSettings::SaveState("Nocturo", state), B_OK);
	EXPECT_STREQ(SaverSettings::LoadState("Nocturo").GetString("command", ""), "date");
}


TEST_F(SaverSettingsTest, ChosenModuleIsKept)
{
	// Before a module is chosen the name is empty.
	EXPECT_EQ(SaverSettings::ChosenModule(), "");
	ASSERT_EQ(SaverSettings::SetChosenModule("Nocturo"), B_OK);
	ASSERT_EQ(SaverSettings::SetChosenModule("Other"), B_OK);
	EXPECT_EQ(SaverSettings::ChosenModule(), "Other");
}


TEST_F(SaverSettingsTest, BadFilesGiveAnEmptyStateAndNamesStayInTheFolder)
{
	struct Case {
		const char* name;
		std::string bytes;
	};
	const Case cases[] = {
		{"empty file", ""},
		{"not a message", "this is not a flattened message"},
		{"a message cut short", "KMSG\x01\x00\x00\x00\x10\x00"},
	};
	const std::string folder = SaverSettings::Folder();
	// Saving once creates the folder and the file, which the cases then overwrite with their own
	// bytes.
	ASSERT_EQ(SaverSettings::SaveState("Bad", BMessage('init')), B_OK);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The stream is a temporary, so the file is written and closed before LoadState opens it.
		std::ofstream(folder + "/module_Bad", std::ios::binary | std::ios::trunc) << c.bytes;
		EXPECT_TRUE(SaverSettings::LoadState("Bad").IsEmpty());
	}

	BMessage state;
	state.AddString("command", "x");
	ASSERT_EQ(SaverSettings::SaveState("../../escape", state), B_OK);
	struct stat st;
	// The slashes become underscores and the dots stay, so "../../escape" is one file name inside
	// the folder. Loading maps the name the same way and finds it again.
	EXPECT_EQ(stat((folder + "/module_.._.._escape").c_str(), &st), 0);
	EXPECT_STREQ(SaverSettings::LoadState("../../escape").GetString("command", ""), "x");
}
