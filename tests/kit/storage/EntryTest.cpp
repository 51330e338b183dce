/*
 * Runs BEntry against a real folder of files, links and link loops that SetUp builds anew for each
 * test. The tests look up paths with and without following the last link, read names, parents and
 * permissions, and remove entries. Two questions are kept apart throughout: InitCheck tells
 * whether the path could be resolved to a place, Exists whether something is there.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Entry.h>
#include <Path.h>
#include <StorageDefs.h>

#include "support/TempFolder.h"

namespace {

// A folder holding a file, a folder, and links to each, a dangling link and a chain of links.
class EntryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fTemp.Path().empty());
		fTemp.Write("file", "12345");
		ASSERT_EQ(0, mkdir(fTemp.Child("folder").c_str(), 0700));
		ASSERT_EQ(0, symlink("file", fTemp.Child("to-file").c_str()));
		// This target is absolute while the others are relative, so both ways of resolving a link
		// are covered. A relative target counts from the folder that holds the link.
		ASSERT_EQ(0, symlink(fTemp.Child("folder").c_str(), fTemp.Child("to-folder").c_str()));
		ASSERT_EQ(0, symlink("nothing", fTemp.Child("dangling").c_str()));
		ASSERT_EQ(0, symlink("to-file", fTemp.Child("chain").c_str()));
		// The two loop links point at each other. symlink does not look at its target, so the
		// first can be made before the second.
		ASSERT_EQ(0, symlink("loop-b", fTemp.Child("loop-a").c_str()));
		ASSERT_EQ(0, symlink("loop-a", fTemp.Child("loop-b").c_str()));
	}

	TempFolder fTemp;
};

// One lookup and what BEntry should say of it. resolvedName is the last part of the path
// afterwards: "chain" leads to "to-file" and then to "file" when traversed, and "dangling" ends at
// "nothing", the name its target would have.
struct LookupCase {
	const char* name;
	bool traverse;
	bool exists;
	bool isFile;
	bool isDirectory;
	bool isLink;
	const char* resolvedName;
};

TEST_F(EntryTest, FollowsLinksOnlyWhenAsked)
{
	const LookupCase cases[] = {
		{"file", false, true, true, false, false, "file"},
		{"file", true, true, true, false, false, "file"},
		{"folder", true, true, false, true, false, "folder"},
		{"to-file", false, true, false, false, true, "to-file"},
		{"to-file", true, true, true, false, false, "file"},
		{"to-folder", false, true, false, false, true, "to-folder"},
		{"to-folder", true, true, false, true, false, "folder"},
		{"chain", true, true, true, false, false, "file"},
		{"dangling", false, true, false, false, true, "dangling"},
		{"dangling", true, false, false, false, false, "nothing"},
		{"missing", true, false, false, false, false, "missing"},
	};
	char realFolder[PATH_MAX];
	ASSERT_NE(nullptr, realpath(fTemp.Path().c_str(), realFolder));
	for (const LookupCase& c : cases) {
		SCOPED_TRACE(std::string(c.name) + (c.traverse ? " traversed" : " as is"));
		BEntry entry(fTemp.Child(c.name).c_str(), c.traverse);
		// Holds even for "missing" and for a traversed "dangling": the folder is there, so the
		// entry has a valid place although nothing stands in it.
		ASSERT_EQ(B_OK, entry.InitCheck());
		EXPECT_EQ(c.exists, entry.Exists());
		EXPECT_EQ(c.isFile, entry.IsFile());
		EXPECT_EQ(c.isDirectory, entry.IsDirectory());
		EXPECT_EQ(c.isLink, entry.IsSymLink());
		BPath path;
		ASSERT_EQ(B_OK, entry.GetPath(&path));
		// The kernel's resolution gives the real folder; the lexical one keeps the given path.
		std::string name = c.resolvedName;
		EXPECT_TRUE(path == (fTemp.Child(name)).c_str()
			|| path == (std::string(realFolder) + "/" + name).c_str()) << path.Path();
	}
}

TEST_F(EntryTest, LinkLoopIsReported)
{
	// With traverse set, loop-a and loop-b lead to each other without end, so the lookup has to
	// give up with an error of its own.
	BEntry entry(fTemp.Child("loop-a").c_str(), true);
	EXPECT_EQ(B_LINK_LIMIT, entry.InitCheck());
	EXPECT_FALSE(entry.Exists());
}

TEST_F(EntryTest, MissingFolderGivesNoEntry)
{
	// Here the folder part is absent, unlike "missing" in the table above, so there is no place to
	// refer to and InitCheck itself fails.
	BEntry entry(fTemp.Child("missing/leaf").c_str());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.InitCheck());
	EXPECT_FALSE(entry.IsDirectory());

	// A regular file in the middle of a path gives a different error from a folder that is absent.
	BEntry throughFile(fTemp.Child("file/leaf").c_str());
	EXPECT_EQ(B_NOT_A_DIRECTORY, throughFile.InitCheck());
}

TEST_F(EntryTest, NamesRefsAndParents)
{
	// The ".." has to be worked out before the path is split, or the parent checked below would
	// not be the plain temp folder.
	BEntry entry(fTemp.Child("folder/../file").c_str());
	ASSERT_EQ(B_OK, entry.InitCheck());
	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(B_OK, entry.GetName(name));
	EXPECT_STREQ("file", name);

	entry_ref ref;
	ASSERT_EQ(B_OK, entry.GetRef(&ref));
	EXPECT_EQ(fTemp.Child("file"), ref.Path());
	EXPECT_STREQ("file", ref.name);
	BEntry fromRef(&ref);
	// A ref taken from an entry must lead back to an equal entry.
	EXPECT_EQ(entry, fromRef);

	BEntry parent;
	ASSERT_EQ(B_OK, entry.GetParent(&parent));
	BPath parentPath;
	parent.GetPath(&parentPath);
	EXPECT_EQ(fTemp.Path(), parentPath.Path());
	EXPECT_TRUE(parent.IsDirectory());

	BEntry root("/");
	// The root is the one folder without a parent, so walking upwards ends with this error.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, root.GetParent(&parent));
}

TEST_F(EntryTest, StatReportsPermissionsAndSize)
{
	ASSERT_EQ(0, chmod(fTemp.Child("file").c_str(), 0751));
	BEntry entry(fTemp.Child("file").c_str());
	mode_t permissions = 0;
	ASSERT_EQ(B_OK, entry.GetPermissions(&permissions));
	// The mode from stat also carries the file type, so a regular file would show 0100751 if those
	// bits were not masked off.
	EXPECT_EQ(0751u, permissions);
	off_t size = 0;
	ASSERT_EQ(B_OK, entry.GetSize(&size));
	EXPECT_EQ(5, size);

	BEntry unset;
	EXPECT_EQ(B_NO_INIT, unset.GetPermissions(&permissions));
	EXPECT_FALSE(unset.IsFile());
}

TEST_F(EntryTest, RemoveTakesFilesLinksAndEmptyFolders)
{
	// Made without traverse, so the entry stands for the link and Remove must leave the target
	// alone.
	BEntry link(fTemp.Child("to-file").c_str());
	ASSERT_EQ(B_OK, link.Remove());
	EXPECT_FALSE(link.Exists());
	EXPECT_TRUE(BEntry(fTemp.Child("file").c_str()).Exists()) << "removed the link's target";

	fTemp.Write("folder/inside", "x");
	BEntry folder(fTemp.Child("folder").c_str());
	EXPECT_EQ(B_DIRECTORY_NOT_EMPTY, folder.Remove());
	EXPECT_TRUE(folder.Exists());
}

} // namespace
