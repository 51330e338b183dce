/*
 * Turns a text view into a one-line field whose keys, edits and focus changes are passed to its
 * control. The control is told only after the base class has done its part, so it finds the new
 * text and focus in place.
 */
#include "TextViewInput.h"

#include <algorithm>
#include <string>

#include <TextControl.h>

TextViewInput::TextViewInput(BRect frame, BTextControl* control)
	:
	BTextView(frame, "_input_", BRect(0, 0, frame.Width(), frame.Height()),
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
	fControl(control),
	fHadFocus(false)
{
	SetWordWrap(false);
}


void
TextViewInput::KeyDown(const char* bytes, int32 numBytes)
{
	switch (bytes[0]) {
		case B_ENTER:
			if (IsEditable()) {
				fControl->Invoke();
				SelectAll();
			}
			break;
		case B_TAB:
			BView::KeyDown(bytes, numBytes);
			break;
		default:
			BTextView::KeyDown(bytes, numBytes);
			break;
	}
}


void
TextViewInput::MakeFocus(bool focus)
{
	BTextView::MakeFocus(focus);
	// The window has already moved its focus when it tells the old view, so the view keeps
	// its own record of having had it.
	const bool focused = IsFocus();
	// MakeFocus calls that change nothing stop here, so the control isn't told twice and the
	// user's selection isn't replaced by SelectAll.
	if (focused == fHadFocus)
		return;
	fHadFocus = focused;
	if (focused)
		SelectAll();
	fControl->_TextFocusChanged(focused);
}


void
TextViewInput::InsertText(const char* text, int32 length, int32 offset,
	const text_run_array* runs)
{
	// Each line break becomes exactly one space, so the length stays the same and the offsets in
	// runs still fit.
	std::string line(text, length);
	std::replace(line.begin(), line.end(), '\n', ' ');
	BTextView::InsertText(line.data(), int32(line.size()), offset, runs);
	fControl->_TextEdited();
}


void
TextViewInput::DeleteText(int32 fromOffset, int32 toOffset)
{
	BTextView::DeleteText(fromOffset, toOffset);
	fControl->_TextEdited();
}
