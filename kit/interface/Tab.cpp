/*
 * Keeps one page's view, label and state flags, and paints the tab for it. Select() puts the view
 * into the owner and Deselect() takes it out, yet the tab owns it throughout. Setting a label or a
 * flag repaints nothing; drawing reads them later, so the caller has to invalidate.
 */
#include "Tab.h"

#include <cmath>

#include <InterfaceDefs.h>
#include <View.h>


BTab::BTab(BView* contents)
	:
	fView(contents),
	fSelected(false),
	fEnabled(true),
	fFocus(false)
{
}


BTab::~BTab()
{
	if (fView == NULL)
		return;
	// Out of its parent first, so that no parent keeps a pointer to a deleted view.
	fView->RemoveSelf();
	delete fView;
}


void
BTab::SetLabel(const char* label)
{
	fLabel = label;
}


const char*
BTab::Label() const
{
	// Looked up on each call, so a view renamed later renames an unlabelled tab.
	if (fLabel.Length() == 0 && fView != NULL && fView->Name() != NULL)
		return fView->Name();
	return fLabel.String();
}


void
BTab::Select(BView* owner)
{
	fSelected = true;
	// Selecting twice must not add a view its owner already holds.
	if (owner != NULL && fView != NULL && fView->Parent() != owner)
		owner->AddChild(fView);
}


void
BTab::Deselect()
{
	fSelected = false;
	if (fView != NULL)
		fView->RemoveSelf();
}


bool
BTab::IsSelected() const
{
	return fSelected;
}


void
BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}


bool
BTab::IsEnabled() const
{
	return fEnabled;
}


void
BTab::MakeFocus(bool focus)
{
	fFocus = focus;
}


bool
BTab::IsFocus() const
{
	return fFocus;
}


void
BTab::SetView(BView* view)
{
	if (view == fView)
		return;
	// Asked before RemoveSelf(), after which the old view no longer knows its parent.
	BView* owner = fView != NULL ? fView->Parent() : NULL;
	if (fView != NULL) {
		fView->RemoveSelf();
		delete fView;
	}
	fView = view;
	if (fSelected && owner != NULL && fView != NULL)
		owner->AddChild(fView);
}


BView*
BTab::View() const
{
	return fView;
}


// The selected tab stands one pixel higher and joins the box below it.
void
BTab::DrawTab(BView* owner, BRect frame, tab_position, bool)
{
	rgb_color base = owner->ViewColor();
	rgb_color light = tint_color(base, B_LIGHTEN_MAX_TINT);
	rgb_color dark = tint_color(base, B_DARKEN_3_TINT);
	if (!fSelected)
		frame.top += 2;
	owner->SetHighColor(fSelected ? base : tint_color(base, B_DARKEN_1_TINT));
	owner->FillRect(frame.InsetByCopy(1, 1));
	owner->BeginLineArray(3);
	owner->AddLine(BPoint(frame.left, frame.bottom), BPoint(frame.left, frame.top + 2), light);
	owner->AddLine(BPoint(frame.left + 2, frame.top), BPoint(frame.right - 2, frame.top), light);
	owner->AddLine(BPoint(frame.right, frame.top + 2), BPoint(frame.right, frame.bottom), dark);
	owner->EndLineArray();
	DrawLabel(owner, frame);
	if (fFocus)
		DrawFocusMark(owner, frame);
}


void
BTab::DrawLabel(BView* owner, BRect frame)
{
	font_height metrics;
	owner->GetFontHeight(&metrics);
	const char* label = Label();
	float width = owner->StringWidth(label);
	// A frame with top 0 and Height() 21 has 22 rows; with ascent 11 and descent 3 the baseline is
	// 4 + 11 = 15.
	float baseline = frame.top
		+ std::floor((frame.Height() + 1 - (metrics.ascent + metrics.descent)) / 2
			+ metrics.ascent);
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	owner->SetHighColor(fEnabled ? text : tint_color(owner->ViewColor(), B_DISABLED_LABEL_TINT));
	owner->SetLowColor(owner->ViewColor());
	owner->DrawString(label,
		BPoint(std::floor(frame.left + (frame.Width() - width) / 2), baseline));
}


void
BTab::DrawFocusMark(BView* owner, BRect frame)
{
	float width = owner->StringWidth(Label());
	// The same centring as in DrawLabel(), so the mark lies under the label.
	float left = std::floor(frame.left + (frame.Width() - width) / 2);
	owner->SetHighColor(keyboard_navigation_color());
	owner->StrokeLine(BPoint(left, frame.bottom - 3), BPoint(left + width, frame.bottom - 3));
}
