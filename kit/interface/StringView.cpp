/*
 * Draws one line of text at a place worked out anew on each draw from the bounds, the font and the
 * alignment, so the setters store a value and invalidate without moving anything. The colours
 * start as the panel's and give way to the parent's on attaching.
 */
#include "StringView.h"

#include <cmath>


BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fAlignment(B_ALIGN_LEFT)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


BStringView::~BStringView()
{
}


void
BStringView::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
}


void
BStringView::Draw(BRect)
{
	if (fText.Length() == 0)
		return;
	BRect bounds = Bounds();
	font_height height;
	GetFontHeight(&height);
	float width = StringWidth(fText.String());
	float x = bounds.left;
	if (fAlignment == B_ALIGN_RIGHT)
		x = bounds.right - width;
	else if (fAlignment == B_ALIGN_CENTER)
		x = bounds.left + (bounds.Width() - width) / 2;
	// Height() is one less than the rows covered, hence the 1: 20 rows with ascent 11 and descent
	// 3 put the baseline at 3 + 11 = 14.
	float y = bounds.top + (bounds.Height() + 1 - height.ascent - height.descent) / 2
		+ height.ascent;
	// In an update the background is painted already and a subclass may have drawn on it; Draw
	// called directly shows a new text colour, so the old text is cleared first.
	if (!_IsDrawingUpdate() && ViewColor() != B_TRANSPARENT_COLOR) {
		// Kept and put back, as the text below is drawn in it.
		rgb_color high = HighColor();
		SetHighColor(ViewColor());
		FillRect(bounds);
		SetHighColor(high);
	}
	SetDrawingMode(B_OP_OVER);
	DrawString(fText.String(), BPoint(std::floor(x), std::floor(y)));
	SetDrawingMode(B_OP_COPY);
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	font_height metrics;
	GetFontHeight(&metrics);
	if (width != NULL)
		*width = std::ceil(StringWidth(fText.String()));
	if (height != NULL)
		*height = std::ceil(metrics.ascent + metrics.descent + metrics.leading);
}


void
BStringView::SetText(const char* text)
{
	fText = text != NULL ? text : "";
	Invalidate();
}


const char*
BStringView::Text() const
{
	// SetText(NULL) and SetText("") both read back as NULL.
	return fText.Length() > 0 ? fText.String() : NULL;
}


void
BStringView::SetAlignment(alignment flag)
{
	fAlignment = flag;
	Invalidate();
}


alignment
BStringView::Alignment() const
{
	return fAlignment;
}
