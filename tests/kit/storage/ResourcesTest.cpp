/*
 * Reads resources back from binaries: the running test program, a second program and files that
 * hold none. BResources finds items by type and id or name, and BAppFileInfo reads signature,
 * flags, version and types on top of that. Later tests change bytes in a copy of a binary, or cut
 * and join blobs made by ResourceBlob, to show that damaged data is refused as a whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <AppFileInfo.h>
#include <File.h>
#include <Message.h>
#include <ResourceBlob.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// Binary mode matters here, as the damage test searches a program's bytes and writes them out
// again.
std::string
Content(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResourcesTest, ReadsTheRunningProgramsOwnResources)
{
	const BResources* own = BResources::ForRunningExecutable();
	ASSERT_EQ(B_OK, own->InitCheck());
	// Both calls must return the same object, which is loaded once and shared.
	EXPECT_EQ(own, BResources::ForRunningExecutable()) << "loaded twice";

	size_t size = 0;
	const char* greeting = static_cast<const char*>(own->LoadResource('CSTR', 20, &size));
	ASSERT_NE(nullptr, greeting);
	// The size counts the final zero byte, so it is taken off for the comparison. The accented
	// letter takes two bytes in UTF-8: 1 + 2 + 3 + 1 + 5 are 12, and the zero makes the 13
	// expected below.
	EXPECT_EQ(std::string("h\xc3\xa9llo\tworld"), std::string(greeting, size - 1));
	EXPECT_EQ('\0', greeting[size - 1]);
	// Equal addresses show that id and name lead to the same stored bytes.
	EXPECT_EQ(greeting, own->LoadResource('CSTR', "greeting", &size));
	EXPECT_TRUE(own->HasResource('CSTR', 21));
	EXPECT_FALSE(own->HasResource('CSTR', 22));
	EXPECT_FALSE(own->HasResource('RAWT', 20)) << "the type is part of the key";
	EXPECT_EQ(nullptr, own->LoadResource('CSTR', "nothing", &size));
	// A failed lookup also sets the size to 0, so an earlier size is not mistaken for a result.
	EXPECT_EQ(0u, size);

	int32 id = 0;
	EXPECT_TRUE(own->GetResourceInfo('CSTR', "greeting", &id, &size));
	EXPECT_EQ(20, id);
	EXPECT_EQ(13u, size);
	const char* name = nullptr;
	// Here the number is an index among the resources of this type, not an id: index 1 is the
	// second one, with id 21 and an empty name. Index 2 fails below, so there are just two.
	EXPECT_TRUE(own->GetResourceInfo('CSTR', 1, &id, &name, &size));
	EXPECT_EQ(21, id);
	EXPECT_STREQ("", name);
	EXPECT_FALSE(own->GetResourceInfo('CSTR', 2, &id, &name, &size));

	char part[5] = {};
	// Offset 6 is the tab, as the accented letter fills bytes 1 and 2. Four bytes from there are
	// the tab and "wor".
	EXPECT_EQ(4, own->ReadResource('CSTR', 20, part, 6, 4));
	EXPECT_STREQ("\twor", part);
	// Of 13 bytes only those at 10, 11 and 12 are left, so 3 are read although 8 were asked for.
	EXPECT_EQ(3, own->ReadResource('CSTR', 20, part, 10, 8)) << "cut at the end";
	EXPECT_EQ(B_ENTRY_NOT_FOUND, own->ReadResource('CSTR', 99, part, 0, 4));
}

TEST(ResourcesTest, ApplicationInformationOfTheRunningProgram)
{
	BAppFileInfo info;
	ASSERT_EQ(B_OK, info.SetToRunningExecutable());
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(B_OK, info.GetSignature(signature));
	EXPECT_STREQ("application/x-vnd.kit-test.storage", signature);
	uint32 flags = 0;
	ASSERT_EQ(B_OK, info.GetAppFlags(&flags));
	EXPECT_EQ(B_MULTIPLE_LAUNCH | B_BACKGROUND_APP, flags);

	version_info version;
	ASSERT_EQ(B_OK, info.GetVersionInfo(&version, B_APP_VERSION_KIND));
	EXPECT_EQ(2u, version.major);
	EXPECT_EQ(5u, version.middle);
	EXPECT_EQ(1u, version.minor);
	EXPECT_EQ(static_cast<uint32>(B_APPV_BETA), version.variety);
	EXPECT_EQ(3u, version.internal);
	EXPECT_STREQ("storage tests", version.short_info);
	EXPECT_STREQ("The storage tests\nof the kit.", version.long_info);
	// Only the application version is stored, and it must not be handed out as the system version.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetVersionInfo(&version, B_SYSTEM_VERSION_KIND));

	BMessage types;
	ASSERT_EQ(B_OK, info.GetSupportedTypes(&types));
	const char* type = nullptr;
	ASSERT_EQ(B_OK, types.FindString("types", 0, &type));
	EXPECT_STREQ("text/plain", type);
	ASSERT_EQ(B_OK, types.FindString("types", 1, &type));
	EXPECT_STREQ("image/png", type);
	// Index 2 must fail, which shows that the list ends after two types.
	EXPECT_NE(B_OK, types.FindString("types", 2, &type));
}

TEST(ResourcesTest, ReadsAnotherProgramsResources)
{
	BFile file(BuildProgram("resource_holder").c_str(), B_READ_ONLY);
	ASSERT_EQ(B_OK, file.InitCheck());
	BAppFileInfo info(&file);
	ASSERT_EQ(B_OK, info.InitCheck());
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(B_OK, info.GetSignature(signature));
	EXPECT_STREQ("application/x-vnd.kit-test.holder", signature);
	uint32 flags = 0;
	ASSERT_EQ(B_OK, info.GetAppFlags(&flags));
	EXPECT_EQ(B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY, flags);
	version_info version;
	// This program has signature and flags but no version, so one missing item does not spoil the
	// others.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetVersionInfo(&version, B_APP_VERSION_KIND));

	BResources resources(&file);
	size_t size = 0;
	const uint8* numbers = static_cast<const uint8*>(resources.LoadResource('RAWT', 7, &size));
	ASSERT_NE(nullptr, numbers);
	ASSERT_EQ(4u, size);
	// The lowest byte comes first, so 4 stands at the front and 1 at the back.
	EXPECT_EQ(0x04, numbers[0]) << "stored little-endian";
	EXPECT_EQ(0x01, numbers[3]);
}

TEST(ResourcesTest, FilesWithoutResources)
{
	TempFolder temp;
	const struct {
		const char* title;
		std::string path;
		status_t expected;
	} cases[] = {
		{"a binary without the section", BuildProgram("rescomp"), B_OK},
		{"a text file", temp.Write("text", "just some words, no binary at all\n"), B_BAD_DATA},
		{"an empty file", temp.Write("empty", ""), B_BAD_DATA},
		{"a missing file", temp.Child("missing"), B_ENTRY_NOT_FOUND},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		BResources resources;
		// A binary without resources is a valid but empty source and gives B_OK. A file that is no
		// binary gives an error. The count is 0 either way, so only the status tells them apart.
		EXPECT_EQ(c.expected, resources.SetTo(c.path.c_str()));
		EXPECT_EQ(0, resources.CountResources());
		size_t size = 1;
		EXPECT_EQ(nullptr, resources.LoadResource('MIMS', 1, &size));
	}
}

// Finds the resource blob inside a copy of a binary, so a test can damage it.
size_t
BlobOffset(const std::string& binary)
{
	size_t at = binary.find("KRSC");
	// The four letters may also turn up elsewhere in a binary. A blob starts at a multiple of
	// kAlignment, so other matches are passed over; npos comes back if none fits.
	while (at != std::string::npos && at % ResourceBlob::kAlignment != 0)
		at = binary.find("KRSC", at + 1);
	return at;
}

TEST(ResourcesTest, DamagedSectionIsRefused)
{
	std::string original = Content(BuildProgram("resource_holder"));
	size_t blob = BlobOffset(original);
	ASSERT_NE(std::string::npos, blob);
	// Offsets count from the "KRSC" marker: byte 4 belongs to the version, 8 to the count, 14 to
	// the blob length, and 16 + 8 + 3 = 27 to the length of a name. Each case changes one byte, so
	// the refusal can be traced to that field.
	const struct {
		const char* title;
		size_t offset;
		char value;
	} cases[] = {
		{"a count beyond the section", blob + 8, '\x7f'},
		{"an unknown format version", blob + 4, '\x09'},
		{"a name longer than the blob", blob + 16 + 8 + 3, '\x7f'},
		{"a blob length beyond the section", blob + 14, '\x01'},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		TempFolder temp;
		// Each case starts from a fresh copy, so damage does not add up.
		std::string damaged = original;
		damaged[c.offset] = c.value;
		BResources resources;
		EXPECT_EQ(B_BAD_DATA, resources.SetTo(temp.Write("holder", damaged).c_str()));
		EXPECT_EQ(0, resources.CountResources());
	}
}

TEST(ResourceBlobTest, EveryCutShortBlobIsRefused)
{
	// The items include an empty name, a negative id and data of odd sizes, so the cuts also fall
	// into uneven parts.
	std::vector<resource_item> items = {
		{'MIMS', 1, "BEOS:APP_SIG", {'a', 'b', 0}},
		{'RAWT', -4, "", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
	};
	std::vector<uint8> blob = ResourceBlob::Build(items);
	ASSERT_EQ(0u, blob.size() % ResourceBlob::kAlignment);
	// Tries each length from 1 to one byte short of the whole blob, so a cut in the header, a
	// name, the data or the final padding is noticed.
	for (size_t length = 1; length < blob.size(); length++) {
		SCOPED_TRACE(length);
		std::vector<resource_item> found;
		EXPECT_EQ(B_BAD_DATA, ResourceBlob::Parse(blob.data(), length, &found));
		// Items read before the cut must not be handed out either.
		EXPECT_TRUE(found.empty());
	}
}

TEST(ResourceBlobTest, BlobsOfSeveralObjectsFollowEachOther)
{
	std::vector<uint8> joined = ResourceBlob::Build({{'AAAA', 1, "one", {1}}});
	// Puts 16 zero bytes between the blobs, like the padding that can lie between pieces of one
	// section. Parse has to step over them to reach the second blob.
	joined.resize(joined.size() + 16, 0);
	std::vector<uint8> second = ResourceBlob::Build({{'BBBB', 2, "two", {2, 2}}});
	joined.insert(joined.end(), second.begin(), second.end());

	std::vector<resource_item> found;
	ASSERT_EQ(B_OK, ResourceBlob::Parse(joined.data(), joined.size(), &found));
	// Both blobs end up in one list, in the order in which they lie in memory.
	ASSERT_EQ(2u, found.size());
	EXPECT_EQ(static_cast<type_code>('AAAA'), found[0].type);
	EXPECT_EQ("two", found[1].name);
	EXPECT_EQ((std::vector<uint8>{2, 2}), found[1].data);
}

} // namespace
