/*
 * Draws a label in the capped bold font and recolours it when the pointer crosses its edge.
 */
#include "YStringView.h"

#include "Colors.h"
#include "FontLimit.h"
#include "HoverColors.h"


YStringView::YStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	:
	BStringView(frame, name, text, resizingMode, flags)
{
	BFont font(be_bold_font);
	// LimitFontSize must stand first, as it also reduces the font measured below. The view shrinks
	// if the base class made it taller than the frame asked for; otherwise its size stays.
	if (LimitFontSize(&font) && frame.Height() < Bounds().Height()) {
		font_height height;
		font.GetHeight(&height);
		ResizeTo(frame.Width(), height.ascent + height.descent + 6);
	}
	SetFont(&font, B_FONT_ALL);
}


YStringView::~YStringView()
{
}


void
YStringView::AllAttached()
{
	SetViewColor(lightGreyCol);
	BStringView::AllAttached();
}


void
YStringView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (ShowHover(this, transit))
		Draw(Bounds());
	BStringView::MouseMoved(where, transit, dragMessage);
}
