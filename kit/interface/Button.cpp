/*
 * Turns mouse and key presses into Invoke calls and draws the button from its control value. A
 * mouse press starts tracking, moves switch the value as the pointer leaves and returns, and a
 * release inside invokes; Enter and Space go through PressAndInvoke instead. The default flag is
 * kept here and passed on to the window when it changes or when the button is attached.
 */
#include "Button.h"

#include <algorithm>
#include <cmath>

#include <Window.h>

namespace {

const rgb_color kFrameColor = {96, 96, 96, 255};
const rgb_color kDefaultFrameColor = {0, 0, 0, 255};

}


BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fIsDefault(false)
{
}


BButton::~BButton()
{
}


void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// A button made default before it had a window could not tell it then, so it does so now.
	if (fIsDefault)
		Window()->SetDefaultButton(this);
}


// A 1-pixel outline (two pixels for the default button), a light bevel around a grey face; a
// pressed button shows the bevel the other way round on a darker face.
void
BButton::Draw(BRect)
{
	BRect frame = Bounds();
	bool pressed = Value() == B_CONTROL_ON;
	DrawFrame(frame, pressed);
	DrawLabel(frame);
}


void
BButton::DrawFrame(BRect frame, bool pressed)
{
	rgb_color base = ViewColor();
	rgb_color outline = fIsDefault ? kDefaultFrameColor : kFrameColor;
	rgb_color high = HighColor();
	SetHighColor(outline);
	StrokeRect(frame);
	frame.InsetBy(1, 1);
	// The default button's second ring pushes bevel and face one pixel further in.
	if (fIsDefault) {
		StrokeRect(frame);
		frame.InsetBy(1, 1);
	}
	rgb_color light = pressed ? tint_color(base, B_DARKEN_2_TINT) : make_color(255, 255, 255);
	rgb_color dark = pressed ? make_color(255, 255, 255) : tint_color(base, B_DARKEN_2_TINT);
	BeginLineArray(4);
	AddLine(frame.LeftBottom(), frame.LeftTop(), light);
	AddLine(frame.LeftTop(), frame.RightTop(), light);
	AddLine(frame.RightTop(), frame.RightBottom(), dark);
	AddLine(frame.RightBottom(), frame.LeftBottom(), dark);
	EndLineArray();
	frame.InsetBy(1, 1);
	// Tints below 1 lighten, so an unpressed face is paler than the view colour.
	SetHighColor(pressed ? tint_color(base, B_DARKEN_1_TINT) : tint_color(base, 0.8f));
	if (frame.IsValid())
		FillRect(frame);
	SetHighColor(high);
}


void
BButton::DrawLabel(BRect frame)
{
	const char* label = Label();
	if (label == NULL)
		return;
	font_height height;
	GetFontHeight(&height);
	float width = StringWidth(label);
	// Width() is one less than the pixel count, hence the + 1: a 40-pixel label in a 75-pixel
	// button starts at floor(17.5) = 17. DrawString wants the baseline, so the ascent is added to
	// the top of the text.
	BPoint where(std::floor(frame.left + (frame.Width() + 1 - width) / 2),
		std::floor(frame.top + (frame.Height() + 1 - height.ascent - height.descent) / 2
			+ height.ascent));
	rgb_color high = HighColor();
	SetHighColor(LabelColor());
	SetDrawingMode(B_OP_OVER);
	DrawString(label, where);
	SetDrawingMode(B_OP_COPY);
	if (IsFocus() && Window()->IsActive()) {
		SetHighColor(keyboard_navigation_color());
		StrokeLine(BPoint(where.x, where.y + 2), BPoint(where.x + width, where.y + 2));
	}
	SetHighColor(high);
}


void
BButton::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	SetValue(B_CONTROL_ON);
	// Keeps pointer events coming while the mouse is outside the button, so the release is seen
	// wherever it happens.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}


void
BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsTracking())
		SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	if (Bounds().Contains(where)) {
		// Makes sure the value is B_CONTROL_ON during Invoke, whatever the last move left; it goes
		// back to off afterwards.
		SetValue(B_CONTROL_ON);
		Invoke();
	}
	SetValue(B_CONTROL_OFF);
}


void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE) && IsEnabled()) {
		PressAndInvoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


// The button is pressed only while it is invoked and nothing is drawn in between, so a redraw
// would show it just as it was; only a button drawn pressed (held by the mouse) changes.
void
BButton::PressAndInvoke()
{
	const bool drawnPressed = Value() == B_CONTROL_ON;
	SetValueNoUpdate(B_CONTROL_ON);
	Invoke();
	SetValueNoUpdate(B_CONTROL_OFF);
	if (drawnPressed)
		Invalidate();
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	font_height metrics;
	GetFontHeight(&metrics);
	float labelWidth = Label() != NULL ? StringWidth(Label()) : 0;
	// A label 40 wide needs 60 and gets the minimum of 75; one 70.2 wide gets 91.
	if (width != NULL)
		*width = std::max(75.0f, std::ceil(labelWidth + 20));
	if (height != NULL)
		*height = std::ceil(metrics.ascent + metrics.descent + 12);
}


void
BButton::MakeDefault(bool isDefault)
{
	if (isDefault == fIsDefault)
		return;
	// Set before the window is told, so a call back with the same value returns at the check
	// above.
	fIsDefault = isDefault;
	Invalidate();
	// Without a window only the flag is kept, for AttachedToWindow to pass on. Clearing it resets
	// the window's default only if that is still this button, so another default button is not
	// displaced.
	BWindow* window = Window();
	if (window == NULL)
		return;
	if (isDefault)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
}


bool
BButton::IsDefault() const
{
	return fIsDefault;
}
