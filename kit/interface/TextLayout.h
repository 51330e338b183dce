// The line table of a text view, kept up to date edit by edit: an edit re-lays out lines only from
// the page it touches until a page start past the edit agrees with the old one again. Widths come
// from the fonts' advance tables, never from shaping. Used on its text view's thread, with the
// window locked.
//
// Lines are kept in pages of up to kPageLines consecutive lines. A page whose lines each end in a
// line feed and share one height stores nothing per line: their starts are found again by
// scanning the page's bytes, their tops are the page's top plus whole line heights. Only pages
// with wrapped lines or mixed heights store their lines. So millions of short lines of output
// take a few bytes a page beyond their text.
#ifndef KIT_TEXT_LAYOUT_H
#define KIT_TEXT_LAYOUT_H

#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

class TextLayoutRuns;

class TextLayout {
public:
	// A line holds the bytes from its offset to the next line's offset, its line break included.
	// Tops count from the first line's top; the ascent is where the baseline lies below the top.
	// Tops are doubles: summed over millions of lines, a float stops growing.
	struct Line {
		int32 offset;
		double top;
		float height;
		float ascent;
	};

	// Which lines an update laid out again, and whether the lines after them moved up or down.
	struct Change {
		int32 firstLine;
		int32 lastLine;
		bool linesBelowMoved;
	};

	TextLayout(const std::string& text, const TextLayoutRuns& runs);

	// Lines break at line feeds only, or also before a word that would pass width.
	void SetWrapping(bool wrap, float width);
	bool Wraps() const { return fWrap; }
	float WrapWidth() const { return fWrapWidth; }
	float TabWidth() const { return fTabWidth; }
	void SetTabWidth(float width) { fTabWidth = width; }

	// Lays out the whole text again.
	void Rebuild();
	// The bytes from start to oldEnd were replaced by those now from start to newEnd; a change of
	// style only has oldEnd equal to newEnd.
	Change Update(int32 start, int32 oldEnd, int32 newEnd);

	int32 CountLines() const { return fLineCount; }
	Line LineAt(int32 index) const;
	// The width of the line's characters, measured from the advance tables.
	float LineWidth(int32 index) const;
	// The offset just after the line's last byte.
	int32 LineEnd(int32 index) const;
	// The end of the line's visible characters: before its line feed, before the space where a
	// wrapped line broke.
	int32 LineContentEnd(int32 index) const;
	// The line that holds offset; the end of the text belongs to the last line.
	int32 LineOf(int32 offset) const;
	// The line at height y (clamped to the first and last line).
	int32 LineAtY(float y) const;
	float Height() const;
	float MaxLineWidth() const;

	// Horizontal position of offset in its line, from the line's left.
	float XOf(int32 line, int32 offset) const;
	// The character boundary of the line nearest x.
	int32 OffsetAtX(int32 line, float x) const;

private:
	class Walker;

	// A line as laid out, before it goes into a page.
	struct LaidLine {
		Line line;
		float width;
		bool endsWithLineFeed;
	};

	// A stored line of a page that needs them, relative to the page's offset and top.
	struct PageLine {
		int32 offset;
		float top;
		float height;
		float ascent;
		float width;
	};

	struct Page {
		int32 offset;
		int32 firstLine;
		double top;
		// Of every line when lines is null; then also the same for all of them.
		float lineHeight;
		float ascent;
		float maxWidth;
		// The first of its lines that is maxWidth wide.
		int32 widest;
		int32 count;
		std::unique_ptr<std::vector<PageLine>> lines;

		float Height() const;
	};

	LaidLine BreakLine(int32 start, double top, int32* next) const;
	LaidLine EmptyLine(int32 offset, double top) const;

	// The page that holds the line, the offset or the height.
	int32 PageOfLine(int32 index) const;
	int32 PageOfOffset(int32 offset) const;
	int32 PageOfY(float y) const;
	// The start of the page's line at position within it; scans from a cached position when the
	// lines are not stored.
	int32 OffsetInPage(int32 page, int32 position) const;
	// Packs laid lines into pages; end is the offset just after the last one.
	void Pack(const std::vector<LaidLine>& laid, int32 end, std::vector<Page>* pages) const;
	std::vector<LaidLine> KeptLines(int32 page, int32 first) const;
	// The width of the characters from offset to end or to the first line feed.
	float WidthFrom(int32 offset, int32 end) const;
	void RecomputeMaxWidth();

	const std::string& fText;
	const TextLayoutRuns& fRuns;
	std::vector<Page> fPages;
	int32 fLineCount;
	float fMaxWidth;
	bool fWrap;
	float fWrapWidth;
	float fTabWidth;
	// The last line start found by scanning a page, so that walking its lines in order does not
	// scan from the page's start each time.
	mutable int32 fScanPage;
	mutable int32 fScanPosition;
	mutable int32 fScanOffset;
};

#endif
