#include "HoverColors.h"

namespace {

const rgb_color kHoverColor = {0, 90, 130, 255};
const rgb_color kPlainColor = {0, 0, 0, 255};

}


bool
ShowHover(BView* view, uint32 transit)
{
	switch (transit) {
		case B_ENTERED_VIEW:
			view->SetHighColor(kHoverColor);
			return true;
		case B_EXITED_VIEW:
			view->SetHighColor(kPlainColor);
			return true;
		default:
			return false;
	}
}
