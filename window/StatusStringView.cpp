#include "StatusStringView.h"

#include <Font.h>

#include "Colors.h"

namespace {

// The status line is 13 pixels high; larger text would be cut.
constexpr float kLargestFontSize = 11;

}


StatusStringView::StatusStringView(BRect frame, const char* name)
	:
	BStringView(frame, name, NULL, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE)
{
	SetAlignment(B_ALIGN_LEFT);
	BFont font(be_plain_font);
	if (font.Size() > kLargestFontSize)
		font.SetSize(kLargestFontSize);
	SetFont(&font, B_FONT_ALL);
}


void
StatusStringView::AllAttached()
{
	SetViewColor(greyDawn);
	SetLowColor(greyDawn);
	SetHighColor(greyDawn);
	BStringView::AllAttached();
}


void
StatusStringView::Draw(BRect updateRect)
{
	// The high colour colours both the frame and the string, so it must be black again before the
	// base class draws the text.
	SetHighColor(greyColShade);
	StrokeRoundRect(Bounds(), 2, 2);
	SetHighColor(blackCol);
	BStringView::Draw(updateRect);
}


void
StatusStringView::MouseDown(BPoint where)
{
	fDrag.Grab(this, where);
	BStringView::MouseDown(where);
}


void
StatusStringView::MouseUp(BPoint where)
{
	fDrag.Release();
	BStringView::MouseUp(where);
}


void
StatusStringView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fDrag.Follow(this, where))
		BStringView::MouseMoved(where, transit, dragMessage);
}
