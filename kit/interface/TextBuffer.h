// The document of a text view: its bytes, the style of every byte and the lines they are laid out
// in, kept in step edit by edit, and where its characters and words begin and end. Used on its
// text view's thread, with the window locked.
#ifndef KIT_TEXT_BUFFER_H
#define KIT_TEXT_BUFFER_H

#include <string>

#include <Font.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include "TextLayout.h"
#include "TextLayoutRuns.h"

struct text_run;
struct text_run_array;

class TextBuffer {
public:
	TextBuffer(const BFont& font, rgb_color color);

	const std::string& Text() const { return fText; }
	int32 Length() const { return int32(fText.size()); }
	const TextLayoutRuns& Runs() const { return fRuns; }
	const TextLayout& Layout() const { return fLayout; }

	// Each lays the whole text out again. Lines break at line feeds, and with wrap also before a
	// word that would pass width.
	void LayOut(bool wrap, float width);
	void SetTabWidth(float width);

	// Edits take offsets at character boundaries and lay out again the lines they touch, which
	// they return.
	// The new bytes take the style of the byte before them, then those of the count runs, whose
	// offsets count from offset.
	TextLayout::Change Insert(int32 offset, const char* text, int32 length, const text_run* runs,
		int32 count);
	TextLayout::Change Delete(int32 from, int32 to);
	// The font properties that mode names, and the colour where given, from from to to.
	TextLayout::Change SetStyle(int32 from, int32 to, const BFont* font, uint32 mode,
		const rgb_color* color);
	// The count runs' styles from offset to offset + length; their offsets count from offset.
	TextLayout::Change SetRuns(int32 offset, int32 length, const text_run* runs, int32 count);

	// The style from from to to: that of its first byte, and whether every byte shares its font
	// and its colour.
	void GetStyle(int32 from, int32 to, BFont* font, bool* sameFont, rgb_color* color,
		bool* sameColor) const;
	// The runs from from to to, their offsets counting from from; give it back with
	// text_run_array::Free.
	text_run_array* RunArray(int32 from, int32 to) const;

	// Character boundaries of the UTF-8 text: a continuation byte is never one. Offsets are
	// clamped to the text.
	int32 CharStartAtOrBefore(int32 offset) const;
	int32 NextCharOffset(int32 offset) const;
	int32 PreviousCharOffset(int32 offset) const;

	// Words are runs of letters, digits, '_' and characters beyond ASCII.
	// The start of the word at or before offset, passing over what is not a word.
	int32 WordStart(int32 offset) const;
	// The end of the word at or after offset, passing over what is not a word.
	int32 WordEnd(int32 offset) const;
	// The word at offset, or the one just before it; else the character there alone.
	void WordAt(int32 offset, int32* start, int32* end) const;

	// The spaces and tabs that start the line of offset, up to offset.
	std::string Indentation(int32 offset) const;

private:
	void ApplyRuns(int32 offset, int32 length, const text_run* runs, int32 count);

	std::string fText;
	TextLayoutRuns fRuns;
	TextLayout fLayout;
};

#endif
