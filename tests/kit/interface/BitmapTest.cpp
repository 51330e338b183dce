/*
 * Checks that bitmaps survive archiving, turn down malformed archives and convert pixels between
 * colour spaces. TileArchive writes a valid archive by hand; the first two tests start from it,
 * either reading it back as it is or spoiling a field before BBitmap sees it. The import test
 * skips archives and writes its source pixels straight into a bitmap.
 */
#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Message.h>
#include <TypeConstants.h>

namespace {

// The archive of an 8 x 8 B_CMAP8 tile as the application's resources hold it.
BMessage
TileArchive()
{
	// Row y has its 29 at column 7 - y, so the diagonal runs from byte 7 in the first row to byte
	// 56 in the last. AddData copies the bytes, so this stack array may go away on return.
	uint8 data[64];
	for (int32 y = 0; y < 8; y++) {
		for (int32 x = 0; x < 8; x++)
			data[y * 8 + x] = x == 7 - y ? 29 : 27;
	}
	BMessage archive;
	archive.AddString("class", "BBitmap");
	archive.AddRect("_frame", BRect(0, 0, 7, 7));
	archive.AddInt32("_cspace", B_CMAP8);
	archive.AddInt32("_bmflags", 1);
	archive.AddInt32("_rowbytes", 8);
	archive.AddData("_data", B_RAW_TYPE, data, sizeof(data));
	return archive;
}

TEST(BitmapTest, BuiltFromAnArchive)
{
	BMessage archive = TileArchive();
	BArchivable* object = BBitmap::Instantiate(&archive);
	BBitmap* bitmap = dynamic_cast<BBitmap*>(object);
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->InitCheck(), B_OK);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 7, 7));
	EXPECT_EQ(bitmap->ColorSpace(), B_CMAP8);
	EXPECT_EQ(bitmap->BytesPerRow(), 8);
	EXPECT_EQ(bitmap->BitsLength(), 64);
	const uint8* bits = (const uint8*)bitmap->Bits();
	EXPECT_EQ(bits[7], 29);
	// Second row, column 7 - 1 = 6.
	EXPECT_EQ(bits[8 + 6], 29);
	EXPECT_EQ(bits[56], 29);
	EXPECT_EQ(bits[0], 27);

	// Archiving gives the same fields back.
	BMessage again;
	ASSERT_EQ(bitmap->Archive(&again), B_OK);
	BBitmap copy(&again);
	ASSERT_EQ(copy.InitCheck(), B_OK);
	EXPECT_EQ(std::vector<uint8>(bits, bits + 64),
		std::vector<uint8>((const uint8*)copy.Bits(), (const uint8*)copy.Bits() + 64));
	// bits points into this object's pixels, so the comparison with the copy has to come before
	// the delete.
	delete object;

	BMessage byName = TileArchive();
	BArchivable* made = instantiate_object(&byName);
	EXPECT_NE(dynamic_cast<BBitmap*>(made), nullptr);
	delete made;
}

TEST(BitmapTest, BadArchivesMakeNoBitmap)
{
	struct BadCase {
		const char* name;
		void (*spoil)(BMessage*);
	};
	const BadCase cases[] = {
		{"another class", [](BMessage* archive) { archive->ReplaceString("class", "BView"); }},
		{"no frame", [](BMessage* archive) { archive->RemoveName("_frame"); }},
		{"no colour space", [](BMessage* archive) { archive->RemoveName("_cspace"); }},
		{"unknown colour space", [](BMessage* archive) { archive->ReplaceInt32("_cspace", 77); }},
		{"inverted frame",
			[](BMessage* archive) { archive->ReplaceRect("_frame", BRect(0, 0, -5, 7)); }},
	};
	for (const BadCase& test : cases) {
		SCOPED_TRACE(test.name);
		BMessage archive = TileArchive();
		test.spoil(&archive);
		BArchivable* object = BBitmap::Instantiate(&archive);
		EXPECT_EQ(object, nullptr);
		// Does nothing for the expected null and frees the bitmap if one was made after all.
		delete object;
	}
	// Short data fills only what it has; the rest stays as B_BITMAP_CLEAR_TO_WHITE (the archive's
	// flags) left it, and nothing is read past the data.
	BMessage shortData = TileArchive();
	uint8 four[4] = {1, 2, 3, 4};
	shortData.RemoveName("_data");
	shortData.AddData("_data", B_RAW_TYPE, four, sizeof(four));
	BBitmap bitmap(&shortData);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	// The four bytes fill offsets 0 to 3, so offset 4 is the first one still cleared.
	EXPECT_EQ(((const uint8*)bitmap.Bits())[3], 4);
	EXPECT_EQ(((const uint8*)bitmap.Bits())[4], index_for_color(255, 255, 255));
}

TEST(BitmapTest, ImportConvertsColourSpaces)
{
	// Frame edges are inclusive, so 0 to 1 is two pixels wide.
	BBitmap source(BRect(0, 0, 1, 0), B_CMAP8);
	uint8* indices = (uint8*)source.Bits();
	indices[0] = 0;		// black
	indices[1] = 31;	// white
	BBitmap target(BRect(0, 0, 1, 0), B_RGB32);
	ASSERT_EQ(target.ImportBits(&source), B_OK);
	const uint8* pixels = (const uint8*)target.Bits();
	EXPECT_EQ(pixels[0] + pixels[1] + pixels[2], 0);
	// Four bytes make a pixel here, so the second one starts at byte 4.
	EXPECT_EQ(pixels[4], 255);
	EXPECT_EQ(pixels[6], 255);
	EXPECT_EQ(pixels[7], 255);
	BBitmap wrongSize(BRect(0, 0, 2, 0), B_RGB32);
	EXPECT_EQ(wrongSize.ImportBits(&source), B_BAD_VALUE);
}

}
