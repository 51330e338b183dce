#include "X11ClickCounter.h"

#include <cstdlib>

int32 X11ClickCounter::Press(uint32 button, uint32 window, int x, int y, bigtime_t when)
{
	bool continues = fClicks > 0 && button == fButton && window == fWindow
		&& when - fWhen <= kInterval && std::abs(x - fX) <= kSlop && std::abs(y - fY) <= kSlop;
	fClicks = continues ? fClicks + 1 : 1;
	fButton = button;
	fWindow = window;
	fX = x;
	fY = y;
	fWhen = when;
	return fClicks;
}
