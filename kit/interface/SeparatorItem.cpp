/*
 * Shows a thin etched rule in a menu and keeps it out of the user's choice: the item is disabled
 * from the start, ignores SetEnabled() and reports itself as not selectable.
 */
#include "SeparatorItem.h"

#include <cmath>

#include <Menu.h>

#include "MenuPrivate.h"


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	// Named with its class because the override here does nothing.
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem()
{
}


void
BSeparatorItem::SetEnabled(bool)
{
}


void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != NULL)
		*width = 0;
	if (height != NULL)
		*height = menu_private::kSeparatorHeight - menu_private::kItemPadding;
}


void
BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == NULL)
		return;
	BRect frame = Frame();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	menu->SetHighColor(background);
	menu->FillRect(frame);
	// A frame from 10 to 19 gives 14: the dark line goes at 14, the light one at 15.
	float middle = std::floor((frame.top + frame.bottom) / 2);
	menu->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 4, middle), BPoint(frame.right - 4, middle));
	menu->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 4, middle + 1), BPoint(frame.right - 4, middle + 1));
}


bool
BSeparatorItem::IsSelectable() const
{
	return false;
}
