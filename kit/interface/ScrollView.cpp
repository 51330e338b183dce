/*
 * Wraps a target view in a border with optional scroll bars and keeps them laid out together. The
 * constructor sizes itself around the target through FrameFor(), adopts the target and the bars as
 * children, and leaves their final places to PlaceChildren(), which SetBorder() runs again.
 * Scrolling itself passes between the bars and the target, without this view taking part.
 */
#include "ScrollView.h"

#include <ScrollBar.h>
#include <Window.h>

#include "FocusFrame.h"

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	:
	BView(FrameFor(target, horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fVertical(NULL),
	fHorizontal(NULL),
	fBorder(border)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	if (fTarget != NULL) {
		// The base class has already been given a frame computed from the target's old position,
		// so the target can now move to the inside of the border.
		fTarget->MoveTo(BorderSize(border), BorderSize(border));
		AddChild(fTarget);
	}
	if (vertical) {
		// The size is provisional until PlaceChildren() runs, and the empty range keeps the bar
		// disabled until a real one is set.
		fVertical = new BScrollBar(BRect(0, 0, B_V_SCROLL_BAR_WIDTH - 1, 20), "_VSB_", fTarget,
			0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(BRect(0, 0, 20, B_H_SCROLL_BAR_HEIGHT - 1), "_HSB_",
			fTarget, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
	PlaceChildren();
}


BScrollView::~BScrollView()
{
}


float
BScrollView::BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		default:
			return 0;
	}
}


BRect
BScrollView::FrameFor(BView* target, bool horizontal, bool vertical, border_style border)
{
	BRect frame = target != NULL ? target->Frame() : BRect(0, 0, 15, 15);
	const float size = BorderSize(border);
	// Negative insets grow the frame. A target at (10, 10, 109, 59) with a fancy border and a
	// vertical bar gives (8, 8, 125, 61).
	frame.InsetBy(-size, -size);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}


// The target fills the inside of the border but for the bars; the bars lie along the right and
// bottom inner edges.
void
BScrollView::PlaceChildren()
{
	const BRect bounds = Bounds();
	const float size = BorderSize(fBorder);
	BRect inside = bounds.InsetByCopy(size, size);
	if (fVertical != NULL)
		inside.right -= B_V_SCROLL_BAR_WIDTH;
	if (fHorizontal != NULL)
		inside.bottom -= B_H_SCROLL_BAR_HEIGHT;
	if (fTarget != NULL) {
		fTarget->MoveTo(inside.LeftTop());
		fTarget->ResizeTo(inside.Width(), inside.Height());
	}
	if (fVertical != NULL) {
		fVertical->MoveTo(inside.right + 1, inside.top);
		// Bounds of (0, 0, 117, 53) with a border of 2 leave the target columns 2 to 101; the bar
		// starts at 102 and gets a width of 13, which is 14 pixels, ending at 115.
		fVertical->ResizeTo(bounds.right - size - inside.right - 1, inside.Height());
	}
	if (fHorizontal != NULL) {
		fHorizontal->MoveTo(inside.left, inside.bottom + 1);
		fHorizontal->ResizeTo(inside.Width(), bounds.bottom - size - inside.bottom - 1);
	}
}


void
BScrollView::Draw(BRect)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const BRect bounds = Bounds();
	const bool focused = fTarget != NULL && fTarget->IsFocus() && Window() != NULL
		&& Window()->IsActive();
	// Neither bar covers the corner where they meet, so it is painted here.
	if (fVertical != NULL && fHorizontal != NULL) {
		SetHighColor(panel);
		FillRect(BRect(fVertical->Frame().left, fHorizontal->Frame().top,
			fVertical->Frame().right, fHorizontal->Frame().bottom));
	}
	switch (fBorder) {
		case B_FANCY_BORDER:
			FocusFrame::Draw(this, bounds, focused);
			break;
		case B_PLAIN_BORDER:
			SetHighColor(focused ? keyboard_navigation_color()
				: tint_color(panel, B_DARKEN_2_TINT));
			StrokeRect(bounds);
			break;
		default:
			break;
	}
}


void
BScrollView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	// The border's focus look depends on the window being active, so it must be redrawn on each
	// change.
	Invalidate();
}


BScrollBar*
BScrollView::ScrollBar(orientation posture) const
{
	return posture == B_VERTICAL ? fVertical : fHorizontal;
}


BView*
BScrollView::Target() const
{
	return fTarget;
}


void
BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	// The outer frame stays as it is; a thicker border takes its room from the target.
	PlaceChildren();
	Invalidate();
}


border_style
BScrollView::Border() const
{
	return fBorder;
}
