/*
 * Holds the state that controls share (label, value, enabled, tracking) and sends their message.
 * Setters that affect the look call Invalidate(), so a subclass only has to draw from the current
 * state. Until the control is attached it has the panel colour and no target; AttachedToWindow()
 * settles both.
 */
#include "Control.h"

#include <Message.h>
#include <OS.h>
#include <Window.h>


BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL),
	fLabel(label != NULL ? label : ""),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


BControl::~BControl()
{
}


void
BControl::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	if (!Messenger().IsValid())
		SetTarget(Window());
}


void
BControl::WindowActivated(bool)
{
	// The focus mark depends on the window being active, so only the focused control needs drawing
	// again.
	if (IsFocus())
		Invalidate();
}


void
BControl::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	Invalidate();
}


void
BControl::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	Invalidate();
}


const char*
BControl::Label() const
{
	// An empty label reads as NULL, so callers test for one case only.
	return fLabel.Length() > 0 ? fLabel.String() : NULL;
}


void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


int32
BControl::Value() const
{
	return fValue;
}


void
BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}


void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// A disabled control gives up the focus, so keys no longer go to it.
	if (!enabled && IsFocus())
		MakeFocus(false);
	Invalidate();
}


bool
BControl::IsEnabled() const
{
	return fEnabled;
}


status_t
BControl::Invoke(BMessage* message)
{
	BMessage* source = message != NULL ? message : Message();
	if (source == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy: Add calls append, so adding to the stored message would pile up
	// another "when" and "source" with each invocation.
	BMessage sent(*source);
	sent.AddInt64("when", system_time());
	sent.AddPointer("source", this);
	sent.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&sent);
}


void
BControl::SetTracking(bool tracking)
{
	fTracking = tracking;
}


bool
BControl::IsTracking() const
{
	return fTracking;
}


rgb_color
BControl::LabelColor() const
{
	if (fEnabled)
		return HighColor();
	return tint_color(ViewColor(), B_DISABLED_LABEL_TINT);
}
