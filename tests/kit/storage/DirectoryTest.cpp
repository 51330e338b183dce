/*
 * Checks BDirectory against real folders built in a TempFolder. One test walks a folder with two
 * files and a subfolder, then rewinds and asks by name; the other opens paths that are no folder.
 * The walk uses up a cursor kept in the BDirectory, so Rewind has to come before a second pass.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>

#include <Directory.h>
#include <Path.h>

#include "support/TempFolder.h"

namespace {

TEST(DirectoryTest, WalksEveryEntryOnceWithoutDots)
{
	TempFolder temp;
	temp.Write("a", "1");
	temp.Write("b", "2");
	ASSERT_EQ(0, mkdir(temp.Child("sub").c_str(), 0700));
	temp.Write("sub/hidden-below", "3");

	BDirectory folder(temp.Path().c_str());
	ASSERT_EQ(B_OK, folder.InitCheck());
	EXPECT_EQ(3, folder.CountEntries());
	std::set<std::string> seen;
	entry_ref ref;
	while (folder.GetNextRef(&ref) == B_OK) {
		// A set refuses a second copy, so insert also tells whether a name was already seen.
		EXPECT_TRUE(seen.insert(ref.name).second) << ref.name << " came twice";
		EXPECT_EQ(temp.Child(ref.name), ref.Path());
	}
	EXPECT_EQ((std::set<std::string>{"a", "b", "sub"}), seen);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, folder.GetNextRef(&ref));

	ASSERT_EQ(B_OK, folder.Rewind());
	BEntry entry;
	EXPECT_EQ(B_OK, folder.GetNextEntry(&entry));
	EXPECT_TRUE(entry.Exists());
	EXPECT_TRUE(folder.Contains("sub"));
	// The file lies inside "sub", so a match here would mean the lookup went down a level.
	EXPECT_FALSE(folder.Contains("hidden-below"));
}

TEST(DirectoryTest, RefusesWhatIsNoFolder)
{
	TempFolder temp;
	const struct {
		const char* title;
		std::string path;
		status_t expected;
	} cases[] = {
		{"a file", temp.Write("file", "x"), B_NOT_A_DIRECTORY},
		{"nothing", temp.Child("missing"), B_ENTRY_NOT_FOUND},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		BDirectory folder(c.path.c_str());
		EXPECT_EQ(c.expected, folder.InitCheck());
		entry_ref ref;
		// The error from opening comes back from the walk too, while the count is a plain 0
		// instead of an error code.
		EXPECT_EQ(c.expected, folder.GetNextRef(&ref));
		EXPECT_EQ(0, folder.CountEntries());
	}
}

} // namespace
