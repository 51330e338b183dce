// The style runs of a text view: the font and colour of every byte of its text. Used on its text
// view's thread, with the window locked.
#ifndef KIT_TEXT_LAYOUT_RUNS_H
#define KIT_TEXT_LAYOUT_RUNS_H

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

class TextLayoutRuns {
public:
	// A run's style holds from its offset to the next run's; the first run starts at 0, and two
	// neighbours never have the same style.
	struct Run {
		int32 offset;
		BFont font;
		rgb_color color;
	};

	TextLayoutRuns(const BFont& font, rgb_color color);

	int32 CountRuns() const { return int32(fRuns.size()); }
	const Run& RunAt(int32 index) const { return fRuns[index]; }
	// The run that holds the byte at offset (the last run for the end of the text).
	int32 IndexAt(int32 offset) const;
	const Run& StyleAt(int32 offset) const { return fRuns[IndexAt(offset)]; }
	int32 RunEnd(int32 index) const;

	// length bytes came in at offset; they take the style of the byte before them (of the byte
	// after them at the start of the text) until Apply gives them their own.
	void Insert(int32 offset, int32 length);
	void Delete(int32 from, int32 to);
	// The font properties that mode names (B_FONT_ALL...) and the colour, where given, change
	// from from to to.
	void Apply(int32 from, int32 to, const BFont* font, uint32 mode, const rgb_color* color);

private:
	void SplitAt(int32 offset);
	void Merge();

	std::vector<Run> fRuns;
	int32 fLength;
};

#endif
