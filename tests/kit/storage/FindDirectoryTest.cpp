#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <FindDirectory.h>
#include <Path.h>

#include "RunningExecutable.h"
#include "support/TempFolder.h"

namespace {

// SetUp and TearDown both go through this list. A variable that a new test sets must be added
// here, or its value leaks into later tests.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
	"TMPDIR", "KIT_SYSTEM_DIRECTORY"};

// Each test sets the variables it needs on a clean slate and gets the old ones back.
class FindDirectoryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		for (const char* name : kVariables) {
			const char* value = getenv(name);
			// The value is copied into the map before unsetenv, since the pointer from getenv may
			// not outlive a change to the environment.
			if (value != nullptr)
				fSaved[name] = value;
			unsetenv(name);
		}
		// Has to follow the loop, which clears HOME as well.
		setenv("HOME", fHome.Path().c_str(), 1);
	}

	void TearDown() override
	{
		for (const char* name : kVariables) {
			// A name that is not in the map was unset before the test, so it is removed again
			// instead of being set to an empty text.
			auto saved = fSaved.find(name);
			if (saved != fSaved.end())
				setenv(name, saved->second.c_str(), 1);
			else
				unsetenv(name);
		}
	}

	std::map<std::string, std::string> fSaved;
	TempFolder fHome;
};

// One folder code with an optional override. The first row has no variable at all, as the home
// folder comes from HOME alone.
struct MappingCase {
	directory_which which;
	const char* variable;
	// Relative to the test's home; null means the variable stays unset.
	const char* variableValue;
	// Appended to the home path as it is, so it starts with a slash, and an empty text means the
	// home itself.
	const char* expectedBelowHome;
};

TEST_F(FindDirectoryTest, MapsUserFoldersWithAndWithoutXdgVariables)
{
	const MappingCase cases[] = {
		{B_USER_DIRECTORY, nullptr, nullptr, ""},
		{B_USER_SETTINGS_DIRECTORY, "XDG_CONFIG_HOME", nullptr, "/.config"},
		{B_USER_SETTINGS_DIRECTORY, "XDG_CONFIG_HOME", "/xdg/config", "/xdg/config"},
		{B_USER_DATA_DIRECTORY, "XDG_DATA_HOME", nullptr, "/.local/share"},
		{B_USER_DATA_DIRECTORY, "XDG_DATA_HOME", "/xdg/data", "/xdg/data"},
		{B_USER_CACHE_DIRECTORY, "XDG_CACHE_HOME", nullptr, "/.cache"},
		{B_USER_CACHE_DIRECTORY, "XDG_CACHE_HOME", "/xdg/cache", "/xdg/cache"},
	};
	for (const MappingCase& c : cases) {
		SCOPED_TRACE(std::string(c.variable != nullptr ? c.variable : "HOME") + " = "
			+ (c.variableValue != nullptr ? c.variableValue : "(unset)"));
		// With the home at /tmp/t, the value "/xdg/config" sets XDG_CONFIG_HOME to
		// /tmp/t/xdg/config. That folder does not exist, and the lookup must still succeed.
		if (c.variable != nullptr && c.variableValue != nullptr)
			setenv(c.variable, (fHome.Path() + c.variableValue).c_str(), 1);
		BPath path;
		ASSERT_EQ(B_OK, find_directory(c.which, &path));
		EXPECT_EQ(fHome.Path() + c.expectedBelowHome, path.Path());
		// Rows share the environment, so each takes its variable away again. If an ASSERT leaves
		// the loop early, TearDown does it.
		if (c.variable != nullptr)
			unsetenv(c.variable);
	}
}

TEST_F(FindDirectoryTest, RelativeXdgValueIsIgnored)
{
	setenv("XDG_CONFIG_HOME", "relative/config", 1);
	BPath path;
	ASSERT_EQ(B_OK, find_directory(B_USER_SETTINGS_DIRECTORY, &path));
	// A relative value would depend on the current folder, so the default below HOME is used as if
	// the variable were unset.
	EXPECT_EQ(fHome.Path() + "/.config", path.Path());
}

TEST_F(FindDirectoryTest, CreatesOnlyWhenAsked)
{
	BPath path;
	// Success means only that the path is known: the folder need not exist when creation is not
	// asked for.
	ASSERT_EQ(B_OK, find_directory(B_USER_SETTINGS_DIRECTORY, &path, false));
	struct stat st;
	EXPECT_NE(0, stat(path.Path(), &st)) << "made without being asked";

	ASSERT_EQ(B_OK, find_directory(B_USER_SETTINGS_DIRECTORY, &path, true));
	ASSERT_EQ(0, stat(path.Path(), &st));
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// The mask drops the file type bits. What remains says that the new settings folder is open to
	// its owner alone.
	EXPECT_EQ(0700u, st.st_mode & 0777u);
}

TEST_F(FindDirectoryTest, CreateFailsWhereAFileStands)
{
	fHome.Write("file", "x");
	// The path runs through a regular file, so no folder can be made below it.
	setenv("XDG_DATA_HOME", fHome.Child("file/data").c_str(), 1);
	BPath path;
	EXPECT_EQ(B_NOT_A_DIRECTORY, find_directory(B_USER_DATA_DIRECTORY, &path, true));
	// After a failure the caller's path must be unset and not hold a folder that could not be
	// made.
	EXPECT_EQ(B_NO_INIT, path.InitCheck());
}

TEST_F(FindDirectoryTest, TempFolderFollowsTmpdir)
{
	BPath path;
	ASSERT_EQ(B_OK, find_directory(B_SYSTEM_TEMP_DIRECTORY, &path));
	// SetUp has cleared TMPDIR, so this is the fallback.
	EXPECT_STREQ("/tmp", path.Path());
	setenv("TMPDIR", fHome.Path().c_str(), 1);
	ASSERT_EQ(B_OK, find_directory(B_SYSTEM_TEMP_DIRECTORY, &path));
	EXPECT_EQ(fHome.Path(), path.Path());
}

TEST_F(FindDirectoryTest, SystemFolderFromTheVariable)
{
	setenv("KIT_SYSTEM_DIRECTORY", fHome.Path().c_str(), 1);
	BPath path;
	ASSERT_EQ(B_OK, find_directory(B_BEOS_SYSTEM_DIRECTORY, &path));
	EXPECT_EQ(fHome.Path(), path.Path());

	setenv("KIT_SYSTEM_DIRECTORY", fHome.Child("missing").c_str(), 1);
	// Creation is asked for and still refused: the system folder has to be there already, unlike
	// the user folders.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, find_directory(B_BEOS_SYSTEM_DIRECTORY, &path, true));
	struct stat st;
	EXPECT_NE(0, stat(fHome.Child("missing").c_str(), &st)) << "the system folder was made";
}

TEST_F(FindDirectoryTest, SystemFolderBesideTheRunningBinaries)
{
	const std::string binaries = RunningExecutable::Folder();
	ASSERT_FALSE(binaries.empty());
	std::string beside = binaries + "/system";
	struct stat st;
	bool made = stat(beside.c_str(), &st) != 0 && mkdir(beside.c_str(), 0755) == 0;

	BPath path;
	EXPECT_EQ(B_OK, find_directory(B_BEOS_SYSTEM_DIRECTORY, &path));
	EXPECT_EQ(beside, path.Path() != nullptr ? path.Path() : "");
	if (made)
		rmdir(beside.c_str());
}

TEST_F(FindDirectoryTest, UnknownFolderIsRefused)
{
	BPath path;
	EXPECT_EQ(B_BAD_VALUE, find_directory(static_cast<directory_which>(42), &path));
	EXPECT_EQ(B_BAD_VALUE, find_directory(B_USER_DIRECTORY, nullptr));
}

} // namespace
