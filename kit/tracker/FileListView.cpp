/*
 * Draws a folder's entries as rows of equal height and turns mouse and key input into a selection
 * over them. fSelected holds one flag per entry of fEntries and is indexed by the same row
 * numbers, so SetEntries replaces both together. Plain and Shift moves, by mouse, key or typed
 * letters, go through MoveCursor, while Toggle and SelectAll change the flags directly. Each of
 * these ends in Changed, which posts a message, so the window reacts after the list's own code has
 * returned.
 */
#include "FileListView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glib.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <KeyCodes.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <String.h>
#include <Window.h>

namespace {

constexpr float kIconLeft = 4;
constexpr float kIconSize = 16;
constexpr float kNameLeft = kIconLeft + kIconSize + 6;
constexpr float kSizeWidth = 80;
constexpr float kDateWidth = 130;
constexpr float kGap = 10;
// Keys typed closer together than this extend the type-ahead text.
constexpr bigtime_t kTypeAheadPause = 1000000;

const rgb_color kFolderColour = {232, 184, 72, 255};
const rgb_color kFolderEdge = {160, 116, 24, 255};
const rgb_color kPaperColour = {255, 255, 255, 255};
const rgb_color kPaperEdge = {110, 110, 110, 255};


BString
SizeText(const FolderEntry& entry)
{
	// A negative size must not reach the cast below, which would turn it into a huge unsigned
	// number.
	if (entry.isFolder || entry.size < 0)
		return BString();
	// The units the desktop's file manager and choosers show.
	gchar* text = g_format_size(static_cast<guint64>(entry.size));
	BString size(text);
	g_free(text);
	return size;
}


BString
DateText(const FolderEntry& entry)
{
	if (entry.size < 0)
		return BString();
	char text[32];
	struct tm local;
	localtime_r(&entry.modified, &local);
	strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &local);
	return BString(text);
}

}


FileListView::FileListView(BRect frame, const char* name, uint32 resizingMode)
	:
	BView(frame, name, resizingMode, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
	fCursor(-1),
	fAnchor(-1),
	fMultiple(true),
	fRowHeight(18),
	fBaseline(13),
	fLastTyped(0)
{
	// With an ascent of 11, a descent of 3 and no leading, rows are 18 high and the baseline is 13
	// below the row's top, leaving 2 pixels above and below the text.
	font_height height;
	be_plain_font->GetHeight(&height);
	fRowHeight = std::ceil(height.ascent + height.descent + height.leading) + 4;
	fBaseline = 2 + std::ceil(height.ascent);
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


FileListView::~FileListView()
{
}


void
FileListView::AttachedToWindow()
{
	BView::AttachedToWindow();
	UpdateScrollBar();
}


void
FileListView::SetEntries(std::vector<FolderEntry> entries, const std::string& folder)
{
	fEntries = std::move(entries);
	fFolder = folder;
	fSelected.assign(fEntries.size(), 0);
	fCursor = -1;
	fAnchor = -1;
	fTyped.clear();
	ScrollTo(0, 0);
	UpdateScrollBar();
	Invalidate();
	Changed();
}


void
FileListView::SetMultipleSelection(bool multiple)
{
	fMultiple = multiple;
}


std::vector<int32>
FileListView::Selection() const
{
	std::vector<int32> rows;
	for (size_t row = 0; row < fSelected.size(); row++) {
		if (fSelected[row])
			rows.push_back(static_cast<int32>(row));
	}
	return rows;
}


// Columns are measured from the right edge: in a view of width 500, sizes lie between 280 and 360
// and dates start at 370, so only the name column grows with the view.
float
FileListView::SizeColumn() const
{
	return Bounds().Width() - kDateWidth - kGap - kSizeWidth;
}


float
FileListView::DateColumn() const
{
	return Bounds().Width() - kDateWidth;
}


BRect
FileListView::RowFrame(int32 row) const
{
	// BRect edges are inclusive, so the 1 taken off keeps rows apart: at height 18, row 2 covers
	// 36 to 53 and row 3 starts at 54.
	return BRect(0, row * fRowHeight, Bounds().right, (row + 1) * fRowHeight - 1);
}


int32
FileListView::RowAt(BPoint where) const
{
	// floor keeps a point just above the list negative; a plain cast would round it to row 0.
	int32 row = static_cast<int32>(std::floor(where.y / fRowHeight));
	return row >= 0 && row < static_cast<int32>(fEntries.size()) ? row : -1;
}


int32
FileListView::VisibleRows() const
{
	return std::max(1, static_cast<int32>(Bounds().Height() / fRowHeight));
}


void
FileListView::Draw(BRect updateRect)
{
	int32 first = std::max(0, static_cast<int32>(updateRect.top / fRowHeight));
	int32 last = std::min(static_cast<int32>(fEntries.size()) - 1,
		static_cast<int32>(updateRect.bottom / fRowHeight));
	for (int32 row = first; row <= last; row++)
		DrawRow(row, RowFrame(row));
}


void
FileListView::DrawRow(int32 row, BRect frame)
{
	FolderEntry& entry = fEntries[row];
	// Details are read when a row is first drawn, into the entry itself, which spares a long
	// folder the cost for rows never seen.
	if (!entry.detailed)
		FolderListing::ReadDetails(fFolder, &entry);
	bool selected = fSelected[row] != 0;
	rgb_color background = selected
		? (IsFocus() ? ui_color(B_CONTROL_HIGHLIGHT_COLOR)
			: tint_color(ViewColor(), B_DARKEN_2_TINT))
		: ViewColor();
	rgb_color text = selected && IsFocus() ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR)
		: ui_color(B_DOCUMENT_TEXT_COLOR);
	SetHighColor(background);
	FillRect(frame);
	// Text edges blend into the low colour, so it has to match the row's background.
	SetLowColor(background);
	DrawIcon(entry.isFolder, frame);

	SetHighColor(text);
	float baseline = frame.top + fBaseline;
	BString name(entry.name.c_str());
	be_plain_font->TruncateString(&name, B_TRUNCATE_MIDDLE, SizeColumn() - kGap - kNameLeft);
	DrawString(name.String(), BPoint(kNameLeft, baseline));
	BString size = SizeText(entry);
	DrawString(size.String(), BPoint(DateColumn() - kGap - StringWidth(size.String()), baseline));
	DrawString(DateText(entry).String(), BPoint(DateColumn(), baseline));

	if (row == fCursor && IsFocus()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(frame);
	}
	SetLowColor(ViewColor());
}


// A folder with its tab, or a sheet of paper with a folded corner.
void
FileListView::DrawIcon(bool folder, BRect row)
{
	float left = kIconLeft;
	float top = row.top + std::floor((fRowHeight - kIconSize) / 2);
	if (folder) {
		BRect tab(left, top + 2, left + 6, top + 4);
		BRect body(left, top + 4, left + kIconSize - 1, top + kIconSize - 2);
		SetHighColor(kFolderColour);
		FillRect(tab);
		FillRect(body);
		SetHighColor(kFolderEdge);
		StrokeRect(body);
		StrokeLine(tab.LeftTop(), tab.RightTop());
		return;
	}
	BRect sheet(left + 2, top, left + kIconSize - 3, top + kIconSize - 1);
	SetHighColor(kPaperColour);
	FillRect(sheet);
	SetHighColor(kPaperEdge);
	StrokeRect(sheet);
	BPoint fold(sheet.right - 4, sheet.top);
	StrokeLine(fold, BPoint(fold.x, fold.y + 4));
	StrokeLine(BPoint(fold.x, fold.y + 4), BPoint(sheet.right, fold.y + 4));
}


void
FileListView::MouseDown(BPoint where)
{
	MakeFocus(true);
	BMessage* current = Window()->CurrentMessage();
	uint32 held = current != NULL ? (uint32)current->GetInt32("modifiers", 0) : 0;
	int32 clicks = current != NULL ? current->GetInt32("clicks", 1) : 1;
	int32 row = RowAt(where);
	if (row < 0)
		return;
	// The first click of a pair has already selected the row. If Control has just cleared it, the
	// second click toggles it again instead of opening.
	if (clicks >= 2 && fSelected[row]) {
		Window()->PostMessage(kInvoked);
		return;
	}
	if (fMultiple && (held & B_CONTROL_KEY) != 0)
		Toggle(row);
	else
		MoveCursor(row, fMultiple && (held & B_SHIFT_KEY) != 0);
}


// Moves cursor and anchor to the row, so a later Shift move starts here. The old cursor row is
// redrawn to lose its outline.
void
FileListView::Toggle(int32 row)
{
	fSelected[row] = !fSelected[row];
	InvalidateRow(fCursor);
	fCursor = row;
	fAnchor = row;
	InvalidateRow(row);
	Changed();
}


void
FileListView::KeyDown(const char* bytes, int32 numBytes)
{
	BMessage* current = Window()->CurrentMessage();
	uint32 held = current != NULL ? (uint32)current->GetInt32("modifiers", 0) : 0;
	int32 raw = current != NULL ? current->GetInt32("raw_char", 0) : 0;
	bool extend = fMultiple && (held & B_SHIFT_KEY) != 0;
	int32 count = static_cast<int32>(fEntries.size());
	// A blank belongs to the type-ahead text only inside a name.
	bool typed = (uint8)bytes[0] > ' ' || (bytes[0] == ' ' && !fTyped.empty());
	// The unsigned compare above lets UTF-8 bytes from 0x80 up count as text. Delete lies above
	// the blank too and is excluded by name; the arrow and paging keys lie below it.
	if ((held & (B_CONTROL_KEY | B_COMMAND_KEY)) == 0 && typed && bytes[0] != B_DELETE) {
		TypeAhead(bytes);
		return;
	}
	// Any other key ends the type-ahead text.
	fTyped.clear();
	if ((held & B_CONTROL_KEY) != 0 && raw == 'a' && fMultiple) {
		SelectAll();
		return;
	}
	// Targets are clamped to the list. With no cursor, Up and Down both reach row 0; in an empty
	// list the results are out of range and MoveCursor ignores them.
	switch (bytes[0]) {
		case B_UP_ARROW:
			MoveCursor(std::max(0, fCursor - 1), extend);
			return;
		case B_DOWN_ARROW:
			MoveCursor(std::min(count - 1, fCursor + 1), extend);
			return;
		case B_PAGE_UP:
			MoveCursor(std::max(0, fCursor - VisibleRows()), extend);
			return;
		case B_PAGE_DOWN:
			MoveCursor(std::min(count - 1, std::max(0, fCursor) + VisibleRows()), extend);
			return;
		case B_HOME:
			MoveCursor(0, extend);
			return;
		case B_END:
			MoveCursor(count - 1, extend);
			return;
		case B_ENTER:
			if (!Selection().empty())
				Window()->PostMessage(kInvoked);
			return;
		case B_BACKSPACE:
			Window()->PostMessage(kParentRequested);
			return;
		case ' ':
			if (fMultiple && (held & B_CONTROL_KEY) != 0 && fCursor >= 0) {
				Toggle(fCursor);
				return;
			}
			break;
	}
	BView::KeyDown(bytes, numBytes);
}


// The search restarts at row 0 with the whole text: among "Data" and "Docs", "d" picks "Data" and
// a quick "o" after it picks "Docs". Without a match the selection stays and the text is kept.
void
FileListView::TypeAhead(const char* bytes)
{
	bigtime_t now = system_time();
	if (now - fLastTyped > kTypeAheadPause)
		fTyped.clear();
	fLastTyped = now;
	fTyped += bytes;
	BString typed(fTyped.c_str());
	for (size_t row = 0; row < fEntries.size(); row++) {
		if (BString(fEntries[row].name.c_str()).ICompare(typed, typed.Length()) == 0) {
			MoveCursor(static_cast<int32>(row), false);
			return;
		}
	}
}


// Replaces the selection with the range from the anchor to the row. With the anchor at 5, Shift to
// row 2 selects 2 to 5 and Shift to row 8 then selects 5 to 8, because extending leaves the anchor
// alone. Callers must check fMultiple before they pass extend.
void
FileListView::MoveCursor(int32 row, bool extend)
{
	if (row < 0 || row >= static_cast<int32>(fEntries.size()))
		return;
	if (!extend || fAnchor < 0)
		fAnchor = row;
	std::fill(fSelected.begin(), fSelected.end(), 0);
	int32 from = std::min(fAnchor, row);
	int32 to = std::max(fAnchor, row);
	std::fill(fSelected.begin() + from, fSelected.begin() + to + 1, 1);
	fCursor = row;
	ScrollToRow(row);
	Invalidate();
	Changed();
}


void
FileListView::Select(int32 row, bool extend)
{
	MoveCursor(row, extend && fMultiple);
}


void
FileListView::SelectAll()
{
	std::fill(fSelected.begin(), fSelected.end(), 1);
	Invalidate();
	Changed();
}


void
FileListView::ScrollToRow(int32 row)
{
	BRect bounds = Bounds();
	BRect frame = RowFrame(row);
	// Scrolls only as far as needed: in a view of height 179 showing the top, row 12 at 216 to 233
	// moves the top to 54.
	if (frame.top < bounds.top)
		ScrollTo(0, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(0, frame.bottom - bounds.Height());
}


void
FileListView::UpdateScrollBar()
{
	BScrollView* scroller = dynamic_cast<BScrollView*>(Parent());
	BScrollBar* bar = scroller != NULL ? scroller->ScrollBar(B_VERTICAL) : NULL;
	if (bar == NULL)
		return;
	float content = fEntries.size() * fRowHeight;
	// Height() is one less than the number of pixel rows. With 100 rows of 18 and 180 visible, the
	// range is 0 to 1620 and the proportion 0.1; the large step of 162 keeps one row in sight.
	float visible = Bounds().Height() + 1;
	bar->SetRange(0, std::max(0.0f, std::ceil(content - visible)));
	bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
	bar->SetSteps(fRowHeight, std::max(fRowHeight, visible - fRowHeight));
}


void
FileListView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	UpdateScrollBar();
	Invalidate();
}


void
FileListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// Selection colours and the cursor outline depend on the focus.
	Invalidate();
}


void
FileListView::InvalidateRow(int32 row)
{
	if (row >= 0)
		Invalidate(RowFrame(row));
}


void
FileListView::Changed()
{
	if (Window() != NULL)
		Window()->PostMessage(kSelectionChanged);
}
