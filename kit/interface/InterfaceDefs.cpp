/*
 * Answers the kit's global questions. Colours are fixed values computed here without any state,
 * and tint_color() derives lighter and darker shades from them channel by channel. Modifiers and
 * workspaces are asked from the ServerLink at each call and not cached, so two calls in a row may
 * differ.
 */
#include "InterfaceDefs.h"

#include <algorithm>
#include <cmath>

#include <Backend.h>

#include "ServerLink.h"

// The system's greys are those of the platform's panel: light grey surfaces, 1-pixel bevels.
rgb_color
ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_MENU_SELECTION_BACKGROUND_COLOR:
			return make_color(115, 120, 184);
		case B_MENU_SELECTED_BORDER_COLOR:
			return make_color(80, 80, 136);
		case B_WINDOW_TAB_COLOR:
			return make_color(255, 203, 0);
		case B_WINDOW_INACTIVE_TAB_COLOR:
			return make_color(232, 232, 232);
		case B_KEYBOARD_NAVIGATION_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
			return make_color(0, 0, 229);
		case B_DESKTOP_COLOR:
			return make_color(51, 102, 152);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(102, 152, 203);
		case B_CONTROL_BORDER_COLOR:
			return make_color(152, 152, 152);
		case B_SHADOW_COLOR:
			return make_color(0, 0, 0);
		case B_TOOLTIP_BACKGROUND_COLOR:
			return make_color(255, 255, 224);
		case B_SUCCESS_COLOR:
			return make_color(0, 160, 0);
		case B_FAILURE_COLOR:
			return make_color(220, 0, 70);
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
			return make_color(255, 255, 255);
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			return make_color(80, 80, 80);
		case B_PANEL_TEXT_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_TOOLTIP_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
			return make_color(0, 0, 0);
	}
	// A value outside the enumeration gets black.
	return make_color(0, 0, 0);
}


static uint8
TintChannel(uint8 channel, float tint)
{
	// Below 1 the channel moves towards 255 by the missing part, above 1 it shrinks towards 0. For
	// 216, a tint of 0.385 gives 216 + 39 * 0.615, rounded to 240, and 1.147 gives 216 * 0.853,
	// rounded to 184. A tint of 1 changes nothing.
	float value = tint < 1.0f ? channel + (255 - channel) * (1.0f - tint)
		: channel * (2.0f - tint);
	return (uint8)std::clamp(std::lround(value), 0L, 255L);
}


rgb_color
tint_color(rgb_color color, float tint)
{
	// The formulas reach pure white at 0 and black at 2; tints beyond these ends act like the
	// ends.
	tint = std::clamp(tint, 0.0f, 2.0f);
	return make_color(TintChannel(color.red, tint), TintChannel(color.green, tint),
		TintChannel(color.blue, tint), color.alpha);
}


rgb_color
keyboard_navigation_color()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}


uint32
modifiers()
{
	return ServerLink::Get()->Modifiers();
}


int32
current_workspace()
{
	return ServerLink::Get()->CurrentWorkspace();
}


int32
count_workspaces()
{
	return ServerLink::Get()->CountWorkspaces();
}
