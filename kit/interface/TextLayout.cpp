#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include <Font.h>
#include <ServerFont.h>

#include "TextLayoutRuns.h"

namespace {

bool
IsContinuation(uint8 byte)
{
	return (byte & 0xc0) == 0x80;
}

// The code point at offset and its byte count; a broken sequence counts as one byte of U+FFFD.
uint32
DecodeAt(const std::string& text, int32 offset, int32* length)
{
	const uint8 lead = uint8(text[offset]);
	int32 count = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
	if (count == 0 || offset + count > int32(text.size())) {
		*length = 1;
		return lead < 0x80 ? lead : 0xfffd;
	}
	uint32 code = count == 1 ? lead : lead & (0x7f >> count);
	for (int32 i = 1; i < count; i++) {
		const uint8 byte = uint8(text[offset + i]);
		if (!IsContinuation(byte)) {
			*length = 1;
			return 0xfffd;
		}
		code = (code << 6) | (byte & 0x3f);
	}
	*length = count;
	return code;
}

bool
IsBreakSpace(uint32 code)
{
	return code == ' ' || code == '\t';
}

}


// Steps through the characters from an offset, knowing each one's font, and gathers the tallest
// ascent and descent of the fonts it met.
class TextLayout::Walker {
public:
	Walker(const TextLayout& layout, int32 offset)
		:
		fText(layout.fText),
		fRuns(layout.fRuns),
		fTabWidth(layout.fTabWidth),
		fOffset(offset),
		fRun(-1),
		fAscent(0),
		fBelow(0)
	{
		EnterRun(fRuns.IndexAt(offset));
		Decode();
	}

	bool AtEnd() const { return fOffset >= int32(fText.size()); }
	int32 Offset() const { return fOffset; }
	uint32 Char() const { return fChar; }
	float Ascent() const { return fAscent; }
	float Height() const { return fAscent + fBelow; }

	float Advance(float x) const
	{
		if (fChar == '\t')
			return (std::floor(x / fTabWidth) + 1) * fTabWidth - x;
		return fFont->Advance(fChar);
	}

	void Next()
	{
		fOffset += fLength;
		if (fOffset >= fRunEnd && fRun + 1 < fRuns.CountRuns() && !AtEnd())
			EnterRun(fRun + 1);
		Decode();
	}

private:
	void EnterRun(int32 index)
	{
		fRun = index;
		fRunEnd = fRuns.RunEnd(index);
		fFont = &fRuns.RunAt(index).font.ServerFontOf();
		float ascent, descent, leading;
		fFont->GetHeight(&ascent, &descent, &leading);
		fAscent = std::max(fAscent, std::ceil(ascent));
		fBelow = std::max(fBelow, std::ceil(descent + leading));
	}

	void Decode()
	{
		fChar = AtEnd() ? 0 : DecodeAt(fText, fOffset, &fLength);
	}

	const std::string& fText;
	const TextLayoutRuns& fRuns;
	float fTabWidth;
	int32 fOffset;
	int32 fLength = 1;
	uint32 fChar = 0;
	int32 fRun;
	int32 fRunEnd = 0;
	const ServerFont* fFont = NULL;
	float fAscent;
	float fBelow;
};


TextLayout::TextLayout(const std::string& text, const TextLayoutRuns& runs)
	:
	fText(text),
	fRuns(runs),
	fWrap(false),
	fWrapWidth(0),
	fTabWidth(28.0f)
{
	Rebuild();
}


void
TextLayout::SetWrapping(bool wrap, float width)
{
	fWrap = wrap;
	fWrapWidth = width;
}


void
TextLayout::Rebuild()
{
	fLines.clear();
	fLines.push_back(EmptyLine(0, 0));
	Update(0, int32(fText.size()), int32(fText.size()));
}


TextLayout::Change
TextLayout::Update(int32 start, int32 oldEnd, int32 newEnd)
{
	const int32 delta = newEnd - oldEnd;
	const int32 length = int32(fText.size());
	const int32 touched = LineOf(start);
	// A word wrap can pull the start of the touched line back onto the line before it.
	const int32 first = fWrap && touched > 0 ? touched - 1 : touched;
	const int32 oldCount = CountLines();

	std::vector<Line> fresh;
	int32 offset = fLines[first].offset;
	float top = fLines[first].top;
	bool endsWithLineFeed = false;
	int32 kept = oldCount;
	int32 candidate = first + 1;
	while (true) {
		if (!fresh.empty() && offset >= newEnd) {
			// From a line start past the edit on, the text and so its breaks are the old ones.
			while (candidate < oldCount && (fLines[candidate].offset < oldEnd
					|| fLines[candidate].offset + delta < offset))
				candidate++;
			if (candidate < oldCount && fLines[candidate].offset + delta == offset) {
				kept = candidate;
				break;
			}
		}
		if (offset >= length) {
			if (fresh.empty() || endsWithLineFeed)
				fresh.push_back(EmptyLine(length, top));
			break;
		}
		int32 next;
		fresh.push_back(BreakLine(offset, top, &next, &endsWithLineFeed));
		top += fresh.back().height;
		offset = next;
	}

	const float moved = kept < oldCount ? top - fLines[kept].top : 0;
	for (int32 i = kept; i < oldCount; i++) {
		fLines[i].offset += delta;
		fLines[i].top += moved;
	}
	fLines.erase(fLines.begin() + first, fLines.begin() + kept);
	fLines.insert(fLines.begin() + first, fresh.begin(), fresh.end());

	Change change;
	change.firstLine = first;
	change.lastLine = first + int32(fresh.size()) - 1;
	change.linesBelowMoved = kept == oldCount || moved != 0 || kept - first != int32(fresh.size());
	return change;
}


// Breaks greedily: the line takes characters while they fit, then ends after the last space
// or tab it holds, or before the character that did not fit when it holds none. Spaces never
// break a line by themselves: they hang past the edge.
TextLayout::Line
TextLayout::BreakLine(int32 start, float top, int32* next, bool* endsWithLineFeed) const
{
	Walker walker(*this, start);
	float x = 0;
	int32 breakOffset = -1;
	float breakWidth = 0;
	*endsWithLineFeed = false;
	while (!walker.AtEnd()) {
		const uint32 code = walker.Char();
		if (code == '\n') {
			*endsWithLineFeed = true;
			walker.Next();
			break;
		}
		const float advance = walker.Advance(x);
		if (fWrap && !IsBreakSpace(code) && x + advance > fWrapWidth
				&& walker.Offset() > start) {
			if (breakOffset > start) {
				*next = breakOffset;
				return Line{start, top, breakWidth, walker.Height(), walker.Ascent()};
			}
			break;
		}
		x += advance;
		walker.Next();
		if (IsBreakSpace(code)) {
			breakOffset = walker.Offset();
			breakWidth = x;
		}
	}
	*next = walker.Offset();
	return Line{start, top, x, walker.Height(), walker.Ascent()};
}


TextLayout::Line
TextLayout::EmptyLine(int32 offset, float top) const
{
	Walker walker(*this, std::max<int32>(0, offset - 1));
	return Line{offset, top, 0, walker.Height(), walker.Ascent()};
}


int32
TextLayout::LineEnd(int32 index) const
{
	return index + 1 < CountLines() ? fLines[index + 1].offset : int32(fText.size());
}


int32
TextLayout::LineContentEnd(int32 index) const
{
	const int32 end = LineEnd(index);
	if (end <= fLines[index].offset || index + 1 >= CountLines())
		return end;
	const char last = fText[end - 1];
	if (last == '\n' || last == ' ' || last == '\t')
		return end - 1;
	return end;
}


int32
TextLayout::LineOf(int32 offset) const
{
	auto after = std::upper_bound(fLines.begin(), fLines.end(), offset,
		[](int32 value, const Line& line) { return value < line.offset; });
	return std::max<int32>(0, int32(after - fLines.begin()) - 1);
}


int32
TextLayout::LineAtY(float y) const
{
	auto after = std::upper_bound(fLines.begin(), fLines.end(), y,
		[](float value, const Line& line) { return value < line.top; });
	return std::max<int32>(0, int32(after - fLines.begin()) - 1);
}


float
TextLayout::Height() const
{
	return fLines.back().top + fLines.back().height;
}


float
TextLayout::MaxLineWidth() const
{
	float widest = 0;
	for (const Line& line : fLines)
		widest = std::max(widest, line.width);
	return widest;
}


float
TextLayout::XOf(int32 line, int32 offset) const
{
	Walker walker(*this, fLines[line].offset);
	float x = 0;
	while (!walker.AtEnd() && walker.Offset() < offset && walker.Char() != '\n') {
		x += walker.Advance(x);
		walker.Next();
	}
	return x;
}


int32
TextLayout::OffsetAtX(int32 line, float x) const
{
	const int32 end = LineContentEnd(line);
	Walker walker(*this, fLines[line].offset);
	float left = 0;
	while (!walker.AtEnd() && walker.Offset() < end) {
		const float advance = walker.Advance(left);
		if (x < left + advance / 2)
			return walker.Offset();
		left += advance;
		walker.Next();
	}
	return std::min(walker.Offset(), end);
}


int32
TextLayout::NextCharOffset(const std::string& text, int32 offset)
{
	const int32 length = int32(text.size());
	if (offset >= length)
		return length;
	offset++;
	while (offset < length && IsContinuation(uint8(text[offset])))
		offset++;
	return offset;
}


int32
TextLayout::PreviousCharOffset(const std::string& text, int32 offset)
{
	if (offset <= 0)
		return 0;
	return CharStartAtOrBefore(text, offset - 1);
}


int32
TextLayout::CharStartAtOrBefore(const std::string& text, int32 offset)
{
	offset = std::clamp<int32>(offset, 0, int32(text.size()));
	while (offset > 0 && offset < int32(text.size()) && IsContinuation(uint8(text[offset])))
		offset--;
	return offset;
}
