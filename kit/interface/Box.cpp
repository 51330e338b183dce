/*
 * Draws a border whose top line is interrupted by an optional label. TopEdge lowers that line to
 * the middle of the label; Draw strokes the border, blanks the stretch behind the label and writes
 * the text over it. Changing the label, border or size invalidates the view, and attaching takes
 * over the parent's background colour.
 */
#include "Box.h"

#include <cmath>


BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border)
	:
	BView(frame, name, resizingMode, flags | B_FRAME_EVENTS),
	fBorder(border)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	SetFont(be_bold_font);
}


BBox::~BBox()
{
}


void
BBox::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
}


// Where the frame's top line runs: through the middle of the label, when there is one.
float
BBox::TopEdge() const
{
	if (fLabel.Length() == 0)
		return Bounds().top;
	font_height height;
	GetFontHeight(&height);
	return std::floor(Bounds().top + (height.ascent + height.descent) / 2);
}


void
BBox::Draw(BRect)
{
	BRect frame = Bounds();
	frame.top = TopEdge();
	rgb_color high = HighColor();
	rgb_color base = ViewColor();
	if (fBorder == B_FANCY_BORDER) {
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		// The dark rectangle and the white one, shifted one pixel right and down, make the etched
		// groove; each is a pixel short of the frame so that both fit.
		StrokeRect(BRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1));
		SetHighColor(make_color(255, 255, 255));
		StrokeRect(BRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom));
	} else if (fBorder == B_PLAIN_BORDER) {
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeRect(frame);
	}
	if (fLabel.Length() > 0) {
		font_height height;
		GetFontHeight(&height);
		float width = StringWidth(fLabel.String());
		SetHighColor(base);
		// Clears 2 pixels on either side of the text, which starts at 8: the patch runs from 6 to
		// 10 + width.
		FillRect(BRect(Bounds().left + 6, Bounds().top, Bounds().left + 10 + width,
			Bounds().top + std::ceil(height.ascent + height.descent)));
		SetHighColor(make_color(0, 0, 0));
		SetDrawingMode(B_OP_OVER);
		DrawString(fLabel.String(), BPoint(Bounds().left + 8,
			Bounds().top + std::floor(height.ascent)));
		SetDrawingMode(B_OP_COPY);
	}
	SetHighColor(high);
}


void
BBox::FrameResized(float, float)
{
	// The frame lines move with the edges.
	Invalidate();
}


void
BBox::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	Invalidate();
}


const char*
BBox::Label() const
{
	// An empty label reads back as NULL, just like one never set.
	return fLabel.Length() > 0 ? fLabel.String() : NULL;
}


void
BBox::SetBorder(border_style border)
{
	fBorder = border;
	Invalidate();
}


border_style
BBox::Border() const
{
	return fBorder;
}
