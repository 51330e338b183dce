// The document of a text view on its own: where characters and words begin and end, and edits
// that keep the styles and the lines in step with the bytes.
#include <string>

#include <Font.h>
#include <TextView.h>

#include "TextBuffer.h"
#include "kit/interface/support/DesktopFixture.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};

class TextBufferTest : public DesktopFixture {
protected:
	TextBuffer* Holding(const std::string& text)
	{
		buffer.reset(new TextBuffer(*be_plain_font, kBlack));
		buffer->Insert(0, text.data(), int32(text.size()), NULL, 0);
		return buffer.get();
	}

	std::unique_ptr<TextBuffer> buffer;
};


TEST_F(TextBufferTest, CharacterBoundariesPassOverContinuationBytes)
{
	// a, e acute, euro sign, b: characters start at 0, 1, 3 and 6; the text ends at 7.
	const TextBuffer* text = Holding("a\xc3\xa9\xe2\x82\xac" "b");
	const struct {
		int32 offset;
		int32 startAtOrBefore;
		int32 next;
		int32 previous;
	} cases[] = {
		{0, 0, 1, 0},
		{1, 1, 3, 0},
		{2, 1, 3, 1},
		{3, 3, 6, 1},
		{5, 3, 6, 3},
		{6, 6, 7, 3},
		{7, 7, 7, 6},
		{50, 7, 7, 7},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.offset);
		EXPECT_EQ(text->CharStartAtOrBefore(test.offset), test.startAtOrBefore);
		EXPECT_EQ(text->NextCharOffset(test.offset), test.next);
		EXPECT_EQ(text->PreviousCharOffset(test.offset), test.previous);
	}
}


TEST_F(TextBufferTest, WordsAreLettersDigitsUnderscoresAndCharactersBeyondAscii)
{
	// "hello" 0..5, "wide_world2" 7..18, "caf" + e acute 20..25, "!" 25..26.
	const TextBuffer* text = Holding("hello, wide_world2  caf\xc3\xa9!");
	const struct {
		int32 offset;
		int32 wordStart;
		int32 wordEnd;
		int32 atStart;
		int32 atEnd;
	} cases[] = {
		{0, 0, 5, 0, 5},
		{2, 0, 5, 0, 5},
		// On the comma just after a word: the word before it.
		{5, 0, 18, 0, 5},
		// On a space after the comma: that character alone.
		{6, 0, 18, 6, 7},
		{12, 7, 18, 7, 18},
		{19, 7, 25, 19, 20},
		// Inside the two bytes of the e acute.
		{24, 20, 25, 20, 25},
		{25, 20, 26, 20, 25},
		// At the end, on the "!" after a word: the word.
		{26, 20, 26, 20, 25},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.offset);
		EXPECT_EQ(text->WordStart(test.offset), test.wordStart);
		EXPECT_EQ(text->WordEnd(test.offset), test.wordEnd);
		int32 start = -1, end = -1;
		text->WordAt(test.offset, &start, &end);
		EXPECT_EQ(start, test.atStart);
		EXPECT_EQ(end, test.atEnd);
	}
	int32 start = -1, end = -1;
	Holding("")->WordAt(0, &start, &end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 0);
}


TEST_F(TextBufferTest, IndentationIsTheLinesLeadingBlanksUpToTheOffset)
{
	const TextBuffer* text = Holding("\t  code\n  \tx\nplain");
	const struct {
		int32 offset;
		const char* indentation;
	} cases[] = {
		{0, ""},
		{2, "\t "},
		{5, "\t  "},
		{8, ""},
		{12, "  \t"},
		{16, ""},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.offset);
		EXPECT_EQ(text->Indentation(test.offset), test.indentation);
	}
}


TEST_F(TextBufferTest, EditsKeepStylesAndLinesWithTheBytes)
{
	TextBuffer* text = Holding("one\ntwo");
	BFont bold(be_bold_font);
	const text_run redBold = {0, bold, kRed};
	text->Insert(7, "!!", 2, &redBold, 1);
	// New bytes without runs take the style of the byte before them.
	text->Insert(9, "?", 1, NULL, 0);
	EXPECT_EQ(text->Text(), "one\ntwo!!?");

	BFont font;
	rgb_color color;
	bool sameFont = false, sameColor = false;
	text->GetStyle(7, 10, &font, &sameFont, &color, &sameColor);
	EXPECT_TRUE(font == bold);
	EXPECT_TRUE(color == kRed);
	EXPECT_TRUE(sameFont);
	EXPECT_TRUE(sameColor);
	text->GetStyle(5, 8, NULL, &sameFont, NULL, &sameColor);
	EXPECT_FALSE(sameFont);
	EXPECT_FALSE(sameColor);

	text_run_array* runs = text->RunArray(5, 10);
	ASSERT_NE(runs, nullptr);
	ASSERT_EQ(runs->count, 2);
	EXPECT_EQ(runs->runs[0].offset, 0);
	EXPECT_TRUE(runs->runs[0].color == kBlack);
	EXPECT_EQ(runs->runs[1].offset, 2);
	EXPECT_TRUE(runs->runs[1].font == bold);
	text_run_array::Free(runs);

	EXPECT_EQ(text->Layout().CountLines(), 2);
	const TextLayout::Change joined = text->Delete(3, 4);
	EXPECT_EQ(text->Text(), "onetwo!!?");
	EXPECT_EQ(text->Layout().CountLines(), 1);
	EXPECT_EQ(joined.firstLine, 0);
	EXPECT_EQ(text->Runs().StyleAt(6).color, kRed);
	EXPECT_EQ(text->Runs().StyleAt(5).color, kBlack);

	BFont large(be_plain_font);
	large.SetSize(40);
	text->SetStyle(0, 3, &large, B_FONT_SIZE, NULL);
	EXPECT_FLOAT_EQ(text->Runs().StyleAt(0).font.Size(), 40);
	EXPECT_GT(text->Layout().LineAt(0).height, 40);
	const text_run plain = {0, *be_plain_font, kBlack};
	text->SetRuns(0, 9, &plain, 1);
	EXPECT_EQ(text->Runs().CountRuns(), 1);
	EXPECT_LT(text->Layout().LineAt(0).height, 40);
}

}
