/*
 * Reacts to crossings of the view's edge; a move inside it gives false.
 */
#include "HoverColors.h"

#include "Colors.h"


bool
ShowHover(BView* view, uint32 transit)
{
	switch (transit) {
		case B_ENTERED_VIEW:
			view->SetHighColor(blueCol);
			return true;
		case B_EXITED_VIEW:
			view->SetHighColor(blackCol);
			return true;
		default:
			return false;
	}
}
