#include "YMenu.h"

#include "FontLimit.h"
#include "YMenuBar.h"


YMenu::YMenu(const char* name, BView* ownerBar, menu_layout layout)
	:
	BMenu(name, layout),
	fOwnerBar(ownerBar)
{
	BFont font(be_plain_font);
	LimitFontSize(&font);
	SetFont(&font, B_FONT_ALL);
}


YMenu::~YMenu()
{
}


// A menu is attached each time it opens. This runs on the menu's own window thread, without
// the bar's window lock: SetMouseOff only clears an atomic flag.
void
YMenu::AttachedToWindow()
{
	if (YMenuBar* bar = dynamic_cast<YMenuBar*>(fOwnerBar))
		bar->SetMouseOff();
	BMenu::AttachedToWindow();
}


void
YMenu::AllAttached()
{
	BMenu::AllAttached();
}
