// The line table of a text view, kept up to date edit by edit: an edit re-lays out lines only from
// the one it touches until the breaks agree with the old ones again. Widths come from the fonts'
// advance tables, never from shaping. Used on its text view's thread, with the window locked.
#ifndef KIT_TEXT_LAYOUT_H
#define KIT_TEXT_LAYOUT_H

#include <string>
#include <vector>

#include <SupportDefs.h>

class TextLayoutRuns;

class TextLayout {
public:
	// A line holds the bytes from its offset to the next line's offset, its line break included.
	// Tops count from the first line's top; the ascent is where the baseline lies below the top.
	struct Line {
		int32 offset;
		float top;
		float width;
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

	int32 CountLines() const { return int32(fLines.size()); }
	const Line& LineAt(int32 index) const { return fLines[index]; }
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

	// Character boundaries of UTF-8 text: a continuation byte is never a boundary.
	static int32 NextCharOffset(const std::string& text, int32 offset);
	static int32 PreviousCharOffset(const std::string& text, int32 offset);
	static int32 CharStartAtOrBefore(const std::string& text, int32 offset);

private:
	class Walker;

	Line BreakLine(int32 start, float top, int32* next, bool* endsWithLineFeed) const;
	Line EmptyLine(int32 offset, float top) const;

	const std::string& fText;
	const TextLayoutRuns& fRuns;
	std::vector<Line> fLines;
	bool fWrap;
	float fWrapWidth;
	float fTabWidth;
};

#endif
