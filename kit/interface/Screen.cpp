/*
 * Describes a display with one screen: an id other than the main one is invalid, and the frame is
 * asked from ServerLink at each call.
 */
#include "Screen.h"

#include <Backend.h>

#include "ServerLink.h"

// The display shows one screen: the main one.

BScreen::BScreen(screen_id id)
	:
	fID(id.id)
{
}


BScreen::BScreen(BWindow*)
	:
	fID(B_MAIN_SCREEN_ID.id)
{
}


BScreen::~BScreen()
{
}


bool
BScreen::IsValid()
{
	return fID == B_MAIN_SCREEN_ID.id;
}


status_t
BScreen::SetToNext()
{
	// No further screen exists, so fID stays unchanged.
	return B_ERROR;
}


BRect
BScreen::Frame()
{
	if (!IsValid())
		return BRect();
	return ServerLink::Get()->ScreenFrame();
}


color_space
BScreen::ColorSpace()
{
	return IsValid() ? B_RGB32 : B_NO_COLOR_SPACE;
}


screen_id
BScreen::ID()
{
	return screen_id{fID};
}
