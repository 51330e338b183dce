/*
 * Opens a menu at a screen point through MenuTracker and, for a synchronous call, applies the
 * choice before returning it.
 */
#include "PopUpMenu.h"

#include <MenuItem.h>

#include "MenuTracker.h"


BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked,
	menu_layout layout)
	:
	BMenu(name, layout)
{
	SetRadioMode(radioMode);
	SetLabelFromMarked(labelFromMarked);
}


BPopUpMenu::~BPopUpMenu()
{
}


BMenuItem*
BPopUpMenu::Go(BPoint screenWhere, bool deliversMessage, bool openAnyway, bool async)
{
	if (async) {
		MenuTracker::Pop(this, screenWhere, openAnyway, true);
		return NULL;
	}
	BMenuItem* item = MenuTracker::Pop(this, screenWhere, openAnyway, false);
	if (item == NULL)
		return NULL;
	// Without delivery just the mark is set, and not for an item chosen in a submenu.
	if (deliversMessage)
		_ChooseItem(item);
	else if (IsRadioMode() && item->Menu() == this)
		item->SetMarked(true);
	return item;
}
