#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <AppFileInfo.h>
#include <File.h>
#include <Message.h>
#include <Rect.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// Compiles a description into a resource file of its own, which BResources reads like a binary.
ProgramResult
Compile(const std::string& description, const std::string& output)
{
	// "--blob" asks for the bare resource data. The test of generated source calls the program
	// itself, without that option.
	return RunProgram({BuildProgram("rescomp"), description, "-o", output, "--blob"});
}

// A faulty description and the report it must cause. line counts from 1, and says is a part of the
// message, so the rest of the wording may change freely.
struct BadCase {
	const char* title;
	const char* text;
	int line;
	const char* says;
};

TEST(RescompTest, BadDescriptionNamesTheLineAndTheFault)
{
	const BadCase cases[] = {
		{"stray statement", "# fine\nstring \"x\"\n", 2, "expected 'resource"},
		{"type code of three", "resource 'ABC' 1 \"n\"\n", 1, "four characters"},
		{"id is no number", "resource 'ABCD' one \"n\"\n", 1, "32-bit number"},
		{"unclosed text", "resource 'ABCD' 1 \"n\"\n\tstring \"open\nend\n", 2, "not closed"},
		{"unknown statement", "resource 'ABCD' 1 \"n\"\n\tcolour x 3\nend\n", 2,
			"unknown statement 'colour'"},
		{"mixed kinds", "resource 'ABCD' 1 \"n\"\n\tstring \"a\"\n\tint32 4\nend\n", 3,
			"does not belong in a string resource"},
		{"unknown flag", "resource 'APPF' 1 \"f\"\n\tflags B_SINGLE_LAUNCH | B_NONE\nend\n", 2,
			"unknown flag 'B_NONE'"},
		{"missing end", "\nresource 'ABCD' 1 \"n\"\n\tstring \"a\"\n", 2, "not closed with 'end'"},
		{"empty resource", "resource 'ABCD' 1 \"n\"\nend\n", 2, "has no value"},
		{"same id twice",
			"resource 'ABCD' 1 \"a\"\n\tint32 1\nend\nresource 'ABCD' 1 \"b\"\n\tint32 2\nend\n", 6,
			"already has id 1"},
		{"row too short",
			"resource 'BBMP' 1 \"b\"\n\tbitmap cmap8 2 1\n\tcolor . 1\n\trow \".\"\nend\n", 4,
			"the row has 1 pixels, the bitmap is 2 wide"},
		{"colour not given",
			"resource 'BBMP' 1 \"b\"\n\tbitmap cmap8 2 1\n\tcolor . 1\n\trow \".x\"\nend\n", 4,
			"no colour is given for 'x'"},
		{"rows missing",
			"resource 'BBMP' 1 \"b\"\n\tbitmap cmap8 1 2\n\tcolor . 1\n\trow \".\"\nend\n", 5,
			"1 rows, its height is 2"},
		{"index out of the map",
			"resource 'BBMP' 1 \"b\"\n\tbitmap cmap8 1 1\n\tcolor . 256\nend\n", 3, "0 to 255"},
		{"missing data file", "resource 'RAWT' 1 \"d\"\n\tfile \"nowhere.bin\"\nend\n", 2,
			"cannot read"},
		{"not an image", "resource 'BBMP' 1 \"b\"\n\tbitmap rgb32 \"words.txt\"\nend\n", 2,
			"not a binary PPM image"},
	};
	for (const BadCase& c : cases) {
		SCOPED_TRACE(c.title);
		TempFolder temp;
		temp.Write("words.txt", "no picture here");
		std::string description = temp.Write("bad.rdef", c.text);
		std::string output = temp.Child("out.rsrc");
		ProgramResult result = Compile(description, output);
		ASSERT_TRUE(result.finished);
		EXPECT_EQ(1, result.exitStatus);
		std::string where = description + ":" + std::to_string(c.line) + ": ";
		EXPECT_EQ(0u, result.output.find(where)) << result.output;
		EXPECT_NE(std::string::npos, result.output.find(c.says)) << result.output;
		struct stat st;
		EXPECT_NE(0, stat(output.c_str(), &st)) << "wrote output for a bad description";
	}
}

// The archived bitmap of a resource, as the interface kit's BBitmap reads it.
struct Archive {
	// The edges are inclusive, so a bitmap 3 wide and 2 high has the frame 0, 0, 2, 1.
	BRect frame;
	// The numbers start at -1, a value that no test here expects, so a field left unread shows up.
	int32 space = -1;
	int32 flags = -1;
	int32 rowBytes = -1;
	std::vector<uint8> data;
};

// Unpacks the flattened message stored under the id and copies its fields out. It returns false if
// the resource is absent, the message is damaged, the class is not BBitmap or a field is missing.
// The archive may then be partly filled, so callers assert the result first.
bool
ReadArchive(const BResources& resources, int32 id, Archive* archive)
{
	size_t size = 0;
	const char* flat = static_cast<const char*>(resources.LoadResource('BBMP', id, &size));
	BMessage message;
	// The null check comes first, so Unflatten is not given a missing resource.
	if (flat == nullptr || message.Unflatten(flat, static_cast<ssize_t>(size)) != B_OK)
		return false;
	const char* className = nullptr;
	const void* data = nullptr;
	ssize_t dataSize = 0;
	if (message.FindString("class", &className) != B_OK || std::strcmp(className, "BBitmap") != 0
		|| message.FindRect("_frame", &archive->frame) != B_OK
		|| message.FindInt32("_cspace", &archive->space) != B_OK
		|| message.FindInt32("_bmflags", &archive->flags) != B_OK
		|| message.FindInt32("_rowbytes", &archive->rowBytes) != B_OK
		|| message.FindData("_data", B_RAW_TYPE, &data, &dataSize) != B_OK)
		return false;
	const uint8* bytes = static_cast<const uint8*>(data);
	// FindData hands out a pointer into the message, which ends with this function, so the bytes
	// are copied.
	archive->data.assign(bytes, bytes + dataSize);
	return true;
}

TEST(RescompTest, BitmapsFromAGridAndFromAPpmImage)
{
	TempFolder temp;
	// 2 by 1 pixels: pure red, then half grey.
	const char ppm[] = "P6\n# a comment\n2 1\n255\n\xff\x00\x00\x80\x80\x80";
	// The pixel bytes include zeros, which would cut a plain C string short, so the length is
	// given. The 1 taken off is the literal's own terminator.
	temp.Write("tile.ppm", std::string(ppm, sizeof(ppm) - 1));
	// Three ways to a bitmap: a grid of 32-bit colours with and without alpha, an image file named
	// relative to the description, and a grid of colour indexes whose width is no multiple of
	// four.
	std::string description = temp.Write("good.rdef",
		"resource 'BBMP' 1 \"grid\"\n"
		"\tbitmap rgb32 3 2\n"
		"\tcolor . #102030\n"
		"\tcolor o #a0b0c080\n"
		"\trow \".o.\"\n"
		"\trow \"oo.\"\n"
		"end\n"
		"resource 'BBMP' 2 \"image\"\n"
		"\tbitmap rgb32 \"tile.ppm\"\n"
		"end\n"
		"resource 'BBMP' 3 \"odd width\"\n"
		"\tbitmap cmap8 5 1\n"
		"\tcolor a 1\n"
		"\trow \"aaaaa\"\n"
		"end\n");
	std::string output = temp.Child("good.rsrc");
	ProgramResult result = Compile(description, output);
	ASSERT_EQ(0, result.exitStatus) << result.output;
	BResources resources;
	ASSERT_EQ(B_OK, resources.SetTo(output.c_str()));

	Archive grid;
	ASSERT_TRUE(ReadArchive(resources, 1, &grid));
	EXPECT_EQ(BRect(0, 0, 2, 1), grid.frame);
	// The number stored for "rgb32". The "cmap8" bitmaps further down carry 4.
	EXPECT_EQ(8, grid.space);
	// 3 pixels of 4 bytes each make 12, so two rows need the 24 bytes asserted below.
	EXPECT_EQ(12, grid.rowBytes);
	// "#102030" is written red, green, blue but lies in memory as blue, green, red. No alpha was
	// given, so it becomes 0xff; the other colour brings its own, 0x80.
	const uint8 dot[4] = {0x30, 0x20, 0x10, 0xff};
	const uint8 o[4] = {0xc0, 0xb0, 0xa0, 0x80};
	ASSERT_EQ(24u, grid.data.size());
	EXPECT_EQ(0, std::memcmp(grid.data.data(), dot, 4)) << "blue, green, red, alpha in memory";
	// The first row is ".o.", so its second pixel, 4 bytes in, has the colour of "o".
	EXPECT_EQ(0, std::memcmp(grid.data.data() + 4, o, 4));
	// The second row starts at byte 12 with "o", which shows that rows follow each other from the
	// top down.
	EXPECT_EQ(0, std::memcmp(grid.data.data() + 12, o, 4)) << "second row";

	Archive image;
	ASSERT_TRUE(ReadArchive(resources, 2, &image));
	EXPECT_EQ(BRect(0, 0, 1, 0), image.frame);
	// The image's red, ff 00 00, becomes 0, 0, ff, and each pixel gains a full alpha byte that the
	// PPM file does not have.
	EXPECT_EQ((std::vector<uint8>{0, 0, 0xff, 0xff, 0x80, 0x80, 0x80, 0xff}), image.data);

	Archive odd;
	ASSERT_TRUE(ReadArchive(resources, 3, &odd));
	EXPECT_EQ(4, odd.space);
	EXPECT_EQ(8, odd.rowBytes) << "8-bit rows are padded to four bytes";
	// Five indexes and three zero bytes of padding make up the row of 8.
	EXPECT_EQ((std::vector<uint8>{1, 1, 1, 1, 1, 0, 0, 0}), odd.data);
}

// What one description in the source tree must say about its program.
struct ShippedCase {
	const char* description;
	const char* signature;
	// When false, the flags must be reported as absent, which is not the same as flags of zero.
	bool hasFlags;
	uint32 major;
	uint32 middle;
	uint32 variety;
	const char* shortInfo;
	// Compared only over its own length, so the long text may go on after it.
	const char* longStart;
};

TEST(RescompTest, ShippedDescriptionsCarryTheProgramsIdentities)
{
	const ShippedCase cases[] = {
		{"tamblet/Tamblet.rdef", "application/x-vnd.tessel.Tamblet", true, 1, 0, B_APPV_FINAL,
			"Tamblet", "Tamblet 1.0"},
		{"nocturo/Nocturo.rdef", "application/x-vnd.tessel.nocturo", true, 0, 2, B_APPV_ALPHA,
			"Nocturo ScreenSaver", "Nocturo ScreenSaver\nversion 0.2 Alpha"},
		{"addon/TambletAddOn.rdef", "application/x-vnd.tessel.Tamblet.add-on", true, 1, 0,
			B_APPV_FINAL, "Tracker add-on", "Tracker add-on for Tamblet."},
		{"ylib/ylib.rdef", "application/x-vnd.tessel-ylib", false, 1, 0, B_APPV_FINAL, "ylib",
			"ylib 1.0"},
	};
	for (const ShippedCase& c : cases) {
		SCOPED_TRACE(c.description);
		TempFolder temp;
		std::string output = temp.Child("out.rsrc");
		// KIT_SOURCE_DIR is joined to fixed text, so the descriptions are found whatever the
		// current folder is.
		ProgramResult result = Compile(std::string(KIT_SOURCE_DIR) + "/resources/" + c.description,
			output);
		ASSERT_EQ(0, result.exitStatus) << result.output;
		BFile file(output.c_str(), B_READ_ONLY);
		BAppFileInfo info(&file);
		char signature[B_MIME_TYPE_LENGTH];
		ASSERT_EQ(B_OK, info.GetSignature(signature));
		EXPECT_STREQ(c.signature, signature);
		// Starts at a value other than the expected flag, so a call that reports success without
		// storing anything is caught.
		uint32 flags = 99;
		EXPECT_EQ(c.hasFlags ? B_OK : B_ENTRY_NOT_FOUND, info.GetAppFlags(&flags));
		if (c.hasFlags) {
			EXPECT_EQ(B_SINGLE_LAUNCH, flags);
		}
		version_info version;
		ASSERT_EQ(B_OK, info.GetVersionInfo(&version, B_APP_VERSION_KIND));
		EXPECT_EQ(c.major, version.major);
		EXPECT_EQ(c.middle, version.middle);
		EXPECT_EQ(c.variety, version.variety);
		EXPECT_STREQ(c.shortInfo, version.short_info);
		EXPECT_EQ(0, std::strncmp(c.longStart, version.long_info, std::strlen(c.longStart)));
	}
}

TEST(RescompTest, TambletTypesAndDragBarTile)
{
	TempFolder temp;
	std::string output = temp.Child("tamblet.rsrc");
	ProgramResult result = Compile(std::string(KIT_SOURCE_DIR) + "/resources/tamblet/Tamblet.rdef",
		output);
	ASSERT_EQ(0, result.exitStatus) << result.output;
	BFile file(output.c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	BMessage types;
	ASSERT_EQ(B_OK, info.GetSupportedTypes(&types));
	const char* type = nullptr;
	// Types are read by index, so their order in the description matters: plain text comes first.
	ASSERT_EQ(B_OK, types.FindString("types", 0, &type));
	EXPECT_STREQ("text/plain", type);
	ASSERT_EQ(B_OK, types.FindString("types", 1, &type));
	EXPECT_STREQ("application/octet-stream", type);

	BResources resources(&file);
	// The tile must be reachable by its name as well as by the id that ReadArchive uses.
	ASSERT_TRUE(resources.HasResource('BBMP', "BackBit"));
	Archive tile;
	ASSERT_TRUE(ReadArchive(resources, 1, &tile));
	EXPECT_EQ(BRect(0, 0, 7, 7), tile.frame);
	EXPECT_EQ(4, tile.space);
	EXPECT_EQ(1, tile.flags);
	// A width of 8 is already a multiple of four, so there is no padding and 8 rows give the 64
	// bytes checked next.
	EXPECT_EQ(8, tile.rowBytes);
	ASSERT_EQ(64u, tile.data.size());
	for (int row = 0; row < 8; row++) {
		for (int column = 0; column < 8; column++) {
			SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
			// Index 29 forms a diagonal from the top right to the bottom left, on a ground of 27.
			// In row 2 it is at column 7 - 2 = 5, which is byte 2 * 8 + 5 = 21.
			EXPECT_EQ(column == 7 - row ? 29 : 27, tile.data[row * 8 + column]);
		}
	}
}

TEST(RescompTest, GeneratedSourceAndDependencies)
{
	TempFolder temp;
	temp.Write("data.bin", "raw");
	std::string description = temp.Write("d.rdef",
		"resource 'RAWT' 1 \"d\"\n\tfile \"data.bin\"\nend\n");
	std::string source = temp.Child("d.cpp");
	std::string depfile = temp.Child("d.cpp.d");
	// Without "--blob" the output is source text. The dependency file goes to a path of its own.
	ProgramResult result = RunProgram({BuildProgram("rescomp"), description, "-o", source,
		"--depfile", depfile});
	ASSERT_EQ(0, result.exitStatus) << result.output;
	std::string text;
	{
		BFile file(source.c_str(), B_READ_ONLY);
		off_t size = 0;
		file.GetSize(&size);
		// ReadAt writes straight into the string, which therefore must have its full size
		// beforehand.
		text.resize(size);
		file.ReadAt(0, text.data(), text.size());
	}
	// Nothing refers to the array: without "retain" a link that drops unused sections loses it.
	EXPECT_NE(std::string::npos, text.find("section(\".kitrsrc\"), used, retain"));
	BFile deps(depfile.c_str(), B_READ_ONLY);
	char buffer[1024] = {};
	// One byte less than the zeroed buffer is read, so strstr finds a terminator at the end.
	deps.ReadAt(0, buffer, sizeof(buffer) - 1);
	// The colon marks the source as the target of a make rule. The data file and the description
	// must be listed as well, so that a change to either rebuilds it.
	EXPECT_NE(nullptr, std::strstr(buffer, (source + ":").c_str()));
	EXPECT_NE(nullptr, std::strstr(buffer, temp.Child("data.bin").c_str()));
	EXPECT_NE(nullptr, std::strstr(buffer, description.c_str()));
}

} // namespace
