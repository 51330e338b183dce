// A layout kept up to date edit by edit must agree in every line with one laid out afresh, across
// pages of unstored lines, pages that store theirs, and edits that cross page boundaries.
#include <functional>
#include <string>
#include <vector>

#include <Font.h>

#include "TextLayout.h"
#include "TextLayoutRuns.h"
#include "kit/interface/support/DesktopFixture.h"

namespace {

// Gives the numbers from `from` up to but not including `to`, each followed by a line feed.
// NumberedLines(8, 11) is "8\n9\n10\n", 7 bytes, and the final line feed leaves an empty last
// line.
std::string
NumberedLines(int from, int to)
{
	std::string text;
	for (int i = from; i < to; i++)
		text += std::to_string(i) + "\n";
	return text;
}

// The text, its runs and the layout under test, changed together as a text view changes them.
struct Edited {
	Edited(const std::string& initial, bool wrap)
		:
		text(initial),
		runs(*be_plain_font, make_color(0, 0, 0)),
		layout(text, runs)
	{
		// The runs start out knowing only a font and a colour, so they are told the length of the
		// initial text before the layout measures it.
		runs.Insert(0, int32(text.size()));
		layout.SetWrapping(wrap, 120);
		layout.Rebuild();
	}

	// Text and runs must both hold the new state before Update is called. Update takes the
	// replaced range in old offsets and the end of the new text: inserting 15 bytes at 1000 calls
	// Update(1000, 1000, 1015).
	void Replace(int32 from, int32 to, const std::string& with)
	{
		text.replace(from, to - from, with);
		runs.Delete(from, to);
		runs.Insert(from, int32(with.size()));
		layout.Update(from, to, from + int32(with.size()));
	}

	// Changes only the size, so the text keeps its length and the old and new ends passed to
	// Update are both `to`.
	void Enlarge(int32 from, int32 to)
	{
		BFont large(be_plain_font);
		large.SetSize(24);
		runs.Apply(from, to, &large, B_FONT_SIZE, NULL);
		layout.Update(from, to, to);
	}

	// Declared in the order they are needed: layout is constructed from text and runs, so both
	// must come before it.
	std::string text;
	TextLayoutRuns runs;
	TextLayout layout;
};

// Builds a second layout from the same text and runs and compares the two line by line. The line
// counts are asserted first, so the loop never asks the kept layout for a line it lacks.
void
ExpectSameAsFresh(Edited& edited, bool wrap)
{
	TextLayout fresh(edited.text, edited.runs);
	fresh.SetWrapping(wrap, 120);
	fresh.Rebuild();
	const TextLayout& kept = edited.layout;
	ASSERT_EQ(kept.CountLines(), fresh.CountLines());
	for (int32 i = 0; i < fresh.CountLines(); i++) {
		const TextLayout::Line a = kept.LineAt(i);
		const TextLayout::Line b = fresh.LineAt(i);
		ASSERT_EQ(a.offset, b.offset) << "line " << i;
		ASSERT_FLOAT_EQ(a.top, b.top) << "line " << i;
		ASSERT_FLOAT_EQ(a.height, b.height) << "line " << i;
		ASSERT_FLOAT_EQ(a.ascent, b.ascent) << "line " << i;
		ASSERT_FLOAT_EQ(kept.LineWidth(i), fresh.LineWidth(i)) << "line " << i;
		ASSERT_EQ(kept.LineEnd(i), fresh.LineEnd(i)) << "line " << i;
		ASSERT_EQ(kept.LineAtY(b.top + b.height / 2), i);
	}
	// Every seventh offset is a sample that can step over the end of the text, so the end is
	// checked on its own below and must belong to the last line.
	for (int32 offset = 0; offset <= int32(edited.text.size()); offset += 7)
		ASSERT_EQ(kept.LineOf(offset), fresh.LineOf(offset)) << "offset " << offset;
	EXPECT_EQ(kept.LineOf(int32(edited.text.size())), fresh.CountLines() - 1);
	EXPECT_FLOAT_EQ(kept.Height(), fresh.Height());
	EXPECT_FLOAT_EQ(kept.MaxLineWidth(), fresh.MaxLineWidth());
}

class TextLayoutTest : public DesktopFixture {};


TEST_F(TextLayoutTest, EditsAgreeWithAFreshLayout)
{
	const std::string prose = "a paragraph long enough to wrap several times at the width the "
		"layout is given, with words of every length and a tab\there ";
	struct Case {
		const char* name;
		std::string initial;
		std::function<void(Edited&)> edit;
	};
	const std::vector<Case> cases = {
		{"lines appended one by one", "", [](Edited& e) {
			for (int i = 0; i < 300; i++)
				e.Replace(int32(e.text.size()), int32(e.text.size()), std::to_string(i) + "\n");
		}},
		{"a chunk of a line appended, then its end", NumberedLines(0, 200), [](Edited& e) {
			// The initial text ends in a line feed, so this fills the empty last line and the next
			// call completes it.
			e.Replace(int32(e.text.size()), int32(e.text.size()), "partial");
			e.Replace(int32(e.text.size()), int32(e.text.size()), " line\n");
		}},
		{"lines inserted in the middle", NumberedLines(0, 500), [](Edited& e) {
			e.Replace(1000, 1000, "new\nlines\nhere\n");
		}},
		{"a line feed removed, joining two lines", NumberedLines(0, 500), [](Edited& e) {
			const int32 feed = int32(e.text.find('\n', 700));
			e.Replace(feed, feed + 1, "");
		}},
		{"a span across pages deleted", NumberedLines(0, 2000), [](Edited& e) {
			// Offset 300 lies inside "102" and 6000 is the start of "1422", so what is left of the
			// two lines joins into "101422".
			e.Replace(300, 6000, "");
		}},
		{"everything replaced", NumberedLines(0, 300), [](Edited& e) {
			e.Replace(0, int32(e.text.size()), NumberedLines(5, 90));
		}},
		{"a line longer than a page", NumberedLines(0, 100), [](Edited& e) {
			e.Replace(200, 200, std::string(20000, 'x'));
		}},
		{"a paragraph that wraps, edited", NumberedLines(0, 100) + prose + prose + "\n"
				+ NumberedLines(0, 100), [&](Edited& e) {
			// The numbered lines take 290 bytes, so both edits fall inside the wrapping paragraph
			// that follows them.
			e.Replace(400, 400, "inserted words ");
			e.Replace(420, 430, "");
		}},
		{"a larger font on some lines", NumberedLines(0, 400), [](Edited& e) {
			e.Enlarge(500, 520);
			e.Replace(510, 510, "more\n");
		}},
		{"the text emptied", NumberedLines(0, 100), [](Edited& e) {
			e.Replace(0, int32(e.text.size()), "");
		}},
	};
	for (bool wrap : {false, true}) {
		for (const Case& c : cases) {
			SCOPED_TRACE(std::string(c.name) + (wrap ? ", wrapping" : ""));
			Edited edited(c.initial, wrap);
			// Comparing before the edit as well shows whether a mismatch was already there or came
			// from the incremental update.
			ExpectSameAsFresh(edited, wrap);
			c.edit(edited);
			ExpectSameAsFresh(edited, wrap);
		}
	}
}

}
