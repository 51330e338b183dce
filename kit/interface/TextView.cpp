#include "TextView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <AppDefs.h>
#include <Backend.h>
#include <Clipboard.h>
#include <Message.h>
#include <MessageRunner.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <ServerFont.h>
#include <String.h>
#include <Window.h>

#include "ServerLink.h"
#include "TextBuffer.h"
#include "TextUndoRecord.h"
#include "Utf8.h"

namespace {

// The runner made in UpdateCaretBlinking sends this code to the view, and MessageReceived answers
// it with BlinkCaret.
const uint32 kBlinkCaret = '_TVb';
// In microseconds: the caret changes between shown and hidden every half second.
const bigtime_t kBlinkInterval = 500000;
const char* const kPlainText = "text/plain";
// Lines longer than this many bytes are drawn only where they show, in pieces of kLinePiece.
const int32 kLongLine = 1024;
const int32 kLinePiece = 256;

// Pieces of a long line start every kLinePiece bytes from its start, moved back to a character's
// first byte.
int32
PieceBoundary(const TextBuffer& buffer, int32 lineStart, int32 index)
{
	return buffer.CharStartAtOrBefore(lineStart + index * kLinePiece);
}

// The start of the piece that holds offset.
int32
PieceStart(const TextBuffer& buffer, int32 lineStart, int32 offset)
{
	const int32 index = (offset - lineStart) / kLinePiece;
	const int32 next = PieceBoundary(buffer, lineStart, index + 1);
	return next <= offset ? next : PieceBoundary(buffer, lineStart, index);
}

// The end of the piece that holds offset.
int32
PieceEnd(const TextBuffer& buffer, int32 lineStart, int32 offset)
{
	const int32 index = (offset - lineStart) / kLinePiece;
	const int32 next = PieceBoundary(buffer, lineStart, index + 1);
	return next > offset ? next : PieceBoundary(buffer, lineStart, index + 2);
}

// The first length bytes of text, cut back to a character's first byte; text holds more.
int32
CharStartAtOrBefore(const char* text, int32 length)
{
	while (length > 0 && Utf8::IsContinuation(text[length]))
		length--;
	return length;
}

// "text/plain" data carries no terminating null by convention; the message kit may insist on
// one for B_MIME_TYPE items, so the text goes in with one when it is refused without.
void
AddPlainText(BMessage* data, const std::string& text)
{
	if (data->AddData(kPlainText, B_MIME_TYPE, text.data(), ssize_t(text.size())) != B_OK)
		data->AddData(kPlainText, B_MIME_TYPE, text.c_str(), ssize_t(text.size() + 1));
}

std::string
PlainText(const void* data, ssize_t size)
{
	// A negative size gives an empty string. One trailing null is dropped below, since
	// AddPlainText and other senders may have included it.
	std::string text(static_cast<const char*>(data), size_t(std::max<ssize_t>(0, size)));
	if (!text.empty() && text.back() == '\0')
		text.pop_back();
	return text;
}

void
Beep()
{
	ServerLink::Get()->Beep();
}

}


text_run_array*
text_run_array::Allocate(int32 count)
{
	if (count < 1)
		return NULL;
	// The struct already contains one run, hence count - 1 more. malloc constructs nothing, so
	// each run is built in place below, and the array must go back through Free, which destroys
	// the fonts before it releases the memory.
	void* memory = std::malloc(sizeof(text_run_array) + sizeof(text_run) * (count - 1));
	if (memory == NULL)
		return NULL;
	text_run_array* array = static_cast<text_run_array*>(memory);
	array->count = count;
	for (int32 i = 0; i < count; i++)
		new (&array->runs[i]) text_run{0, BFont(), make_color(0, 0, 0)};
	return array;
}


void
text_run_array::Free(text_run_array* array)
{
	if (array == NULL)
		return;
	for (int32 i = 0; i < array->count; i++)
		array->runs[i].~text_run();
	std::free(array);
}


BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
	Init(textRect, NULL, NULL);
}


BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
	Init(textRect, initialFont, initialColor);
}


void
BTextView::Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fBuffer.reset(new TextBuffer(font != NULL ? *font : *be_plain_font,
		color != NULL ? *color : make_color(0, 0, 0)));
	fTextRect = textRect;
	fRightInset = Bounds().right - textRect.right;
	fAnchor = 0;
	fCaret = 0;
	fGoalX = -1;
	fEditable = true;
	fSelectable = true;
	fStylable = false;
	fResizable = false;
	fResizeView = NULL;
	fAlignment = B_ALIGN_LEFT;
	fMaxBytes = INT32_MAX;
	fAutoindent = false;
	fDoesUndo = true;
	fUndo.reset(new TextUndoRecord);
	fTracking = false;
	fTrackAnchorStart = 0;
	fTrackAnchorEnd = 0;
	fTrackByWord = false;
	fCaretOn = false;
	fBuffer->LayOut(true, fTextRect.Width());
	LaidOut();
	SetLowColor(ViewColor());
}


BTextView::~BTextView()
{
	for (orientation posture : {B_VERTICAL, B_HORIZONTAL}) {
		// The scroll bars can outlive the view, so they are told to let go of it; the cast picks
		// the overload of SetTarget that takes a view.
		if (BScrollBar* bar = ScrollBarOf(posture))
			bar->SetTarget((BView*)NULL);
	}
}


// #pragma mark - hooks of the view


void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	SetLowColor(ViewColor());
	UpdateScrollBars();
	UpdateCaretBlinking();
}


void
BTextView::DetachedFromWindow()
{
	// Dropping the runner stops the blinking. AttachedToWindow starts it again through
	// UpdateCaretBlinking if the view is then active.
	fBlinker.reset();
	fCaretOn = false;
	fTracking = false;
	BView::DetachedFromWindow();
}


void
BTextView::SetViewColor(rgb_color color)
{
	BView::SetViewColor(color);
	SetLowColor(color);
}


void
BTextView::Draw(BRect updateRect)
{
	const int32 first = fBuffer->Layout().LineAtY(updateRect.top - fTextRect.top);
	const int32 last = fBuffer->Layout().LineAtY(updateRect.bottom - fTextRect.top);
	for (int32 line = first; line <= last; line++) {
		const float left = LineLeft(line);
		DrawLineSelection(line, left);
		DrawLine(line, left, updateRect);
	}
	DrawCaret();
}


// A long line is drawn only where the update meets it, with a margin for glyphs that reach past
// their advance: shaping a line of a hundred thousand characters at every frame would take
// seconds, and only a screenful of them can show. It is drawn in pieces that start at fixed
// places of the line, each at the position its advances give, so that a glyph lands on the same
// pixels whichever part of the line a redraw covers.
void
BTextView::DrawLine(int32 line, float left, BRect updateRect)
{
	const std::string& text = fBuffer->Text();
	const TextLayout& layout = fBuffer->Layout();
	const TextLayoutRuns& runs = fBuffer->Runs();
	const TextLayout::Line& metrics = layout.LineAt(line);
	const int32 lineStart = metrics.offset;
	int32 end = layout.LineEnd(line);
	const float baseline = fTextRect.top + metrics.top + metrics.ascent;
	const bool inPieces = end - lineStart > kLongLine;
	int32 offset = lineStart;
	float x = 0;
	if (inPieces) {
		const float margin = 4 * metrics.height;
		offset = PieceStart(*fBuffer, lineStart,
			layout.OffsetAtX(line, updateRect.left - left - margin));
		end = std::min(end, PieceEnd(*fBuffer, lineStart,
			layout.OffsetAtX(line, updateRect.right - left + margin)));
		x = layout.XOf(line, offset);
	}
	int32 run = runs.IndexAt(offset);
	while (offset < end) {
		const TextLayoutRuns::Run& style = runs.RunAt(run);
		const int32 runEnd = std::min(end, runs.RunEnd(run));
		const int32 stop = inPieces ? std::min(runEnd, PieceEnd(*fBuffer, lineStart, offset))
			: runEnd;
		// Control characters are drawn as nothing; a tab only moves the pen to its stop.
		int32 segmentEnd = offset;
		while (segmentEnd < stop && uint8(text[segmentEnd]) >= 0x20)
			segmentEnd++;
		if (segmentEnd > offset) {
			SetFont(&style.font);
			SetHighColor(style.color);
			DrawString(text.data() + offset, segmentEnd - offset, BPoint(left + x, baseline));
			x += style.font.ServerFontOf().StringWidth(text.data() + offset,
				segmentEnd - offset);
		}
		offset = segmentEnd;
		if (segmentEnd < stop) {
			if (text[segmentEnd] == '\t') {
				const float tab = layout.TabWidth();
				x = (std::floor(x / tab) + 1) * tab;
			}
			offset++;
		}
		if (offset >= runs.RunEnd(run) && run + 1 < runs.CountRuns())
			run++;
	}
}


void
BTextView::DrawLineSelection(int32 line, float left)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (start == finish || !fSelectable)
		return;
	const TextLayout::Line& metrics = fBuffer->Layout().LineAt(line);
	const int32 lineEnd = fBuffer->Layout().LineEnd(line);
	if (finish <= metrics.offset || start >= lineEnd)
		return;
	const float from = left + fBuffer->Layout().XOf(line, std::max(start, metrics.offset));
	float to = finish >= lineEnd && line + 1 < fBuffer->Layout().CountLines()
		? std::max(fTextRect.right, Bounds().right)
		: left + fBuffer->Layout().XOf(line, std::min(finish, lineEnd));
	const float top = fTextRect.top + metrics.top;
	if (to <= from)
		to = from + 1;
	SetHighColor(HighlightColor());
	FillRect(BRect(std::floor(from), top, std::ceil(to) - 1, top + metrics.height - 1));
}


void
BTextView::DrawCaret()
{
	if (!fCaretOn || fAnchor != fCaret || !fEditable || !ShowsActive())
		return;
	float height;
	const BPoint where = PointAt(fCaret, &height);
	const float x = std::floor(where.x);
	SetHighColor(fBuffer->Runs().StyleAt(std::max<int32>(0, fCaret - 1)).color);
	StrokeLine(BPoint(x, where.y), BPoint(x, where.y + height - 1));
}


float
BTextView::LineLeft(int32 line) const
{
	if (fAlignment == B_ALIGN_LEFT)
		return fTextRect.left;
	const float room = fTextRect.Width() - fBuffer->Layout().LineWidth(line);
	switch (fAlignment) {
		case B_ALIGN_RIGHT:
			return fTextRect.left + std::floor(std::max(0.0f, room));
		case B_ALIGN_CENTER:
			return fTextRect.left + std::floor(std::max(0.0f, room) / 2);
		default:
			return fTextRect.left;
	}
}


rgb_color
BTextView::HighlightColor() const
{
	const rgb_color base = ViewColor();
	return tint_color(base, ShowsActive() ? B_HIGHLIGHT_BACKGROUND_TINT : B_DARKEN_1_TINT);
}


void
BTextView::MouseDown(BPoint where)
{
	if (!IsFocus())
		MakeFocus(true);
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	const uint32 buttons = current != NULL ? uint32(current->GetInt32("buttons", 0)) : 0;
	if (buttons == B_TERTIARY_MOUSE_BUTTON) {
		PastePrimarySelection(where);
		return;
	}
	if (!fSelectable)
		return;
	const int32 clicks = current != NULL ? current->GetInt32("clicks", 1) : 1;
	const uint32 held = CurrentModifiers();
	const int32 offset = OffsetAt(where);
	fTrackByWord = false;
	if (clicks == 2) {
		fBuffer->WordAt(offset, &fTrackAnchorStart, &fTrackAnchorEnd);
		fTrackByWord = true;
		Select(fTrackAnchorStart, fTrackAnchorEnd);
	} else if (clicks >= 3) {
		const int32 line = LineAt(offset);
		fTrackAnchorStart = fBuffer->Layout().LineAt(line).offset;
		fTrackAnchorEnd = fBuffer->Layout().LineEnd(line);
		Select(fTrackAnchorStart, fTrackAnchorEnd);
	} else if ((held & B_SHIFT_KEY) != 0) {
		int32 start, finish;
		GetSelection(&start, &finish);
		fTrackAnchorStart = fTrackAnchorEnd = offset < start ? finish : start;
		TrackTo(where);
	} else {
		fTrackAnchorStart = fTrackAnchorEnd = offset;
		Select(offset, offset);
	}
	fTracking = true;
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}


void
BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fTracking)
		TrackTo(where);
}


void
BTextView::MouseUp(BPoint)
{
	// The primary selection is offered once, when the drag ends, rather than at every move.
	if (fTracking)
		OfferPrimarySelection();
	fTracking = false;
}


void
BTextView::OfferPrimarySelection() const
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (start == finish || Window() == NULL)
		return;
	ServerLink::Get()->SetPrimarySelection(BString(fBuffer->Text().data() + start,
		finish - start));
}


// Inserted where the button went down, as a paste: the caret follows it and one undo takes it
// back.
void
BTextView::PastePrimarySelection(BPoint where)
{
	if (!fEditable)
		return;
	BString selection;
	if (ServerLink::Get()->GetPrimarySelection(&selection) != B_OK || selection.Length() == 0)
		return;
	const int32 offset = OffsetAt(where);
	Select(offset, offset);
	const std::string text = PlainText(selection.String(), selection.Length());
	ReplaceSelection(text.data(), int32(text.size()), B_UNDO_PASTE);
}


void
BTextView::TrackTo(BPoint where)
{
	const int32 offset = OffsetAt(where);
	int32 from = offset;
	int32 to = offset;
	if (fTrackByWord)
		fBuffer->WordAt(offset, &from, &to);
	const int32 start = std::min(fTrackAnchorStart, from);
	const int32 finish = std::max(fTrackAnchorEnd, to);
	Select(start, finish);
	if (offset < fTrackAnchorStart)
		std::swap(fAnchor, fCaret);
	ScrollToOffset(offset);
}



uint32
BTextView::CurrentModifiers() const
{
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	// The modifiers stored in the event are those held when it happened; by the time it is handled
	// the live state may differ, so that is only the fallback.
	if (current != NULL && current->HasInt32("modifiers"))
		return uint32(current->GetInt32("modifiers", 0));
	return modifiers();
}


void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0)
		return;
	const uint8 key = uint8(bytes[0]);
	const uint32 held = CurrentModifiers();
	const bool extend = (held & B_SHIFT_KEY) != 0;
	const bool byWord = (held & (B_CONTROL_KEY | B_OPTION_KEY)) != 0;
	if ((held & B_COMMAND_KEY) != 0 && numBytes == 1 && HandleCommandKey(char(key)))
		return;
	if (!fEditable && !fSelectable) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	int32 start, finish;
	GetSelection(&start, &finish);
	switch (key) {
		case B_BACKSPACE:
			if (fEditable)
				EraseBackward();
			break;
		case B_DELETE:
			if (fEditable)
				EraseForward();
			break;
		case B_LEFT_ARROW:
			if (start != finish && !extend)
				MoveCaret(start, false);
			else {
				MoveCaret(byWord ? fBuffer->WordStart(fCaret)
					: fBuffer->PreviousCharOffset(fCaret), extend);
			}
			break;
		case B_RIGHT_ARROW:
			if (start != finish && !extend)
				MoveCaret(finish, false);
			else {
				MoveCaret(byWord ? fBuffer->WordEnd(fCaret)
					: fBuffer->NextCharOffset(fCaret), extend);
			}
			break;
		case B_UP_ARROW:
			MoveVertically(-1, extend);
			break;
		case B_DOWN_ARROW:
			MoveVertically(1, extend);
			break;
		case B_HOME:
			MoveCaret(byWord ? 0 : fBuffer->Layout().LineAt(LineAt(fCaret)).offset, extend);
			break;
		case B_END:
			MoveCaret(byWord ? TextLength()
				: fBuffer->Layout().LineContentEnd(LineAt(fCaret)), extend);
			break;
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			const float page = Bounds().Height();
			const int32 lines = std::max<int32>(1,
				int32(page / std::max(1.0f, LineHeight(CurrentLine()))) - 1);
			ScrollBy(0, key == B_PAGE_UP ? -std::min(page, Bounds().top) : page);
			MoveVertically(key == B_PAGE_UP ? -lines : lines, extend);
			break;
		}
		case B_ENTER:
		case B_TAB:
			if (fEditable)
				TypeBytes(bytes, 1);
			else
				BView::KeyDown(bytes, numBytes);
			break;
		default:
			if (key < 0x20 || !fEditable)
				BView::KeyDown(bytes, numBytes);
			else if (IsDisallowed(bytes, numBytes))
				Beep();
			else
				TypeBytes(bytes, numBytes);
			break;
	}
	// Shift with the movement keys selects as the mouse does.
	int32 newStart, newFinish;
	GetSelection(&newStart, &newFinish);
	if (extend && (newStart != start || newFinish != finish))
		OfferPrimarySelection();
}


bool
BTextView::HandleCommandKey(char key)
{
	switch (std::tolower(uint8(key))) {
		case 'a':
			SelectAll();
			return true;
		case 'c':
			Copy(be_clipboard);
			return true;
		case 'x':
			Cut(be_clipboard);
			return true;
		case 'v':
			Paste(be_clipboard);
			return true;
		case 'z':
			Undo(be_clipboard);
			return true;
		default:
			return false;
	}
}


void
BTextView::MoveCaret(int32 offset, bool extend)
{
	fGoalX = -1;
	const int32 anchor = extend ? fAnchor : offset;
	Select(std::min(anchor, offset), std::max(anchor, offset));
	fAnchor = anchor;
	fCaret = fBuffer->CharStartAtOrBefore(offset);
	ScrollToOffset(fCaret);
}


void
BTextView::MoveVertically(int32 lines, bool extend)
{
	const int32 line = LineAt(fCaret);
	if (fGoalX < 0)
		fGoalX = fBuffer->Layout().XOf(line, fCaret);
	const float goal = fGoalX;
	const int32 target = line + lines;
	int32 offset;
	if (target < 0)
		offset = 0;
	else if (target >= CountLines())
		offset = TextLength();
	else
		offset = fBuffer->Layout().OffsetAtX(target, goal);
	MoveCaret(offset, extend);
	fGoalX = goal;
}


bool
BTextView::IsDisallowed(const char* bytes, int32 numBytes) const
{
	if (fDisallowed.empty())
		return false;
	int32 size;
	// Only the first character of bytes is decoded and compared.
	const uint32 code = Utf8::Decode(bytes, size_t(numBytes), &size);
	return std::find(fDisallowed.begin(), fDisallowed.end(), code) != fDisallowed.end();
}


void
BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	int32 start, finish;
	GetSelection(&start, &finish);
	// The highlight colour depends on whether the view is active, so the selected lines are drawn
	// again when the focus changes.
	InvalidateRange(start, finish);
	UpdateCaretBlinking();
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->Invalidate();
}


void
BTextView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	int32 start, finish;
	GetSelection(&start, &finish);
	InvalidateRange(start, finish);
	UpdateCaretBlinking();
}


void
BTextView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	if (!fResizable && DoesWordWrap()) {
		const float right = Bounds().right - fRightInset;
		if (right != fTextRect.right) {
			fTextRect.right = std::max(fTextRect.left, right);
			LayoutAll();
			return;
		}
	}
	UpdateScrollBars();
}


void
BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kBlinkCaret:
			BlinkCaret();
			return;
		case B_CUT:
			Cut(be_clipboard);
			return;
		case B_COPY:
			Copy(be_clipboard);
			return;
		case B_PASTE:
			Paste(be_clipboard);
			return;
		case B_SELECT_ALL:
			SelectAll();
			OfferPrimarySelection();
			return;
		case B_UNDO:
			Undo(be_clipboard);
			return;
		case B_REDO: {
			bool isRedo = false;
			// Undo goes either way depending on its record, so a redo request is passed on only
			// when the record stands at redo.
			if (UndoState(&isRedo) != B_UNDO_UNAVAILABLE && isRedo)
				Undo(be_clipboard);
			return;
		}
		default:
			break;
	}
	const void* data = NULL;
	ssize_t size = 0;
	// Takes plain text from a drop or a data message. If a drop point is given, in screen
	// coordinates, the caret goes there first; otherwise the text replaces the current selection.
	if (fEditable && (message->what == B_SIMPLE_DATA || message->what == B_MIME_DATA)
			&& message->FindData(kPlainText, B_MIME_TYPE, &data, &size) == B_OK) {
		BPoint dropPoint;
		if (message->WasDropped())
			dropPoint = message->DropPoint();
		if (message->WasDropped() || message->FindPoint("_drop_point_", &dropPoint) == B_OK) {
			const int32 offset = OffsetAt(ConvertFromScreen(dropPoint));
			Select(offset, offset);
		}
		const std::string text = PlainText(data, size);
		ReplaceSelection(text.data(), int32(text.size()), B_UNDO_DROP);
		return;
	}
	BView::MessageReceived(message);
}


// #pragma mark - text


void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != NULL ? int32(strlen(text)) : 0, runs);
}


void
BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	fUndo->Forget();
	if (TextLength() > 0)
		DeleteText(0, TextLength());
	if (text != NULL && length > 0)
		InsertText(text, length, 0, runs);
	Select(0, 0);
	// A view scrolled along a longer text would show nothing of a shorter one.
	ScrollToOffset(0);
}


void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(text, text != NULL ? int32(strlen(text)) : 0, runs);
}


void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	Insert(start, text, length, runs);
}


void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return;
	fUndo->Forget();
	InsertText(text, length, std::clamp<int32>(offset, 0, TextLength()), runs);
}


void
BTextView::Delete()
{
	int32 start, finish;
	GetSelection(&start, &finish);
	Delete(start, finish);
}


void
BTextView::Delete(int32 start, int32 finish)
{
	start = std::clamp<int32>(start, 0, TextLength());
	finish = std::clamp<int32>(finish, 0, TextLength());
	if (start >= finish)
		return;
	fUndo->Forget();
	DeleteText(start, finish);
	SelectionChanged();
}


const char*
BTextView::Text() const
{
	return fBuffer->Text().c_str();
}


int32
BTextView::TextLength() const
{
	return int32(fBuffer->Text().size());
}


void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	offset = std::clamp<int32>(offset, 0, TextLength());
	length = std::clamp<int32>(length, 0, TextLength() - offset);
	memcpy(buffer, fBuffer->Text().data() + offset, length);
	buffer[length] = '\0';
}


uint8
BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return 0;
	return uint8(fBuffer->Text()[offset]);
}


void
BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return;
	const int32 room = fMaxBytes - TextLength();
	if (room <= 0) {
		Beep();
		return;
	}
	if (length > room) {
		length = CharStartAtOrBefore(text, room);
		if (length == 0)
			return;
	}
	// A view that is not stylable keeps every byte in the one style it has.
	const text_run* styles = NULL;
	int32 count = 0;
	if (fStylable && runs != NULL) {
		styles = runs->runs;
		count = runs->count;
	} else if (fStylable && fTypingStyle != NULL) {
		styles = fTypingStyle.get();
		count = 1;
	}
	offset = fBuffer->CharStartAtOrBefore(offset);
	const TextLayout::Change change = fBuffer->Insert(offset, text, length, styles, count);
	if (fAnchor >= offset)
		fAnchor += length;
	if (fCaret >= offset)
		fCaret += length;
	Relaid(change.firstLine, change.lastLine, change.linesBelowMoved);
}


void
BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	fromOffset = fBuffer->CharStartAtOrBefore(fromOffset);
	toOffset = fBuffer->CharStartAtOrBefore(toOffset);
	if (fromOffset >= toOffset)
		return;
	const TextLayout::Change change = fBuffer->Delete(fromOffset, toOffset);
	auto follow = [fromOffset, toOffset](int32 position) {
		if (position >= toOffset)
			return position - (toOffset - fromOffset);
		return std::min(position, fromOffset);
	};
	fAnchor = follow(fAnchor);
	fCaret = follow(fCaret);
	Relaid(change.firstLine, change.lastLine, change.linesBelowMoved);
}


// Returns the number of bytes that really went in, which the byte limit can make smaller than
// length. The undo record relies on this count.
int32
BTextView::InsertAndMeasure(const char* text, int32 length, int32 offset,
	const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return 0;
	const int32 before = TextLength();
	InsertText(text, length, offset, runs);
	return TextLength() - before;
}


void
BTextView::Relaid(int32 firstLine, int32 lastLine, bool linesBelowMoved)
{
	if (fResizable)
		UpdateTextRectWidth();
	InvalidateLines(firstLine, lastLine, linesBelowMoved);
	UpdateScrollBars();
}


// #pragma mark - editing as the user does it


// The undo record hears of the edit once it is made, with what the hooks really inserted.
void
BTextView::ReplaceSelection(const char* text, int32 length, undo_state kind)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	const std::string& bytes = fBuffer->Text();
	const std::string deleted = fDoesUndo ? bytes.substr(start, finish - start) : std::string();
	if (finish > start)
		DeleteText(start, finish);
	const int32 inserted = InsertAndMeasure(text, length, start, NULL);
	if (fDoesUndo)
		fUndo->Record(kind, start, finish, start, deleted, bytes.substr(start, inserted));
	fGoalX = -1;
	Select(start + inserted, start + inserted);
	SelectionChanged();
	ScrollToOffset(fCaret);
}


void
BTextView::TypeBytes(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_ENTER && fAutoindent) {
		const std::string typed = "\n" + fBuffer->Indentation(fCaret);
		ReplaceSelection(typed.data(), int32(typed.size()), B_UNDO_TYPING);
		return;
	}
	ReplaceSelection(bytes, numBytes, B_UNDO_TYPING);
}


void
BTextView::EraseBackward()
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (start != finish) {
		ReplaceSelection("", 0, B_UNDO_TYPING);
		return;
	}
	if (fCaret == 0)
		return;
	const int32 caret = fCaret;
	const int32 from = fBuffer->PreviousCharOffset(caret);
	const std::string erased = fBuffer->Text().substr(from, caret - from);
	DeleteText(from, caret);
	if (fDoesUndo)
		fUndo->Record(B_UNDO_TYPING, caret, caret, from, erased, "");
	fGoalX = -1;
	SelectionChanged();
	ScrollToOffset(fCaret);
}


void
BTextView::EraseForward()
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (start != finish) {
		ReplaceSelection("", 0, B_UNDO_TYPING);
		return;
	}
	if (fCaret >= TextLength())
		return;
	const int32 caret = fCaret;
	const int32 to = fBuffer->NextCharOffset(caret);
	const std::string erased = fBuffer->Text().substr(caret, to - caret);
	DeleteText(caret, to);
	if (fDoesUndo)
		fUndo->Record(B_UNDO_TYPING, caret, caret, caret, erased, "");
	fGoalX = -1;
	SelectionChanged();
	ScrollToOffset(fCaret);
}


// #pragma mark - selection


void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	int32 start = fBuffer->CharStartAtOrBefore(std::min(startOffset, endOffset));
	int32 finish = fBuffer->CharStartAtOrBefore(std::max(startOffset, endOffset));
	int32 oldStart, oldFinish;
	GetSelection(&oldStart, &oldFinish);
	if (start == oldStart && finish == oldFinish && fAnchor == start)
		return;
	InvalidateRange(oldStart, oldFinish);
	fAnchor = start;
	fCaret = finish;
	fTypingStyle.reset();
	fCaretOn = true;
	InvalidateRange(start, finish);
	UpdateCaretBlinking();
	SelectionChanged();
}


void
BTextView::SelectAll()
{
	Select(0, TextLength());
}


void
BTextView::GetSelection(int32* start, int32* finish) const
{
	if (start != NULL)
		*start = std::min(fAnchor, fCaret);
	if (finish != NULL)
		*finish = std::max(fAnchor, fCaret);
}


void
BTextView::SelectionChanged()
{
}


// #pragma mark - style


void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (fStylable && start == finish) {
		const TextLayoutRuns::Run& here
			= fBuffer->Runs().StyleAt(std::max<int32>(0, start - 1));
		text_run style{0, here.font, here.color};
		if (fTypingStyle != NULL)
			style = *fTypingStyle;
		if (font != NULL)
			style.font.SetTo(*font, mode);
		if (color != NULL)
			style.color = *color;
		fTypingStyle.reset(new text_run(style));
		if (TextLength() > 0)
			return;
	}
	SetFontAndColor(start, finish, font, mode, color);
}


void
BTextView::SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font, uint32 mode,
	const rgb_color* color)
{
	if (!fStylable) {
		startOffset = 0;
		endOffset = TextLength();
	}
	startOffset = fBuffer->CharStartAtOrBefore(startOffset);
	endOffset = fBuffer->CharStartAtOrBefore(endOffset);
	if (startOffset > endOffset)
		return;
	const TextLayout::Change change = fBuffer->SetStyle(startOffset, endOffset, font, mode,
		color);
	if (TextLength() == 0)
		LayoutAll();
	else
		Relaid(change.firstLine, change.lastLine, change.linesBelowMoved);
}


void
BTextView::GetFontAndColor(BFont* font, uint32* sameProperties, rgb_color* color,
	bool* sameColor) const
{
	int32 start, finish;
	GetSelection(&start, &finish);
	bool sameFont;
	fBuffer->GetStyle(start, finish, font, &sameFont, color, sameColor);
	if (sameProperties != NULL)
		*sameProperties = sameFont ? uint32(B_FONT_ALL) : 0u;
}


void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	const TextLayoutRuns::Run& run = fBuffer->Runs().StyleAt(offset);
	if (font != NULL)
		*font = run.font;
	if (color != NULL)
		*color = run.color;
}


void
BTextView::SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs)
{
	if (runs == NULL || runs->count < 1)
		return;
	if (!fStylable) {
		SetFontAndColor(0, TextLength(), &runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
		return;
	}
	startOffset = std::clamp<int32>(startOffset, 0, TextLength());
	endOffset = std::clamp<int32>(endOffset, startOffset, TextLength());
	const TextLayout::Change change = fBuffer->SetRuns(startOffset, endOffset - startOffset,
		runs->runs, runs->count);
	Relaid(change.firstLine, change.lastLine, change.linesBelowMoved);
}


text_run_array*
BTextView::RunArray(int32 startOffset, int32 endOffset, int32* length) const
{
	startOffset = std::clamp<int32>(startOffset, 0, TextLength());
	endOffset = std::clamp<int32>(endOffset, startOffset, TextLength());
	text_run_array* array = fBuffer->RunArray(startOffset, endOffset);
	if (array != NULL && length != NULL)
		*length = int32(sizeof(text_run_array) + sizeof(text_run) * (array->count - 1));
	return array;
}


// #pragma mark - lines and geometry


int32
BTextView::CountLines() const
{
	return fBuffer->Layout().CountLines();
}


int32
BTextView::CurrentLine() const
{
	return LineAt(fCaret);
}


void
BTextView::GoToLine(int32 lineIndex)
{
	const int32 line = std::clamp<int32>(lineIndex, 0, CountLines() - 1);
	const int32 offset = fBuffer->Layout().LineAt(line).offset;
	Select(offset, offset);
	ScrollToOffset(offset);
}


int32
BTextView::LineAt(int32 offset) const
{
	return fBuffer->Layout().LineOf(std::clamp<int32>(offset, 0, TextLength()));
}


int32
BTextView::LineAt(BPoint point) const
{
	return fBuffer->Layout().LineAtY(point.y - fTextRect.top);
}


BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	offset = std::clamp<int32>(offset, 0, TextLength());
	const int32 line = fBuffer->Layout().LineOf(offset);
	const TextLayout::Line& metrics = fBuffer->Layout().LineAt(line);
	if (height != NULL)
		*height = metrics.height;
	return BPoint(LineLeft(line) + fBuffer->Layout().XOf(line, offset),
		fTextRect.top + metrics.top);
}


int32
BTextView::OffsetAt(BPoint point) const
{
	const float y = point.y - fTextRect.top;
	if (y >= fBuffer->Layout().Height())
		return TextLength();
	const int32 line = fBuffer->Layout().LineAtY(std::max(0.0f, y));
	return fBuffer->Layout().OffsetAtX(line, point.x - LineLeft(line));
}


int32
BTextView::OffsetAt(int32 line) const
{
	if (line < 0)
		return 0;
	if (line >= CountLines())
		return TextLength();
	return fBuffer->Layout().LineAt(line).offset;
}


float
BTextView::LineWidth(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= CountLines())
		return 0;
	return fBuffer->Layout().LineWidth(lineIndex);
}


float
BTextView::LineHeight(int32 lineIndex) const
{
	return fBuffer->Layout().LineAt(std::clamp<int32>(lineIndex, 0, CountLines() - 1)).height;
}


float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	const int32 first = std::clamp<int32>(startLine, 0, CountLines() - 1);
	const int32 last = std::clamp<int32>(endLine, first, CountLines() - 1);
	const TextLayout::Line& end = fBuffer->Layout().LineAt(last);
	return end.top + end.height - fBuffer->Layout().LineAt(first).top;
}


void
BTextView::ScrollToOffset(int32 offset)
{
	float height;
	const BPoint where = PointAt(offset, &height);
	const BRect bounds = Bounds();
	BPoint to = bounds.LeftTop();
	// The first line scrolls to 0 rather than to its own top, so the space above the text comes
	// into view too.
	if (LineAt(offset) == 0)
		to.y = 0;
	else if (where.y < bounds.top)
		to.y = where.y;
	else if (where.y + height > bounds.bottom + 1)
		to.y = std::ceil(where.y + height - bounds.Height() - 1);
	// Sideways scrolling leaves a margin of at most 30, or a quarter of a narrow view, beyond the
	// offset, so that each further character does not scroll again. Going left, it returns fully
	// to 0 if the offset shows from there.
	const float margin = std::min(bounds.Width() / 4, 30.0f);
	if (where.x < bounds.left)
		to.x = where.x < bounds.Width() - margin ? 0 : std::floor(where.x - margin);
	else if (where.x > bounds.right - 1)
		to.x = std::ceil(where.x - bounds.Width() + margin);
	if (to != bounds.LeftTop())
		ScrollTo(to);
}


void
BTextView::ScrollToSelection()
{
	int32 start, finish;
	GetSelection(&start, &finish);
	// The start comes second and therefore wins when the selection is larger than the view.
	ScrollToOffset(finish);
	ScrollToOffset(start);
}


void
BTextView::SetTextRect(BRect rect)
{
	if (rect == fTextRect)
		return;
	fTextRect = rect;
	fRightInset = Bounds().right - rect.right;
	LayoutAll();
}


BRect
BTextView::TextRect() const
{
	return fTextRect;
}


void
BTextView::SetInsets(float left, float top, float right, float bottom)
{
	const BRect bounds = Bounds();
	SetTextRect(BRect(bounds.left + left, bounds.top + top, bounds.right - right,
		bounds.bottom - bottom));
}


void
BTextView::SetTabWidth(float width)
{
	if (width <= 0 || width == TabWidth())
		return;
	fBuffer->SetTabWidth(width);
	LaidOut();
}


float
BTextView::TabWidth() const
{
	return fBuffer->Layout().TabWidth();
}


void
BTextView::LayoutAll()
{
	fBuffer->LayOut(DoesWordWrap(), fTextRect.Width());
	LaidOut();
}


void
BTextView::LaidOut()
{
	if (fResizable)
		UpdateTextRectWidth();
	Invalidate();
	UpdateScrollBars();
}


// A resizable view's text rectangle is as wide as its widest line; the container (or the view
// itself) follows it.
void
BTextView::UpdateTextRectWidth()
{
	const float width = std::ceil(fBuffer->Layout().MaxLineWidth()) + 2;
	if (fTextRect.Width() == width)
		return;
	const float delta = width - fTextRect.Width();
	fTextRect.right = fTextRect.left + width;
	if (fResizeView != NULL) {
		fResizeView->ResizeBy(delta, 0);
		if (fResizeView != this)
			ResizeBy(delta, 0);
	}
	Invalidate();
}


void
BTextView::UpdateScrollBars()
{
	const BRect bounds = Bounds();
	const float inset = std::max(0.0f, fTextRect.top);
	if (BScrollBar* bar = ScrollBarOf(B_VERTICAL)) {
		const float content = fBuffer->Layout().Height() + 2 * inset;
		const float visible = bounds.Height() + 1;
		const float line = LineHeight(0);
		bar->SetRange(0, std::max(0.0f, std::ceil(content - visible)));
		bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
		bar->SetSteps(line, std::max(line, visible - line));
	}
	if (BScrollBar* bar = ScrollBarOf(B_HORIZONTAL)) {
		const float content = fBuffer->Layout().MaxLineWidth() + 2 * std::max(0.0f, fTextRect.left);
		const float visible = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0f, std::ceil(content - visible)));
		bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
		bar->SetSteps(10, std::max(10.0f, visible - 10));
	}
}


BScrollBar*
BTextView::ScrollBarOf(orientation posture) const
{
	BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent());
	// A view can sit inside a scroll view without being its target; the bars then belong to
	// another view and are left alone.
	if (scrollView == NULL || scrollView->Target() != this)
		return NULL;
	return scrollView->ScrollBar(posture);
}


// #pragma mark - behaviour


void
BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	UpdateCaretBlinking();
	InvalidateCaret();
}


bool
BTextView::IsEditable() const
{
	return fEditable;
}


void
BTextView::MakeSelectable(bool selectable)
{
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	int32 start, finish;
	GetSelection(&start, &finish);
	InvalidateRange(start, finish);
}


bool
BTextView::IsSelectable() const
{
	return fSelectable;
}


void
BTextView::MakeResizable(bool resizable, BView* resizeView)
{
	fResizable = resizable;
	fResizeView = resizable ? resizeView : NULL;
	fBuffer->LayOut(DoesWordWrap() && !resizable, fTextRect.Width());
	LaidOut();
}


bool
BTextView::IsResizable() const
{
	return fResizable;
}


void
BTextView::SetWordWrap(bool wrap)
{
	if (wrap == DoesWordWrap())
		return;
	fBuffer->LayOut(wrap && !fResizable, fTextRect.Width());
	LaidOut();
}


bool
BTextView::DoesWordWrap() const
{
	return fBuffer->Layout().Wraps();
}


void
BTextView::SetAlignment(alignment align)
{
	if (align == fAlignment)
		return;
	fAlignment = align;
	Invalidate();
}


alignment
BTextView::Alignment() const
{
	return fAlignment;
}


void
BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}


bool
BTextView::IsStylable() const
{
	return fStylable;
}


void
BTextView::SetMaxBytes(int32 max)
{
	fMaxBytes = std::max<int32>(0, max);
	if (TextLength() > fMaxBytes)
		Delete(fBuffer->CharStartAtOrBefore(fMaxBytes), TextLength());
}


int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}


void
BTextView::DisallowChar(uint32 character)
{
	// The list is consulted for typed keys only; pasted, dropped and inserted text may still
	// contain these characters.
	if (std::find(fDisallowed.begin(), fDisallowed.end(), character) == fDisallowed.end())
		fDisallowed.push_back(character);
}


void
BTextView::AllowChar(uint32 character)
{
	fDisallowed.erase(std::remove(fDisallowed.begin(), fDisallowed.end(), character),
		fDisallowed.end());
}


void
BTextView::SetAutoindent(bool state)
{
	fAutoindent = state;
}


bool
BTextView::DoesAutoindent() const
{
	return fAutoindent;
}


// #pragma mark - clipboard and undo


void
BTextView::Cut(BClipboard* clipboard)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (start == finish)
		return;
	// A read-only view copies but removes nothing.
	Copy(clipboard);
	if (fEditable)
		ReplaceSelection("", 0, B_UNDO_CUT);
}


void
BTextView::Copy(BClipboard* clipboard)
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (clipboard == NULL || start == finish || !clipboard->Lock())
		return;
	clipboard->Clear();
	AddPlainText(clipboard->Data(), fBuffer->Text().substr(start, finish - start));
	clipboard->Commit();
	clipboard->Unlock();
}


void
BTextView::Paste(BClipboard* clipboard)
{
	// AcceptsPaste releases the lock before it is taken again here, so the contents may have
	// changed in between and the text is looked up anew.
	if (clipboard == NULL || !AcceptsPaste(clipboard) || !clipboard->Lock())
		return;
	const void* data = NULL;
	ssize_t size = 0;
	std::string text;
	if (clipboard->Data()->FindData(kPlainText, B_MIME_TYPE, &data, &size) == B_OK)
		text = PlainText(data, size);
	// The text has been copied by now; data points into the clipboard's message and must not be
	// used once it is unlocked.
	clipboard->Unlock();
	if (!text.empty())
		ReplaceSelection(text.data(), int32(text.size()), B_UNDO_PASTE);
}


bool
BTextView::AcceptsPaste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == NULL || !clipboard->Lock())
		return false;
	const bool hasText = clipboard->Data()->HasData(kPlainText, B_MIME_TYPE);
	clipboard->Unlock();
	return hasText;
}


void
BTextView::Clear()
{
	int32 start, finish;
	GetSelection(&start, &finish);
	if (fEditable && start != finish)
		ReplaceSelection("", 0, B_UNDO_CLEAR);
}


void
BTextView::Undo(BClipboard*)
{
	if (fUndo->Kind() == B_UNDO_UNAVAILABLE || !fEditable)
		return;
	const int32 offset = fUndo->Offset();
	const std::string removed = fUndo->Inserted();
	const std::string restored = fUndo->Deleted();
	if (!removed.empty())
		DeleteText(offset, offset + int32(removed.size()));
	const int32 inserted = InsertAndMeasure(restored.data(), int32(restored.size()), offset,
		NULL);
	fUndo->Undone(fBuffer->Text().substr(offset, inserted));
	fGoalX = -1;
	Select(offset, offset + inserted);
	SelectionChanged();
	ScrollToSelection();
}


undo_state
BTextView::UndoState(bool* isRedo) const
{
	if (isRedo != NULL)
		*isRedo = fUndo->IsRedo();
	return fUndo->Kind();
}


void
BTextView::SetDoesUndo(bool undo)
{
	fDoesUndo = undo;
	if (!undo)
		fUndo->Forget();
}


bool
BTextView::DoesUndo() const
{
	return fDoesUndo;
}


// #pragma mark - caret and invalidation


bool
BTextView::ShowsActive() const
{
	return Window() != NULL && IsFocus() && Window()->IsActive();
}


// The caret blinks only where the user can type: focused, in the active window, editable.
void
BTextView::UpdateCaretBlinking()
{
	const bool blinks = ShowsActive() && fEditable && fAnchor == fCaret;
	// A runner exists only while the caret blinks, and BlinkCaret and this function both go by
	// that. In each case that blinks the caret starts out visible.
	if (blinks && fBlinker == NULL) {
		BMessage blink(kBlinkCaret);
		fBlinker.reset(new BMessageRunner(BMessenger(this), &blink, kBlinkInterval));
		fCaretOn = true;
	} else if (blinks) {
		fBlinker->SetInterval(kBlinkInterval);
		fCaretOn = true;
	} else
		fBlinker.reset();
	InvalidateCaret();
}


void
BTextView::BlinkCaret()
{
	// A blink message may already be queued when the runner is dropped, and it must not turn the
	// caret on again.
	if (fBlinker == NULL)
		return;
	fCaretOn = !fCaretOn;
	InvalidateCaret();
}


void
BTextView::InvalidateCaret()
{
	float height;
	const BPoint where = PointAt(fCaret, &height);
	const float x = std::floor(where.x);
	// One pixel wider on each side than the stroke itself.
	Invalidate(BRect(x - 1, where.y, x + 1, where.y + height));
}


void
BTextView::InvalidateRange(int32 start, int32 end)
{
	InvalidateLines(LineAt(start), LineAt(end), false);
}


void
BTextView::InvalidateLines(int32 firstLine, int32 lastLine, bool toBottom)
{
	if (Window() == NULL)
		return;
	const BRect bounds = Bounds();
	const TextLayout::Line& first = fBuffer->Layout().LineAt(std::clamp<int32>(firstLine, 0,
		CountLines() - 1));
	const TextLayout::Line& last = fBuffer->Layout().LineAt(std::clamp<int32>(lastLine, 0,
		CountLines() - 1));
	const float top = fTextRect.top + first.top;
	const float bottom = toBottom
		? std::max(bounds.bottom, fTextRect.top + fBuffer->Layout().Height())
		: fTextRect.top + last.top + last.height;
	const BRect dirty = BRect(bounds.left, std::max(top, bounds.top), bounds.right,
		std::min(bottom, bounds.bottom));
	if (dirty.IsValid())
		Invalidate(dirty);
}
