/*
 * Paints the strip from its current bounds: border lines down both sides and along the outer edge,
 * none on the edge facing the items, and a filled triangle in the centre.
 */
#include "MenuScrollArrow.h"

#include <cmath>

#include <InterfaceDefs.h>

MenuScrollArrow::MenuScrollArrow(BRect frame, bool up)
	:
	BView(frame, up ? "scroll up" : "scroll down", up ? B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP
		: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW),
	fUp(up)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
}


void
MenuScrollArrow::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color border = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_3_TINT);
	SetHighColor(border);
	// The menu's own frame continues along the strip.
	StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
	StrokeLine(bounds.RightTop(), bounds.RightBottom());
	if (fUp)
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
	else
		StrokeLine(bounds.LeftBottom(), bounds.RightBottom());

	SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
	float middle = std::floor((bounds.left + bounds.right) / 2);
	// The triangle is four pixels tall and starts two above the middle: with bounds from 0 to 14
	// it spans 5 to 9.
	float top = std::floor((bounds.top + bounds.bottom) / 2) - 2;
	BPoint arrow[3];
	if (fUp) {
		arrow[0] = BPoint(middle - 4, top + 4);
		arrow[1] = BPoint(middle, top);
		arrow[2] = BPoint(middle + 4, top + 4);
	} else {
		arrow[0] = BPoint(middle - 4, top);
		arrow[1] = BPoint(middle, top + 4);
		arrow[2] = BPoint(middle + 4, top);
	}
	FillPolygon(arrow, 3);
}
