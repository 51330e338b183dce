#include "TextBuffer.h"

#include <algorithm>
#include <cctype>

#include <TextView.h>

#include "Utf8.h"

namespace {

bool
IsWordChar(uint8 byte)
{
	return std::isalnum(byte) || byte == '_' || byte >= 0x80;
}

bool
IsBlank(char byte)
{
	return byte == ' ' || byte == '\t';
}

}


TextBuffer::TextBuffer(const BFont& font, rgb_color color)
	:
	fRuns(font, color),
	fLayout(fText, fRuns)
{
}


void
TextBuffer::LayOut(bool wrap, float width)
{
	fLayout.SetWrapping(wrap, width);
	fLayout.Rebuild();
}


void
TextBuffer::SetTabWidth(float width)
{
	fLayout.SetTabWidth(width);
	fLayout.Rebuild();
}


TextLayout::Change
TextBuffer::Insert(int32 offset, const char* text, int32 length, const text_run* runs,
	int32 count)
{
	fText.insert(size_t(offset), text, size_t(length));
	fRuns.Insert(offset, length);
	ApplyRuns(offset, length, runs, count);
	return fLayout.Update(offset, offset, offset + length);
}


TextLayout::Change
TextBuffer::Delete(int32 from, int32 to)
{
	fText.erase(size_t(from), size_t(to - from));
	fRuns.Delete(from, to);
	return fLayout.Update(from, to, from);
}


TextLayout::Change
TextBuffer::SetStyle(int32 from, int32 to, const BFont* font, uint32 mode,
	const rgb_color* color)
{
	fRuns.Apply(from, to, font, mode, color);
	return fLayout.Update(from, to, to);
}


TextLayout::Change
TextBuffer::SetRuns(int32 offset, int32 length, const text_run* runs, int32 count)
{
	ApplyRuns(offset, length, runs, count);
	return fLayout.Update(offset, offset + length, offset + length);
}


void
TextBuffer::ApplyRuns(int32 offset, int32 length, const text_run* runs, int32 count)
{
	for (int32 i = 0; i < count; i++) {
		const int32 from = std::clamp<int32>(runs[i].offset, 0, length);
		const int32 to = i + 1 < count
			? std::clamp<int32>(runs[i + 1].offset, from, length) : length;
		fRuns.Apply(offset + from, offset + to, &runs[i].font, B_FONT_ALL, &runs[i].color);
	}
}


void
TextBuffer::GetStyle(int32 from, int32 to, BFont* font, bool* sameFont, rgb_color* color,
	bool* sameColor) const
{
	const int32 first = fRuns.IndexAt(from);
	const int32 last = to > from ? fRuns.IndexAt(to - 1) : first;
	const TextLayoutRuns::Run& run = fRuns.RunAt(first);
	if (font != NULL)
		*font = run.font;
	if (color != NULL)
		*color = run.color;
	bool fontsAgree = true;
	bool colorsAgree = true;
	for (int32 i = first + 1; i <= last; i++) {
		fontsAgree = fontsAgree && fRuns.RunAt(i).font == run.font;
		colorsAgree = colorsAgree && fRuns.RunAt(i).color == run.color;
	}
	if (sameFont != NULL)
		*sameFont = fontsAgree;
	if (sameColor != NULL)
		*sameColor = colorsAgree;
}


text_run_array*
TextBuffer::RunArray(int32 from, int32 to) const
{
	const int32 first = fRuns.IndexAt(from);
	const int32 last = to > from ? fRuns.IndexAt(to - 1) : first;
	text_run_array* array = text_run_array::Allocate(last - first + 1);
	if (array == NULL)
		return NULL;
	for (int32 i = first; i <= last; i++) {
		text_run& run = array->runs[i - first];
		run.offset = std::max(fRuns.RunAt(i).offset, from) - from;
		run.font = fRuns.RunAt(i).font;
		run.color = fRuns.RunAt(i).color;
	}
	return array;
}


int32
TextBuffer::CharStartAtOrBefore(int32 offset) const
{
	offset = std::clamp<int32>(offset, 0, Length());
	while (offset > 0 && offset < Length() && Utf8::IsContinuation(fText[offset]))
		offset--;
	return offset;
}


int32
TextBuffer::NextCharOffset(int32 offset) const
{
	const int32 length = Length();
	if (offset >= length)
		return length;
	offset = std::max<int32>(0, offset) + 1;
	while (offset < length && Utf8::IsContinuation(fText[offset]))
		offset++;
	return offset;
}


int32
TextBuffer::PreviousCharOffset(int32 offset) const
{
	if (offset <= 0)
		return 0;
	return CharStartAtOrBefore(offset - 1);
}


int32
TextBuffer::WordStart(int32 offset) const
{
	offset = std::clamp<int32>(offset, 0, Length());
	while (offset > 0 && !IsWordChar(uint8(fText[offset - 1])))
		offset--;
	while (offset > 0 && IsWordChar(uint8(fText[offset - 1])))
		offset--;
	return CharStartAtOrBefore(offset);
}


int32
TextBuffer::WordEnd(int32 offset) const
{
	const int32 length = Length();
	offset = std::clamp<int32>(offset, 0, length);
	while (offset < length && !IsWordChar(uint8(fText[offset])))
		offset++;
	while (offset < length && IsWordChar(uint8(fText[offset])))
		offset++;
	return offset;
}


void
TextBuffer::WordAt(int32 offset, int32* start, int32* end) const
{
	const int32 length = Length();
	if (length == 0) {
		*start = *end = 0;
		return;
	}
	int32 at = std::clamp<int32>(offset, 0, length - 1);
	if (!IsWordChar(uint8(fText[at])) && at > 0 && IsWordChar(uint8(fText[at - 1])))
		at--;
	if (!IsWordChar(uint8(fText[at]))) {
		*start = CharStartAtOrBefore(at);
		*end = NextCharOffset(*start);
		return;
	}
	*start = WordStart(at + 1);
	*end = WordEnd(at);
}


std::string
TextBuffer::Indentation(int32 offset) const
{
	offset = std::clamp<int32>(offset, 0, Length());
	const int32 lineStart = fLayout.LineAt(fLayout.LineOf(offset)).offset;
	int32 end = lineStart;
	while (end < offset && IsBlank(fText[end]))
		end++;
	return fText.substr(size_t(lineStart), size_t(end - lineStart));
}
