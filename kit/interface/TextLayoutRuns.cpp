/*
 * Keeps a sorted list of style runs in step with a text's bytes. Offsets shift as bytes come and
 * go, a restyled range is first cut out by splitting at both ends, and neighbours left alike are
 * merged. At least one run remains even for empty text, so every lookup finds a style.
 */
#include "TextLayoutRuns.h"

#include <algorithm>

namespace {

bool
SameStyle(const TextLayoutRuns::Run& a, const TextLayoutRuns::Run& b)
{
	return a.color == b.color && a.font == b.font;
}

}


TextLayoutRuns::TextLayoutRuns(const BFont& font, rgb_color color)
	:
	fRuns{Run{0, font, color}},
	fLength(0)
{
}


int32
TextLayoutRuns::IndexAt(int32 offset) const
{
	// With runs at 0, 5 and 9, offset 5 finds the run at 9 as the first one past it, so the run
	// before that, index 1, holds it.
	auto after = std::upper_bound(fRuns.begin(), fRuns.end(), offset,
		[](int32 value, const Run& run) { return value < run.offset; });
	return std::max<int32>(0, int32(after - fRuns.begin()) - 1);
}


int32
TextLayoutRuns::RunEnd(int32 index) const
{
	return index + 1 < CountRuns() ? fRuns[index + 1].offset : fLength;
}


void
TextLayoutRuns::Insert(int32 offset, int32 length)
{
	for (Run& run : fRuns) {
		// A run starting exactly at offset moves along, which leaves the new bytes to the run
		// before it; the run at 0 stays and takes bytes put in at the start.
		if (run.offset >= offset && run.offset > 0)
			run.offset += length;
	}
	fLength += length;
}


void
TextLayoutRuns::Delete(int32 from, int32 to)
{
	const int32 removed = to - from;
	for (Run& run : fRuns) {
		if (run.offset >= to)
			run.offset -= removed;
		else if (run.offset > from)
			run.offset = from;
	}
	// Of runs squeezed onto one offset the last one styles what follows.
	std::vector<Run> kept;
	kept.reserve(fRuns.size());
	for (size_t i = 0; i < fRuns.size(); i++) {
		if (i + 1 < fRuns.size() && fRuns[i + 1].offset == fRuns[i].offset)
			continue;
		kept.push_back(fRuns[i]);
	}
	fRuns.swap(kept);
	fLength -= removed;
	// Cutting off the tail can leave the last run starting at the new end, where it would style
	// nothing.
	if (fRuns.size() > 1 && fRuns.back().offset >= fLength && fLength > 0)
		fRuns.pop_back();
	Merge();
}


void
TextLayoutRuns::Apply(int32 from, int32 to, const BFont* font, uint32 mode,
	const rgb_color* color)
{
	if (from > to)
		return;
	SplitAt(from);
	SplitAt(to);
	// The empty text has one run, the style the first typed character will take.
	const bool everything = fLength == 0;
	for (Run& run : fRuns) {
		if (!everything && (run.offset < from || run.offset >= to))
			continue;
		if (font != NULL)
			run.font.SetTo(*font, mode);
		if (color != NULL)
			run.color = *color;
	}
	Merge();
}


// A run starting at the end of the text would style nothing, so none is made there.
void
TextLayoutRuns::SplitAt(int32 offset)
{
	if (offset <= 0 || offset >= fLength)
		return;
	const int32 index = IndexAt(offset);
	if (fRuns[index].offset == offset)
		return;
	Run copy = fRuns[index];
	copy.offset = offset;
	fRuns.insert(fRuns.begin() + index + 1, copy);
}


void
TextLayoutRuns::Merge()
{
	std::vector<Run> merged;
	merged.reserve(fRuns.size());
	for (const Run& run : fRuns) {
		if (!merged.empty() && SameStyle(merged.back(), run))
			continue;
		merged.push_back(run);
	}
	fRuns.swap(merged);
	fRuns.front().offset = 0;
}
