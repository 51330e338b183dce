/*
 * Pairs a label with a child text view that does the editing and reports back through
 * _TextEdited() and _TextFocusChanged(). An edit sets fChanged and sends the modification message;
 * losing the focus with fChanged set calls Invoke(), which clears it. fSettingText tells the
 * program's own SetText() from typing. The divider splits the width between label and field, so a
 * change of divider or size goes through PlaceTextView().
 */
#include "TextControl.h"

#include <algorithm>
#include <cmath>

#include <Message.h>
#include <Window.h>

#include "FocusFrame.h"
#include "TextViewInput.h"

namespace {

const float kFrameSize = 2;
const float kLabelGap = 5;

}


BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags | B_FRAME_EVENTS),
	fText(NULL),
	fModificationMessage(NULL),
	fDivider(0),
	fLabelAlignment(B_ALIGN_LEFT),
	fChanged(false),
	fSettingText(false)
{
	// A label 41.3 wide gives 42 + 5 = 47; without one the field takes the whole width.
	if (label != NULL && label[0] != '\0')
		fDivider = std::ceil(StringWidth(label)) + kLabelGap;
	fText = new TextViewInput(FieldFrame().InsetByCopy(kFrameSize, kFrameSize), this);
	const float needed = fText->LineHeight(0) + 2 * kFrameSize + 2;
	if (Bounds().Height() + 1 < needed)
		ResizeTo(Bounds().Width(), needed - 1);
	PlaceTextView();
	AddChild(fText);
	// Set through this class, so that the initial text does not count as an edit.
	SetText(initialText);
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


BRect
BTextControl::FieldFrame() const
{
	BRect field = Bounds();
	field.left = std::min(field.right, field.left + fDivider);
	return field;
}


// The field's line sits in the middle of the control's height.
void
BTextControl::PlaceTextView()
{
	const BRect frame = FieldFrame().InsetByCopy(kFrameSize, kFrameSize);
	fText->MoveTo(frame.LeftTop());
	fText->ResizeTo(std::max(0.0f, frame.Width()), std::max(0.0f, frame.Height()));
	const float lineHeight = fText->LineHeight(0);
	const float top = std::max(0.0f, std::floor((frame.Height() + 1 - lineHeight) / 2));
	// In the child's coordinates. For Height() 20 and a line of 15 the top is (21 - 15) / 2 = 3,
	// and the text covers rows 3 to 17.
	fText->SetTextRect(BRect(1, top, std::max(1.0f, frame.Width() - 1), top + lineHeight - 1));
}


void
BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	SetLowColor(ViewColor());
	ApplyEnabledLook();
}


void
BTextControl::DetachedFromWindow()
{
	BControl::DetachedFromWindow();
}


void
BTextControl::Draw(BRect)
{
	const BRect field = FieldFrame();
	const bool focused = fText->IsFocus() && Window() != NULL && Window()->IsActive();
	FocusFrame::Draw(this, field, focused);

	const char* label = Label();
	if (label == NULL || label[0] == '\0' || fDivider <= 0)
		return;
	font_height height;
	GetFontHeight(&height);
	// Measured from the top of the field's line, so the label follows it wherever PlaceTextView()
	// puts it.
	const float baseline = fText->Frame().top + fText->TextRect().top + std::ceil(height.ascent);
	const float width = StringWidth(label);
	const float room = fDivider - kLabelGap;
	float x = 0;
	if (fLabelAlignment == B_ALIGN_RIGHT)
		x = std::max(0.0f, room - width);
	else if (fLabelAlignment == B_ALIGN_CENTER)
		x = std::max(0.0f, std::floor((room - width) / 2));
	SetHighColor(LabelColor());
	DrawString(label, BPoint(x, baseline));
}


void
BTextControl::MouseDown(BPoint)
{
	if (IsEnabled())
		fText->MakeFocus(true);
}


void
BTextControl::FrameResized(float newWidth, float newHeight)
{
	BControl::FrameResized(newWidth, newHeight);
	PlaceTextView();
	Invalidate();
}


void
BTextControl::WindowActivated(bool active)
{
	BControl::WindowActivated(active);
	Invalidate();
}


void
BTextControl::MakeFocus(bool focus)
{
	// Goes straight to the child; the control itself takes no focus here.
	fText->MakeFocus(focus);
}


void
BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	BControl::SetEnabled(enabled);
	ApplyEnabledLook();
	Invalidate();
}


void
BTextControl::ApplyEnabledLook()
{
	const bool enabled = IsEnabled();
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	const rgb_color background = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
		: tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_LIGHTEN_1_TINT);
	const rgb_color text = enabled ? ui_color(B_DOCUMENT_TEXT_COLOR)
		: tint_color(ui_color(B_DOCUMENT_TEXT_COLOR), B_LIGHTEN_1_TINT);
	fText->SetViewColor(background);
	fText->SetFontAndColor(NULL, 0, &text);
	fText->Invalidate();
}


void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	Invalidate();
}


status_t
BTextControl::Invoke(BMessage* message)
{
	// Sending the control's own message settles the edit, so leaving the field afterwards does not
	// send it again.
	if (message == NULL || message == Message())
		fChanged = false;
	return BControl::Invoke(message);
}


void
BTextControl::SetText(const char* text)
{
	// Should the text view report this change as an edit, the flag makes _TextEdited() pass over
	// it.
	fSettingText = true;
	fText->SetText(text);
	fSettingText = false;
}


const char*
BTextControl::Text() const
{
	return fText->Text();
}


void
BTextControl::SetModificationMessage(BMessage* message)
{
	// Setting the same message again must not delete it.
	if (message != fModificationMessage)
		delete fModificationMessage;
	fModificationMessage = message;
}


BMessage*
BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}


void
BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlignment = label;
	fText->SetAlignment(text);
	Invalidate();
}


void
BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != NULL)
		*label = fLabelAlignment;
	if (text != NULL)
		*text = fText->Alignment();
}


void
BTextControl::SetDivider(float position)
{
	// With Width() 199, 80.7 becomes 80, 250 becomes 199 and -3 becomes 0.
	fDivider = std::clamp(std::floor(position), 0.0f, Bounds().Width());
	PlaceTextView();
	Invalidate();
}


float
BTextControl::Divider() const
{
	return fDivider;
}


BTextView*
BTextControl::TextView() const
{
	return fText;
}


void
BTextControl::_TextEdited()
{
	if (fSettingText)
		return;
	fChanged = true;
	// Calls BControl's Invoke() directly, leaving fChanged set: the control's own message is still
	// to come.
	if (fModificationMessage != NULL)
		BControl::Invoke(fModificationMessage);
}


void
BTextControl::_TextFocusChanged(bool focused)
{
	Invalidate();
	if (!focused && fChanged)
		Invoke();
}
