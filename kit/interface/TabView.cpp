/*
 * Lays out a row of tabs by label width, draws them over a box and swaps the selected tab's view
 * in and out of one container. Clicks and keys end in Select() or SetFocusTab(), which change an
 * index, tell the old and the new tab, and invalidate. Selection and focus are separate indexes
 * into the same vector, -1 for none, so removing a tab has to correct both. Tab frames are not
 * stored: drawing and hit tests both ask TabFrame().
 */
#include "TabView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTabsInset = 6;
constexpr float kLabelPadding = 20;
constexpr float kUsualTabWidth = 90;

}


BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fContainer(NULL),
	fTabWidth(width),
	fSelection(-1),
	fFocus(-1)
{
	font_height metrics;
	GetFontHeight(&metrics);
	fTabHeight = std::ceil(metrics.ascent + metrics.descent + metrics.leading) + 8;
	// Made before SetViewColor(), whose override passes the colour on to it.
	fContainer = new BView(BRect(), "view container", B_FOLLOW_ALL, B_FRAME_EVENTS);
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(fContainer);
	PlaceContainer();
}


BTabView::~BTabView()
{
	// Each tab takes its view out of the container as it goes, which works because BView's
	// destructor has not run yet.
	for (BTab* tab : fTabs)
		delete tab;
}


void
BTabView::AttachedToWindow()
{
	SetLowColor(ViewColor());
}


void
BTabView::SetViewColor(rgb_color color)
{
	BView::SetViewColor(color);
	fContainer->SetViewColor(color);
}


void
BTabView::Draw(BRect)
{
	DrawBox(DrawTabs());
}


void
BTabView::MouseDown(BPoint where)
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (TabFrame(i).Contains(where) && fTabs[i]->IsEnabled()) {
			Select(i);
			return;
		}
	}
}


void
BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || CountTabs() == 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	switch (bytes[0]) {
		case B_LEFT_ARROW:
			// Adding the count keeps the remainder from going negative: with 4 tabs, left of tab 0
			// is (0 - 1 + 4) % 4 = 3.
			SetFocusTab((fFocus - 1 + CountTabs()) % CountTabs(), true);
			break;
		case B_RIGHT_ARROW:
			SetFocusTab((fFocus + 1) % CountTabs(), true);
			break;
		case B_SPACE:
		case B_ENTER:
			Select(fFocus);
			break;
		default:
			BView::KeyDown(bytes, numBytes);
	}
}


void
BTabView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// Comes after BView::MakeFocus(), since SetFocusTab() asks IsFocus(). Gaining the focus marks
	// the selected tab; losing it clears the mark but keeps its index.
	SetFocusTab(focus ? std::max(fSelection, (int32)0) : fFocus, focus);
}


void
BTabView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	Invalidate();
}


// #pragma mark - tabs


void
BTabView::AddTab(BView* target, BTab* tab)
{
	if (tab == NULL)
		tab = new BTab(target);
	else if (target != NULL)
		tab->SetView(target);
	fTabs.push_back(tab);
	// Also true when all earlier tabs were removed.
	if (fSelection < 0)
		Select(0);
	Invalidate();
}


BTab*
BTabView::RemoveTab(int32 index)
{
	BTab* tab = TabAt(index);
	if (tab == NULL)
		return NULL;
	tab->Deselect();
	tab->MakeFocus(false);
	fTabs.erase(fTabs.begin() + index);
	if (fFocus >= CountTabs())
		fFocus = CountTabs() - 1;
	if (index == fSelection) {
		// Cleared first, or Select() could take the same index for no change and return. Removing
		// the selected last of three tabs selects min(2, 1) = 1.
		fSelection = -1;
		if (CountTabs() > 0)
			Select(std::min(index, CountTabs() - 1));
	} else if (index < fSelection)
		fSelection--;
	Invalidate();
	return tab;
}


BTab*
BTabView::TabAt(int32 index) const
{
	return index >= 0 && index < CountTabs() ? fTabs[index] : NULL;
}


int32
BTabView::CountTabs() const
{
	return (int32)fTabs.size();
}


void
BTabView::Select(int32 index)
{
	BTab* tab = TabAt(index);
	if (tab == NULL || index == fSelection)
		return;
	// The old view leaves before the new one enters, so the container holds one page at a time.
	if (BTab* old = TabAt(fSelection))
		old->Deselect();
	fSelection = index;
	tab->Select(fContainer);
	if (BView* view = tab->View())
		view->Show();
	Invalidate();
}


int32
BTabView::Selection() const
{
	return fSelection;
}


void
BTabView::SetFocusTab(int32 index, bool focus)
{
	if (BTab* old = TabAt(fFocus))
		old->MakeFocus(false);
	fFocus = index;
	if (BTab* tab = TabAt(fFocus))
		tab->MakeFocus(focus && IsFocus());
	Invalidate();
}


int32
BTabView::FocusTab() const
{
	return fFocus;
}


void
BTabView::SetTabWidth(button_width width)
{
	fTabWidth = width;
	Invalidate();
}


button_width
BTabView::TabWidth() const
{
	return fTabWidth;
}


void
BTabView::SetTabHeight(float height)
{
	fTabHeight = height;
	PlaceContainer();
	Invalidate();
}


float
BTabView::TabHeight() const
{
	return fTabHeight;
}


BView*
BTabView::ContainerView() const
{
	return fContainer;
}


BRect
BTabView::TabFrame(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return BRect();
	// Widths of 90 and 110 give frames from 6 to 95 and from 96 to 205.
	float left = kTabsInset;
	for (int32 i = 0; i < index; i++)
		left += TabWidthOf(i);
	return BRect(left, 0, left + TabWidthOf(index) - 1, fTabHeight - 1);
}


// #pragma mark - drawing


BRect
BTabView::DrawTabs()
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (i != fSelection)
			fTabs[i]->DrawTab(this, TabFrame(i), i == 0 ? B_TAB_FIRST : B_TAB_ANY);
	}
	if (BTab* selected = TabAt(fSelection)) {
		selected->DrawTab(this, TabFrame(fSelection), B_TAB_FRONT);
		return TabFrame(fSelection);
	}
	return BRect();
}


// The box's top edge leaves a gap under the selected tab, so that tab and page read as one.
void
BTabView::DrawBox(BRect selectedTabFrame)
{
	BRect box = Bounds();
	box.top = fTabHeight - 1;
	rgb_color light = tint_color(ViewColor(), B_LIGHTEN_MAX_TINT);
	rgb_color dark = tint_color(ViewColor(), B_DARKEN_3_TINT);
	// Five at most: two pieces of the top edge and three sides.
	BeginLineArray(5);
	if (selectedTabFrame.IsValid()) {
		AddLine(box.LeftTop(), BPoint(selectedTabFrame.left, box.top), light);
		AddLine(BPoint(selectedTabFrame.right, box.top), box.RightTop(), light);
	} else
		AddLine(box.LeftTop(), box.RightTop(), light);
	AddLine(box.LeftTop(), box.LeftBottom(), light);
	AddLine(box.LeftBottom(), box.RightBottom(), dark);
	AddLine(box.RightTop(), box.RightBottom(), dark);
	EndLineArray();
}


float
BTabView::TabWidthOf(int32 index) const
{
	float label = std::ceil(StringWidth(fTabs[index]->Label())) + kLabelPadding;
	switch (fTabWidth) {
		case B_WIDTH_FROM_LABEL:
			return label;
		case B_WIDTH_FROM_WIDEST:
		{
			// Labels of 31.4 and 52.2 give every tab 53 + 20 = 73.
			float widest = 0;
			for (BTab* tab : fTabs)
				widest = std::max(widest, std::ceil(StringWidth(tab->Label())));
			return widest + kLabelPadding;
		}
		default:
			return std::max(label, kUsualTabWidth);
	}
}


void
BTabView::PlaceContainer()
{
	// Inside the box's left, right and bottom lines, below its top line.
	BRect bounds = Bounds();
	// For Width() 199, Height() 149 and tabs 23 high, it covers columns 1 to 198 and rows 23 to
	// 148; the frame lines lie just around it.
	fContainer->MoveTo(1, fTabHeight);
	fContainer->ResizeTo(std::max(bounds.Width() - 2, 0.0f),
		std::max(bounds.Height() - fTabHeight - 1, 0.0f));
}
