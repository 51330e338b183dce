/*
 * Checks how BPath builds one absolute path out of text: folding dots and slashes, joining a leaf,
 * appending and walking up to the root. Most of this is work on text that needs no file, so the
 * paths need not exist. Normalizing is the exception, and its test builds real folders and links.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

#include <Path.h>

#include "support/TempFolder.h"

namespace {

// A path and an optional leaf to join. A null leaf and an empty one must both leave the path as it
// is.
struct FoldCase {
	const char* path;
	const char* leaf;
	const char* expected;
	const char* expectedLeaf;
};

TEST(PathTest, FoldsDotsAndSlashesIntoOneAbsolutePath)
{
	// In "/a/./b/../c" the dot vanishes and ".." takes "b" away, which leaves "/a/c". At the root
	// ".." has nothing to take, so "/.." stays "/", whose leaf is an empty text and not null.
	const FoldCase cases[] = {
		{"/a/b", nullptr, "/a/b", "b"},
		{"/a//b/", nullptr, "/a/b", "b"},
		{"/a/./b/../c", nullptr, "/a/c", "c"},
		{"/..", nullptr, "/", ""},
		{"/", nullptr, "/", ""},
		{"/a", "b/c", "/a/b/c", "c"},
		{"/a", "../x", "/x", "x"},
		{"/a", "", "/a", "a"},
	};
	for (const FoldCase& c : cases) {
		SCOPED_TRACE(std::string(c.path) + " + " + (c.leaf != nullptr ? c.leaf : "(none)"));
		BPath path(c.path, c.leaf);
		ASSERT_EQ(B_OK, path.InitCheck());
		EXPECT_STREQ(c.expected, path.Path());
		EXPECT_STREQ(c.expectedLeaf, path.Leaf());
	}
}

TEST(PathTest, RefusesWhatNamesNoPlace)
{
	const struct {
		const char* path;
		const char* leaf;
	} cases[] = {{nullptr, nullptr}, {"", nullptr}, {"/a", "/b"}};
	// The last case fails because of its leaf: an absolute leaf cannot be joined to a path.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
		BPath path(c.path, c.leaf);
		EXPECT_EQ(B_BAD_VALUE, path.InitCheck());
		EXPECT_EQ(nullptr, path.Path());
		EXPECT_EQ(nullptr, path.Leaf());
	}
}

TEST(PathTest, RelativePathStartsAtTheCurrentFolder)
{
	char cwd[PATH_MAX];
	ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
	BPath path("x/../y");
	ASSERT_EQ(B_OK, path.InitCheck());
	// In the root the current folder already ends with the slash, and adding "/y" would give
	// "//y".
	EXPECT_EQ(std::string(cwd) == "/" ? std::string("/y") : std::string(cwd) + "/y", path.Path());
}

TEST(PathTest, AppendAddsOnlyRelativePaths)
{
	BPath path("/base");
	EXPECT_EQ(B_OK, path.Append("one/two"));
	EXPECT_STREQ("/base/one/two", path.Path());
	EXPECT_EQ(B_OK, path.Append(".."));
	EXPECT_STREQ("/base/one", path.Path());
	EXPECT_EQ(B_BAD_VALUE, path.Append("/absolute"));
	// A refused Append leaves the earlier path untouched.
	EXPECT_STREQ("/base/one", path.Path());

	BPath unset;
	EXPECT_EQ(B_NO_INIT, unset.Append("x"));
}

TEST(PathTest, GetParentWalksUpToTheRoot)
{
	BPath path("/a/b");
	BPath parent;
	ASSERT_EQ(B_OK, path.GetParent(&parent));
	EXPECT_STREQ("/a", parent.Path());
	// The same object is source and target here, so GetParent must not clear the target before it
	// has read the source.
	ASSERT_EQ(B_OK, parent.GetParent(&parent));
	EXPECT_STREQ("/", parent.Path());
	// At the root there is nothing above, and the target is unset although it is also the path
	// that was asked.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, parent.GetParent(&parent));
	EXPECT_EQ(B_NO_INIT, parent.InitCheck());
}

TEST(PathTest, NormalizeResolvesLinksInTheFolderPart)
{
	TempFolder temp;
	ASSERT_FALSE(temp.Path().empty());
	ASSERT_EQ(0, mkdir(temp.Child("real").c_str(), 0700));
	ASSERT_EQ(0, symlink("real", temp.Child("link").c_str()));

	BPath lexical(temp.Child("link").c_str(), "file");
	// Without the third argument the link stays in the path, as the file system is not asked.
	EXPECT_EQ(temp.Child("link/file"), lexical.Path());

	// No file named "file" exists. Only the folder part is resolved, so a path can be normalized
	// before its file is made.
	BPath normalized(temp.Child("link").c_str(), "file", true);
	ASSERT_EQ(B_OK, normalized.InitCheck());
	char real[PATH_MAX];
	// The temp folder may itself lie behind a link, so the expected path is resolved too.
	ASSERT_NE(nullptr, realpath(temp.Child("real").c_str(), real));
	EXPECT_EQ(std::string(real) + "/file", normalized.Path());

	// "nowhere" is absent, so the folder part cannot be resolved.
	BPath missing(temp.Child("nowhere/deeper").c_str(), nullptr, true);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, missing.InitCheck());
}

} // namespace
