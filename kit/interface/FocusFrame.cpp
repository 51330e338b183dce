#include "FocusFrame.h"

#include <InterfaceDefs.h>
#include <View.h>

void FocusFrame::Draw(BView* view, BRect frame, bool focused)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const BRect inner = frame.InsetByCopy(1, 1);
	view->BeginLineArray(8);
	view->AddLine(frame.LeftBottom(), frame.LeftTop(), tint_color(panel, B_DARKEN_1_TINT));
	view->AddLine(frame.LeftTop(), frame.RightTop(), tint_color(panel, B_DARKEN_1_TINT));
	view->AddLine(frame.RightTop(), frame.RightBottom(), tint_color(panel, B_LIGHTEN_MAX_TINT));
	view->AddLine(frame.RightBottom(), frame.LeftBottom(), tint_color(panel, B_LIGHTEN_MAX_TINT));
	const rgb_color dark
		= focused ? keyboard_navigation_color() : tint_color(panel, B_DARKEN_3_TINT);
	const rgb_color light = focused ? keyboard_navigation_color() : panel;
	view->AddLine(inner.LeftBottom(), inner.LeftTop(), dark);
	view->AddLine(inner.LeftTop(), inner.RightTop(), dark);
	view->AddLine(inner.RightTop(), inner.RightBottom(), light);
	view->AddLine(inner.RightBottom(), inner.LeftBottom(), light);
	view->EndLineArray();
}
