#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Font.h>
#include <ServerFont.h>

#include "TextLayoutRuns.h"
#include "Utf8.h"

namespace {

// A page holds at most this many lines, and spans at most kPageBytes unless one line is longer:
// lines not stored are found by scanning that far.
const int32 kPageLines = 64;
const int32 kPageBytes = 8192;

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
	// Entering the run before decoding gives a font and heights even at the end of the text, as
	// for the line of an empty text.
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
		// Tab stops are multiples of fTabWidth from the line's start, so x must be measured from
		// there. With 28, a tab at x 30 advances 26 to 56; one at 28 advances a full 28.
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
		// The two parts are rounded up apart, so line heights are whole numbers: ascent 11.2 and
		// descent 2.5 with leading 0.3 make 12 + 3 = 15.
		fAscent = std::max(fAscent, std::ceil(ascent));
		fBelow = std::max(fBelow, std::ceil(descent + leading));
	}

	void Decode()
	{
		fChar = AtEnd() ? 0
			: Utf8::Decode(fText.data() + fOffset, fText.size() - size_t(fOffset), &fLength);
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
	fLineCount(0),
	fMaxWidth(0),
	fWrap(false),
	fWrapWidth(0),
	fTabWidth(28.0f),
	fScanPage(-1),
	fScanPosition(0),
	fScanOffset(0)
{
	Rebuild();
}


// Stores the setting alone: lines keep their old breaks until they are laid out again, which for
// the whole text means Rebuild().
void
TextLayout::SetWrapping(bool wrap, float width)
{
	fWrap = wrap;
	fWrapWidth = width;
}


void
TextLayout::Rebuild()
{
	fPages.clear();
	// Update() starts from an existing page and line, so a single empty one is put in before the
	// whole text is laid out as if replaced.
	std::vector<LaidLine> empty{EmptyLine(0, 0)};
	Pack(empty, 0, &fPages);
	fPages.front().firstLine = 0;
	fLineCount = 1;
	fMaxWidth = 0;
	Update(0, int32(fText.size()), int32(fText.size()));
}


// Expects the text to hold the edit already, while the pages still describe the state before it:
// old bytes start to oldEnd have become start to newEnd. Lines before the edit are kept, new ones
// are broken until they fall in step with an old page, and the pages between are replaced. The
// result names the lines laid out and tells whether those below them moved.
TextLayout::Change
TextLayout::Update(int32 start, int32 oldEnd, int32 newEnd)
{
	// Scanned positions past the edit no longer hold.
	fScanPage = -1;
	const int32 delta = newEnd - oldEnd;
	const int32 length = int32(fText.size());
	const int32 touched = LineOf(start);
	// A word wrap can pull the start of the touched line back onto the line before it.
	const int32 first = fWrap && touched > 0 ? touched - 1 : touched;
	const int32 firstPage = PageOfLine(first);
	const int32 oldPages = int32(fPages.size());

	std::vector<Page> fresh;
	// New pages replace whole old ones, so the untouched lines at the head of the first page are
	// carried over.
	std::vector<LaidLine> laid = KeptLines(firstPage, first);
	const Line firstLaid = LineAt(first);
	int32 offset = firstLaid.offset;
	double top = firstLaid.top;
	bool endsWithLineFeed = false;
	int32 kept = oldPages;
	int32 candidate = firstPage + 1;
	bool laidAny = false;
	while (true) {
		// Inserting 5 bytes at 100 makes newEnd 105 and delta 5; an old page at 900 is met when a
		// line starts at 905. The candidate need not go back, since offset grows.
		if (laidAny && offset >= newEnd) {
			// From a page start past the edit on, the text and so its breaks are the old ones.
			while (candidate < oldPages && (fPages[candidate].offset < oldEnd
					|| fPages[candidate].offset + delta < offset))
				candidate++;
			if (candidate < oldPages && fPages[candidate].offset + delta == offset) {
				kept = candidate;
				break;
			}
		}
		// A text that is empty or ends in a line feed has an empty line at its end: "a\n" has two
		// lines, at offsets 0 and 2.
		if (offset >= length) {
			if (!laidAny || endsWithLineFeed)
				laid.push_back(EmptyLine(length, top));
			break;
		}
		int32 next;
		laid.push_back(BreakLine(offset, top, &next));
		laidAny = true;
		endsWithLineFeed = laid.back().endsWithLineFeed;
		top += laid.back().line.height;
		offset = next;
		if (laid.size() >= 4 * kPageLines) {
			// Packed as they come, so that laying out a whole text never holds all its lines.
			const LaidLine last = laid.back();
			laid.pop_back();
			Pack(laid, last.line.offset, &fresh);
			laid.assign(1, last);
		}
	}
	Pack(laid, kept < oldPages ? offset : length, &fresh);

	const int32 firstLine = fPages[firstPage].firstLine;
	const int32 removedLines = (kept < oldPages ? fPages[kept].firstLine : fLineCount) - firstLine;
	int32 addedLines = 0;
	float freshWidest = 0;
	for (Page& page : fresh) {
		page.firstLine = firstLine + addedLines;
		addedLines += page.count;
		freshWidest = std::max(freshWidest, page.maxWidth);
	}
	float removedWidest = 0;
	for (int32 i = firstPage; i < kept; i++)
		removedWidest = std::max(removedWidest, fPages[i].maxWidth);
	// New top minus old top of the first page kept, read before the loop shifts it.
	const double moved = kept < oldPages ? top - fPages[kept].top : 0;
	for (int32 i = kept; i < oldPages; i++) {
		fPages[i].offset += delta;
		fPages[i].top += moved;
		fPages[i].firstLine += addedLines - removedLines;
	}
	fPages.erase(fPages.begin() + firstPage, fPages.begin() + kept);
	fPages.insert(fPages.begin() + firstPage, std::make_move_iterator(fresh.begin()),
		std::make_move_iterator(fresh.end()));
	fLineCount += addedLines - removedLines;
	// If the fresh lines reach the old maximum they set it. If a removed page held it, all pages
	// are compared again. Otherwise it lies in a page that stayed.
	if (freshWidest >= fMaxWidth)
		fMaxWidth = freshWidest;
	else if (removedWidest >= fMaxWidth)
		RecomputeMaxWidth();
	// LineOf() and LineAt() above may have stored a position, and page indexes now mean other
	// pages.
	fScanPage = -1;

	Change change;
	change.firstLine = first;
	change.lastLine = firstLine + addedLines - 1;
	change.linesBelowMoved = kept == oldPages || moved != 0 || addedLines != removedLines;
	return change;
}


// Lines go into the current page while it has room; a page stores its lines only when scanning
// for line feeds would not find them again, or when their heights differ.
void
TextLayout::Pack(const std::vector<LaidLine>& laid, int32 end, std::vector<Page>* pages) const
{
	size_t begin = 0;
	while (begin < laid.size()) {
		const int32 pageOffset = laid[begin].line.offset;
		// The first line is taken whatever its length, so the loop moves on. Lines of 3000 bytes
		// go two to a page, as a third would reach 9000.
		size_t stop = begin + 1;
		while (stop < laid.size() && int32(stop - begin) < kPageLines) {
			const int32 lineEnd = stop + 1 < laid.size() ? laid[stop + 1].line.offset : end;
			if (lineEnd - pageOffset > kPageBytes)
				break;
			stop++;
		}
		Page page;
		page.offset = pageOffset;
		page.firstLine = 0;
		page.top = laid[begin].line.top;
		page.lineHeight = laid[begin].line.height;
		page.ascent = laid[begin].line.ascent;
		page.maxWidth = 0;
		page.count = int32(stop - begin);
		page.widest = 0;
		bool uniform = true;
		for (size_t i = begin; i < stop; i++) {
			// A width of -1 from KeptLines() cannot win here, as maxWidth starts at 0.
			if (laid[i].width > page.maxWidth) {
				page.maxWidth = laid[i].width;
				page.widest = int32(i - begin);
			}
			// The page's last line may end without a feed: scanning looks for line starts inside
			// the page alone.
			uniform = uniform && laid[i].line.height == page.lineHeight
				&& laid[i].line.ascent == page.ascent
				&& (i + 1 == stop || laid[i].endsWithLineFeed);
		}
		if (!uniform) {
			page.lines = std::make_unique<std::vector<PageLine>>();
			page.lines->reserve(page.count);
			for (size_t i = begin; i < stop; i++) {
				const Line& line = laid[i].line;
				const float width = laid[i].width >= 0 ? laid[i].width
					: WidthFrom(line.offset, i + 1 < laid.size() ? laid[i + 1].line.offset : end);
				// Relative to the page, so Update() can shift a page by its offset and top without
				// touching its lines.
				page.lines->push_back(PageLine{line.offset - pageOffset, float(line.top - page.top),
					line.height, line.ascent, width});
			}
		}
		pages->push_back(std::move(page));
		begin = stop;
	}
}


// The lines of the page before first, which an edit leaves as they are. Their widths are known
// only where the page stores its lines, and for its widest line; the others get -1, which is
// never more than the widest.
std::vector<TextLayout::LaidLine>
TextLayout::KeptLines(int32 pageIndex, int32 first) const
{
	const Page& page = fPages[pageIndex];
	const int32 count = first - page.firstLine;
	std::vector<LaidLine> kept;
	kept.reserve(count + kPageLines);
	if (page.lines != nullptr) {
		for (int32 i = 0; i < count; i++) {
			const PageLine& line = (*page.lines)[i];
			const int32 offset = page.offset + line.offset;
			const int32 end = i + 1 < page.count ? page.offset + (*page.lines)[i + 1].offset
				: LineEnd(first);
			kept.push_back(LaidLine{{offset, page.top + line.top, line.height, line.ascent},
				line.width, end > offset && fText[end - 1] == '\n'});
		}
		return kept;
	}
	// Every line but the page's last ends in a line feed; when the widest line is among those
	// laid out again, the kept ones are measured.
	const bool measure = page.widest >= count;
	int32 offset = page.offset;
	for (int32 i = 0; i < count; i++) {
		// Cannot be null: the edit starts at or after the start of line first, and the feeds
		// before that are untouched.
		const char* feed = static_cast<const char*>(
			std::memchr(fText.data() + offset, '\n', fText.size() - offset));
		const int32 end = int32(feed - fText.data()) + 1;
		float width = -1;
		if (i == page.widest)
			width = page.maxWidth;
		else if (measure)
			width = WidthFrom(offset, end);
		kept.push_back(LaidLine{{offset, page.top + i * page.lineHeight, page.lineHeight,
			page.ascent}, width, true});
		offset = end;
	}
	return kept;
}


// The offset has to be the start of a line, since tabs are measured from it. A line feed ends the
// walk and adds no width; trailing spaces count.
float
TextLayout::WidthFrom(int32 offset, int32 end) const
{
	Walker walker(*this, offset);
	float x = 0;
	while (!walker.AtEnd() && walker.Offset() < end && walker.Char() != '\n') {
		x += walker.Advance(x);
		walker.Next();
	}
	return x;
}


void
TextLayout::RecomputeMaxWidth()
{
	fMaxWidth = 0;
	for (const Page& page : fPages)
		fMaxWidth = std::max(fMaxWidth, page.maxWidth);
}


float
TextLayout::Page::Height() const
{
	if (lines == nullptr)
		return count * lineHeight;
	return lines->back().top + lines->back().height;
}


// Breaks greedily: the line takes characters while they fit, then ends after the last space
// or tab it holds, or before the character that did not fit when it holds none. Spaces never
// break a line by themselves: they hang past the edge.
TextLayout::LaidLine
TextLayout::BreakLine(int32 start, double top, int32* next) const
{
	Walker walker(*this, start);
	float x = 0;
	int32 breakOffset = -1;
	float breakWidth = 0;
	bool endsWithLineFeed = false;
	while (!walker.AtEnd()) {
		const uint32 code = walker.Char();
		if (code == '\n') {
			endsWithLineFeed = true;
			walker.Next();
			break;
		}
		const float advance = walker.Advance(x);
		// A line takes one character even when that is too wide, or breaking would not advance.
		if (fWrap && !IsBreakSpace(code) && x + advance > fWrapWidth
				&& walker.Offset() > start) {
			// With wrap width 50 and characters 10 wide, "abc defg" breaks at offset 4 with width
			// 40: d reaches 50 and fits, e would reach 60.
			if (breakOffset > start) {
				*next = breakOffset;
				return LaidLine{{start, top, walker.Height(), walker.Ascent()}, breakWidth,
					false};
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
	return LaidLine{{start, top, walker.Height(), walker.Ascent()}, x, endsWithLineFeed};
}


TextLayout::LaidLine
TextLayout::EmptyLine(int32 offset, double top) const
{
	// The height comes from the run of the byte before, such as the line feed that opened this
	// line; at offset 0 it comes from the first run.
	Walker walker(*this, std::max<int32>(0, offset - 1));
	return LaidLine{{offset, top, walker.Height(), walker.Ascent()}, 0, false};
}


int32
TextLayout::PageOfLine(int32 index) const
{
	auto after = std::upper_bound(fPages.begin(), fPages.end(), index,
		[](int32 value, const Page& page) { return value < page.firstLine; });
	return std::max<int32>(0, int32(after - fPages.begin()) - 1);
}


int32
TextLayout::PageOfOffset(int32 offset) const
{
	auto after = std::upper_bound(fPages.begin(), fPages.end(), offset,
		[](int32 value, const Page& page) { return value < page.offset; });
	return std::max<int32>(0, int32(after - fPages.begin()) - 1);
}


int32
TextLayout::PageOfY(float y) const
{
	auto after = std::upper_bound(fPages.begin(), fPages.end(), y,
		[](float value, const Page& page) { return value < page.top; });
	return std::max<int32>(0, int32(after - fPages.begin()) - 1);
}


int32
TextLayout::OffsetInPage(int32 page, int32 position) const
{
	int32 at = fPages[page].offset;
	int32 found = 0;
	// Goes on from the last scan when that is not past the position, so that reading a page's
	// lines in order does not scan it from its start each time.
	if (fScanPage == page && fScanPosition <= position) {
		at = fScanOffset;
		found = fScanPosition;
	}
	const char* text = fText.data();
	const int32 length = int32(fText.size());
	while (found < position) {
		const void* feed = at < length ? std::memchr(text + at, '\n', size_t(length - at)) : NULL;
		// Only while an edit is laid out can a page's bytes be gone: no line starts there.
		if (feed == NULL)
			return length + 1;
		at = int32(static_cast<const char*>(feed) - text) + 1;
		found++;
	}
	fScanPage = page;
	fScanPosition = found;
	fScanOffset = at;
	return at;
}


TextLayout::Line
TextLayout::LineAt(int32 index) const
{
	const int32 pageIndex = PageOfLine(index);
	const Page& page = fPages[pageIndex];
	const int32 position = index - page.firstLine;
	if (page.lines != nullptr) {
		const PageLine& line = (*page.lines)[position];
		return Line{page.offset + line.offset, page.top + line.top, line.height, line.ascent};
	}
	return Line{OffsetInPage(pageIndex, position), page.top + position * page.lineHeight,
		page.lineHeight, page.ascent};
}


float
TextLayout::LineWidth(int32 index) const
{
	const Page& page = fPages[PageOfLine(index)];
	if (page.lines != nullptr)
		return (*page.lines)[index - page.firstLine].width;
	return XOf(index, LineEnd(index));
}


int32
TextLayout::LineEnd(int32 index) const
{
	return index + 1 < CountLines() ? LineAt(index + 1).offset : int32(fText.size());
}


int32
TextLayout::LineContentEnd(int32 index) const
{
	const int32 end = LineEnd(index);
	if (end <= LineAt(index).offset || index + 1 >= CountLines())
		return end;
	// Takes off the one byte of line feed, space or tab at a break, since the offset after it
	// belongs to the next line. The last line, handled above, keeps its trailing space.
	const char last = fText[end - 1];
	if (last == '\n' || last == ' ' || last == '\t')
		return end - 1;
	return end;
}


int32
TextLayout::LineOf(int32 offset) const
{
	const int32 pageIndex = PageOfOffset(offset);
	const Page& page = fPages[pageIndex];
	if (page.lines != nullptr) {
		auto after = std::upper_bound(page.lines->begin(), page.lines->end(),
			offset - page.offset,
			[](int32 value, const PageLine& line) { return value < line.offset; });
		return page.firstLine + std::max<int32>(0, int32(after - page.lines->begin()) - 1);
	}
	int32 position = 0;
	// Where the text runs out, OffsetInPage() answers length + 1, which ends the loop.
	while (position + 1 < page.count && OffsetInPage(pageIndex, position + 1) <= offset)
		position++;
	return page.firstLine + position;
}


int32
TextLayout::LineAtY(float y) const
{
	const Page& page = fPages[PageOfY(y)];
	if (page.lines != nullptr) {
		auto after = std::upper_bound(page.lines->begin(), page.lines->end(), y - page.top,
			[](float value, const PageLine& line) { return value < line.top; });
		return page.firstLine + std::max<int32>(0, int32(after - page.lines->begin()) - 1);
	}
	// With 10 lines of 15, y 100 below the page's top gives row 6, and 200 gives 13, cut to 9.
	const float rows = page.lineHeight > 0 ? std::floor((y - page.top) / page.lineHeight) : 0;
	return page.firstLine + int32(std::clamp<float>(rows, 0, float(page.count - 1)));
}


float
TextLayout::Height() const
{
	return fPages.back().top + fPages.back().Height();
}


float
TextLayout::MaxLineWidth() const
{
	return fMaxWidth;
}


float
TextLayout::XOf(int32 line, int32 offset) const
{
	return WidthFrom(LineAt(line).offset, offset);
}


int32
TextLayout::OffsetAtX(int32 line, float x) const
{
	const int32 end = LineContentEnd(line);
	Walker walker(*this, LineAt(line).offset);
	float left = 0;
	while (!walker.AtEnd() && walker.Offset() < end) {
		const float advance = walker.Advance(left);
		// The nearer edge wins: with characters 10 wide, x 4 gives the first offset and x 5 the
		// second.
		if (x < left + advance / 2)
			return walker.Offset();
		left += advance;
		walker.Next();
	}
	return std::min(walker.Offset(), end);
}

