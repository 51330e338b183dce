/*
 * Draws an on/off box with a label and switches it by mouse or space bar. Both ways end in
 * Toggle(), which stores the new value and then sends the control's message through BControl. A
 * click needs its whole sequence: MouseDown() turns tracking on, and MouseUp() ignores a release
 * without it. Drawing and GetPreferredSize() share the box size and label gap, so changing these
 * constants moves both together.
 */
#include "CheckBox.h"

#include <algorithm>
#include <cmath>

#include <Window.h>

namespace {

const float kBoxSize = 12;
const float kLabelGap = 6;

}


BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressedInside(false)
{
	float height;
	// Only the height is asked for: a label wider than the frame does not widen it.
	GetPreferredSize(NULL, &height);
	if (frame.Height() < height)
		ResizeTo(frame.Width(), height);
}


BCheckBox::~BCheckBox()
{
}


BRect
BCheckBox::BoxFrame() const
{
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	// Both edges of a BRect belong to it, hence the + 1 here and the - 1 below. Bounds from 0 to
	// 17 hold 18 rows, so top is (18 - 12) / 2 = 3 and the box takes rows 3 to 14.
	float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
	return BRect(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
}


// A sunken white box with a cross when on, and the label in the high colour beside it.
void
BCheckBox::Draw(BRect)
{
	rgb_color high = HighColor();
	rgb_color base = ViewColor();
	BRect box = BoxFrame();
	BeginLineArray(4);
	AddLine(box.LeftBottom(), box.LeftTop(), tint_color(base, B_DARKEN_2_TINT));
	AddLine(box.LeftTop(), box.RightTop(), tint_color(base, B_DARKEN_2_TINT));
	AddLine(box.RightTop(), box.RightBottom(), make_color(255, 255, 255));
	AddLine(box.RightBottom(), box.LeftBottom(), make_color(255, 255, 255));
	EndLineArray();
	BRect inner = box.InsetByCopy(1, 1);
	SetHighColor(tint_color(base, B_DARKEN_4_TINT));
	StrokeRect(inner);
	inner.InsetBy(1, 1);
	SetHighColor(IsEnabled() ? make_color(255, 255, 255) : base);
	FillRect(inner);
	if (Value() == B_CONTROL_ON) {
		BRect mark = inner.InsetByCopy(1, 1);
		SetHighColor(IsEnabled() ? make_color(0, 0, 0) : tint_color(base, B_DISABLED_MARK_TINT));
		SetPenSize(1);
		StrokeLine(mark.LeftTop(), mark.RightBottom());
		StrokeLine(mark.LeftBottom(), mark.RightTop());
	}
	// LabelColor() below reads the current high colour, so the caller's must be back by then, or
	// the label would take the colour of the box or its cross.
	SetHighColor(high);
	if (Label() == NULL)
		return;
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	// The point is the text's baseline: in 18 rows, an ascent of 10 and a descent of 3 give
	// floor(5 / 2 + 10) = 12.
	BPoint where(box.right + kLabelGap, std::floor(bounds.top + (bounds.Height() + 1
		- height.ascent - height.descent) / 2 + height.ascent));
	rgb_color label = LabelColor();
	// Draw may be called directly to show a new label colour: clear the old text first.
	if (base != B_TRANSPARENT_COLOR) {
		SetHighColor(base);
		FillRect(BRect(box.right + 1, bounds.top, bounds.right, bounds.bottom));
	}
	SetHighColor(label);
	SetDrawingMode(B_OP_OVER);
	DrawString(Label(), where);
	SetDrawingMode(B_OP_COPY);
	if (IsFocus() && Window()->IsActive()) {
		SetHighColor(keyboard_navigation_color());
		StrokeLine(BPoint(where.x, where.y + 2),
			BPoint(where.x + StringWidth(Label()), where.y + 2));
	}
	SetHighColor(high);
}


void
BCheckBox::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	fPressedInside = true;
	// Pointer events keep coming after the pointer leaves the view, so a release outside still
	// reaches MouseUp() and ends the tracking.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}


void
BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsTracking())
		fPressedInside = Bounds().Contains(where);
}


void
BCheckBox::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	if (Bounds().Contains(where))
		Toggle();
}


void
BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
		Toggle();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


void
BCheckBox::Toggle()
{
	// The value changes first because Invoke() copies it into "be:value"; the receiver thus gets
	// the new state. The value stays changed even when there is no message to send.
	SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}


void
BCheckBox::GetPreferredSize(float* width, float* height)
{
	font_height metrics;
	GetFontHeight(&metrics);
	float labelWidth = Label() != NULL ? StringWidth(Label()) : 0;
	if (width != NULL)
		*width = std::ceil(kBoxSize + kLabelGap + labelWidth + 2);
	// With an ascent of 10 and a descent of 3 this is max(14, 17) = 17; the box sets the height
	// only for very small fonts.
	if (height != NULL)
		*height = std::max(kBoxSize + 2, std::ceil(metrics.ascent + metrics.descent + 4));
}
