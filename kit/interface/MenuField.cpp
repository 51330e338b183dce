#include "MenuField.h"

#include <algorithm>
#include <cmath>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Window.h>

#include "MenuFieldBar.h"
#include "MenuTracker.h"


BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	Init(label, menu, false);
}


BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	bool fixedSize, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	Init(label, menu, fixedSize);
}


BMenuField::~BMenuField()
{
}


void
BMenuField::Init(const char* label, BMenu* menu, bool fixedSize)
{
	fLabel = label;
	fMenu = menu;
	fFixedSize = fixedSize;
	fEnabled = true;
	fDivider = fLabel.Length() > 0 ? std::ceil(StringWidth(fLabel.String())) + 5 : 0;
	BRect bounds = Bounds();
	fBar = new MenuFieldBar(BRect(fDivider, 0, bounds.right, bounds.bottom), menu,
		fixedSize ? B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM
			: B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM);
	AddChild(fBar);
	PlaceBar();
}


void
BMenuField::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	PlaceBar();
}


void
BMenuField::Draw(BRect)
{
	if (fLabel.Length() == 0 || fDivider <= 0)
		return;
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	SetHighColor(fEnabled ? text : tint_color(LowColor(), B_DISABLED_LABEL_TINT));
	font_height metrics;
	GetFontHeight(&metrics);
	BRect bounds = Bounds();
	float baseline = bounds.top
		+ std::floor((bounds.Height() + 1 - (metrics.ascent + metrics.descent)) / 2
			+ metrics.ascent);
	DrawString(fLabel.String(), BPoint(bounds.left, baseline));
	if (IsFocus() && Window() != NULL && Window()->IsActive()) {
		SetHighColor(keyboard_navigation_color());
		float width = StringWidth(fLabel.String());
		StrokeLine(BPoint(bounds.left, baseline + 2), BPoint(bounds.left + width, baseline + 2));
	}
}


void
BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW)) {
		if (fEnabled && !MenuTracker::IsTracking())
			MenuTracker::StartFromBar(fBar, 0, NULL);
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


void
BMenuField::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate();
}


void
BMenuField::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	PlaceBar();
}


void
BMenuField::GetPreferredSize(float* width, float* height)
{
	float barWidth;
	fBar->GetPreferredSize(&barWidth, NULL);
	if (width != NULL)
		*width = fDivider + barWidth;
	if (height != NULL)
		*height = Bounds().Height();
}


void
BMenuField::SetLabel(const char* label)
{
	fLabel = label;
	Invalidate();
}


const char*
BMenuField::Label() const
{
	return fLabel.String();
}


void
BMenuField::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	fBar->SetEnabled(enabled);
	Invalidate();
}


bool
BMenuField::IsEnabled() const
{
	return fEnabled;
}


void
BMenuField::SetDivider(float divider)
{
	fDivider = std::max(0.0f, divider);
	PlaceBar();
	Invalidate();
}


float
BMenuField::Divider() const
{
	return fDivider;
}


BMenu*
BMenuField::Menu() const
{
	return fMenu;
}


BMenuBar*
BMenuField::MenuBar() const
{
	return fBar;
}


BMenuItem*
BMenuField::MenuItem() const
{
	return fBar->ItemAt(0);
}


// The button starts at the divider; a fixed-size field's fills the rest, another's fits its label.
void
BMenuField::PlaceBar()
{
	BRect bounds = Bounds();
	float width = bounds.right - fDivider;
	if (!fFixedSize) {
		float preferred;
		fBar->GetPreferredSize(&preferred, NULL);
		width = std::min(width, preferred);
	}
	fBar->MoveTo(fDivider, 0);
	fBar->ResizeTo(std::max(width, 0.0f), bounds.Height());
}
