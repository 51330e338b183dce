/*
 * Checks the three system fonts and the measuring and truncating done by BFont. The tests change
 * copies of the system fonts and use no window; expected widths come from other measurements
 * rather than fixed numbers.
 */
#include <gtest/gtest.h>

#include <Font.h>
#include <String.h>

namespace {

TEST(FontTest, SystemFontsAreTheDefaults)
{
	struct FontCase {
		const char* name;
		const BFont* font;
		const char* family;
		uint16 face;
		bool fixed;
	};
	const FontCase cases[] = {
		{"plain", be_plain_font, "DejaVu Sans", B_REGULAR_FACE, false},
		{"bold", be_bold_font, "DejaVu Sans", B_BOLD_FACE, false},
		{"fixed", be_fixed_font, "DejaVu Sans Mono", B_REGULAR_FACE, true},
	};
	for (const FontCase& test : cases) {
		SCOPED_TRACE(test.name);
		font_family family;
		font_style style;
		test.font->GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(family, test.family);
		EXPECT_EQ(test.font->Size(), 12);
		EXPECT_EQ(test.font->Face(), test.face);
		EXPECT_EQ(test.font->IsFixed(), test.fixed);
		font_height height;
		test.font->GetHeight(&height);
		EXPECT_GT(height.ascent, 6);
		EXPECT_GT(height.descent, 1);
		EXPECT_LT(height.ascent + height.descent, 20);
	}
}

TEST(FontTest, SizeAndMaskedCopies)
{
	BFont font(be_plain_font);
	font.SetSize(24);
	EXPECT_EQ(font.Size(), 24);
	EXPECT_EQ(be_plain_font->Size(), 12) << "a copy leaves the system font alone";
	// Twice the size gives about twice the width; the tolerance of 2 leaves room for rounded
	// advances.
	EXPECT_NEAR(font.StringWidth("MMMM"), 2 * be_plain_font->StringWidth("MMMM"), 2);
	// The length of 3 stops the measuring after "abc".
	EXPECT_FLOAT_EQ(font.StringWidth("abcdef", 3), font.StringWidth("abc"));

	BFont sized(be_fixed_font);
	// The mask copies the size alone: the family stays as it was in the fixed font.
	sized.SetTo(font, B_FONT_SIZE);
	font_family family;
	sized.GetFamilyAndStyle(&family, NULL);
	EXPECT_STREQ(family, "DejaVu Sans Mono");
	EXPECT_EQ(sized.Size(), 24);

	BFont bold(be_plain_font);
	bold.SetFace(B_BOLD_FACE);
	EXPECT_EQ(bold.Face(), B_BOLD_FACE);
	EXPECT_GT(bold.StringWidth("Tamblet"), be_plain_font->StringWidth("Tamblet"));
}

TEST(FontTest, EscapementsAreAdvancesInEms)
{
	BFont font(be_fixed_font);
	float escapements[3];
	// The text is three characters in four bytes, as the accented letter takes two, and the count
	// is in characters.
	font.GetEscapements("a\xc3\xa9z", 3, escapements);
	float em = font.StringWidth("a") / font.Size();
	for (float escapement : escapements)
		EXPECT_NEAR(escapement, em, 0.001);
}

TEST(FontTest, TruncateKeepsTheEndsTheModeSays)
{
	const char* text = "/boot/home/projects/tamblet/source";
	BFont font(be_plain_font);
	// Room for about 15 of the text's 34 characters, so the text has to be cut in each mode.
	float width = font.StringWidth("/boot/home/proj");
	struct TruncateCase {
		uint32 mode;
		bool keepsStart;
		bool keepsEnd;
	};
	for (TruncateCase test : {TruncateCase{B_TRUNCATE_END, true, false},
			TruncateCase{B_TRUNCATE_BEGINNING, false, true},
			TruncateCase{B_TRUNCATE_MIDDLE, true, true}}) {
		SCOPED_TRACE(test.mode);
		BString truncated(text);
		font.TruncateString(&truncated, test.mode, width);
		EXPECT_LE(font.StringWidth(truncated.String()), width);
		// B_ERROR would mean that no ellipsis marks the cut.
		EXPECT_NE(truncated.FindFirst("\xe2\x80\xa6"), B_ERROR);
		EXPECT_EQ(truncated.StartsWith("/bo"), test.keepsStart) << truncated.String();
		EXPECT_EQ(truncated.EndsWith("ce"), test.keepsEnd) << truncated.String();
	}
	BString fits("short");
	font.TruncateString(&fits, B_TRUNCATE_END, 1000);
	EXPECT_STREQ(fits.String(), "short");
}

}
