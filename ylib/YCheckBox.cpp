/*
 * Gives a check box the capped font and redraws it in the hover colour when the pointer crosses
 * its edge.
 */
#include "YCheckBox.h"

#include "FontLimit.h"
#include "HoverColors.h"


YCheckBox::YCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BCheckBox(frame, name, label, message, resizingMode, flags)
{
	BFont font(be_plain_font);
	// The height is cut back when the font was reduced and the base class had grown the box beyond
	// the requested frame. Ascent 11 and descent 3 give a height of 20.
	if (LimitFontSize(&font) && frame.Height() < Bounds().Height()) {
		font_height height;
		font.GetHeight(&height);
		ResizeTo(frame.Width(), height.ascent + height.descent + 6);
	}
	SetFont(&font, B_FONT_ALL);
}


YCheckBox::~YCheckBox()
{
}


void
YCheckBox::AllAttached()
{
	BCheckBox::AllAttached();
}


void
YCheckBox::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (ShowHover(this, transit))
		Draw(Bounds());
	BCheckBox::MouseMoved(where, transit, dragMessage);
}
