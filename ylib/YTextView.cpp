/*
 * Edits one line of text and completes it from an owned list of entries, newest submissions first.
 * A typed key goes through KeyDown to BTextView, which calls back into InsertText; that may
 * lengthen the insertion and leave a pending range for KeyDown to select. Enter invokes the parent
 * control and then records the text. The arrow keys walk the same list through a history index,
 * which typing resets and a completion moves to its match.
 */
#include "YTextView.h"

#include <cstring>

#include <Control.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <List.h>

namespace {

// The fixed font is limited to sizes a one-line field can hold.
const float kMinFontSize = 8;
const float kMaxFontSize = 16;

}


YTextView::YTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags, BControl* parent, bool autoComplete)
	:
	BTextView(frame, name, textRect, resizingMode, flags),
	fParentControl(parent),
	fAutoComplete(autoComplete),
	fAutoList(new BList()),
	fMinAutoLength(2),
	fCompletionPending(false),
	fCompletionStart(0),
	fCompletionEnd(0),
	fHistoryIndex(0)
{
	ApplyFixedFont(frame);
}


YTextView::~YTextView()
{
	// BList does not own what its pointers refer to, so the entries are freed before the list
	// itself.
	for (int32 i = 0; i < CountAutoItems(); i++)
		delete AutoItemAt(i);
	delete fAutoList;
}


void
YTextView::ApplyFixedFont(BRect frame)
{
	BFont font(be_fixed_font);
	if (font.Size() > kMaxFontSize)
		font.SetSize(kMaxFontSize);
	else if (font.Size() < kMinFontSize)
		font.SetSize(kMinFontSize);
	SetFontAndColor(&font, B_FONT_ALL, NULL);
	font_height height;
	font.GetHeight(&height);
	// The width of the frame is kept, but its height gives way to one line of the chosen font plus
	// 5.
	ResizeTo(frame.right - frame.left, height.ascent + height.descent + height.leading + 5);
}


void
YTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0)
		return;
	switch (uint8(bytes[0])) {
		case B_TAB:
			// Leaving the field is all Tab does: no tab character, no keyboard navigation.
			if (fParentControl != NULL)
				fParentControl->MakeFocus(false);
			else
				MakeFocus(false);
			break;
		case B_ENTER:
			// The text stays in the field after Enter, selected, so that the next typed character
			// replaces it.
			SelectAll();
			if (fParentControl != NULL)
				fParentControl->Invoke(fParentControl->Message());
			if (fAutoComplete)
				RecordEntry();
			break;
		case B_UP_ARROW:
			if (!fAutoComplete)
				break;
			fHistoryIndex++;
			// The index wraps: with three entries, Up at 2 gives 3, which becomes 0, and Down at 0
			// gives -1, which becomes 2.
			if (fHistoryIndex > CountAutoItems() - 1)
				fHistoryIndex = 0;
			ShowHistoryEntry();
			break;
		case B_DOWN_ARROW:
			if (!fAutoComplete)
				break;
			fHistoryIndex--;
			if (fHistoryIndex < 0)
				fHistoryIndex = CountAutoItems() - 1;
			ShowHistoryEntry();
			break;
		default:
			fHistoryIndex = 0;
			// Cleared before the base call because InsertText sets it during that call; a stale
			// range would otherwise be selected after an unrelated key.
			fCompletionPending = false;
			BTextView::KeyDown(bytes, numBytes);
			// Selecting the completed tail lets the next typed character replace it.
			if (fCompletionPending)
				Select(fCompletionStart, fCompletionEnd);
			break;
	}
}


void
YTextView::MakeFocus(bool focused)
{
	BTextView::MakeFocus(focused);
	if (!focused && fParentControl != NULL)
		fParentControl->Invoke(fParentControl->Message());
}


void
YTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	if (text == NULL || length <= 0)
		return;
	// With "he" in the field and an entry "hello", typing "l" at offset 2 inserts "llo" and marks
	// 3 to 5, the untyped "lo", for selection.
	BString working(text, length);
	// Only a single ASCII byte typed at the very end is completed, so the completed tail always
	// starts on a character boundary.
	const bool completes = fAutoComplete && length == 1 && uint8(text[0]) < 0x80
		&& TextLength() >= fMinAutoLength && offset == TextLength();
	if (completes) {
		BString candidate(Text());
		candidate.Append(text, 1);
		const int32 match = FindCompletion(candidate);
		if (match >= 0) {
			const BString* entry = AutoItemAt(match);
			fHistoryIndex = match;
			fCompletionStart = offset + 1;
			fCompletionEnd = entry->Length();
			fCompletionPending = true;
			entry->CopyInto(working, offset, entry->Length() - offset);
		}
	}
	// Pasted or appended text loses its line breaks here too: "a\nb" goes in as "ab".
	if (working.FindFirst('\n') >= 0)
		working.RemoveAll("\n");
	BTextView::InsertText(working.String(), working.Length(), offset, runs);
}


int32
YTextView::FindCompletion(const BString& candidate) const
{
	for (int32 i = 0; i < CountAutoItems(); i++) {
		const BString* entry = AutoItemAt(i);
		// The length test keeps memcmp inside the entry. Matching is case-sensitive, and the
		// lowest index wins.
		if (entry->Length() >= candidate.Length()
			&& memcmp(entry->String(), candidate.String(), candidate.Length()) == 0)
			return i;
	}
	return -1;
}


// Of two adjacent copies of the text only the first goes: the entry that moves up into a freed
// place is not compared again.
void
YTextView::RecordEntry()
{
	BString* entry = new BString(Text());
	if (entry->Length() == 0) {
		delete entry;
		return;
	}
	for (int32 i = 0; i < CountAutoItems(); i++) {
		if (*AutoItemAt(i) == *entry)
			RemoveAutoItem(i);
	}
	// Index 0 puts the latest entry first, so FindCompletion prefers it; the list now owns the
	// string.
	AddAutoText(entry, 0);
}


void
YTextView::ShowHistoryEntry()
{
	// An empty list yields NULL here, and the field then keeps its text.
	if (const BString* entry = AutoItemAt(fHistoryIndex))
		SetText(entry->String());
	Select(TextLength(), TextLength());
	ScrollToOffset(TextLength());
}


void
YTextView::AppendText(BString text)
{
	Insert(TextLength(), text.String(), text.Length(), NULL);
}


void
YTextView::AppendText(const char* text)
{
	if (text != NULL)
		Insert(TextLength(), text, int32(strlen(text)), NULL);
}


void
YTextView::PrependText(BString text)
{
	Insert(0, text.String(), text.Length(), NULL);
}


void
YTextView::PrependText(const char* text)
{
	if (text != NULL)
		Insert(0, text, int32(strlen(text)), NULL);
}


void
YTextView::SetAutoComplete(bool on)
{
	// Turning completion off keeps the entries, so they are available again when it is turned on.
	fAutoComplete = on;
}


bool
YTextView::IsAutoComplete() const
{
	return fAutoComplete;
}


void
YTextView::AddAutoText(BString* text, int32 index)
{
	if (text != NULL && !fAutoList->AddItem(text, index))
		delete text;
}


void
YTextView::AddAutoText(BString* text)
{
	if (text != NULL)
		fAutoList->AddItem(text);
}


void
YTextView::RemoveAutoItem(int32 index)
{
	// An index out of range makes RemoveItem return NULL, which delete ignores.
	delete static_cast<BString*>(fAutoList->RemoveItem(index));
}


BString*
YTextView::AutoItemAt(int32 index) const
{
	return static_cast<BString*>(fAutoList->ItemAt(index));
}


int32
YTextView::CountAutoItems() const
{
	return fAutoList->CountItems();
}
