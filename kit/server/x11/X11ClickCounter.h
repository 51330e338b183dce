// Used on the server thread only.
#ifndef KIT_X11_CLICK_COUNTER_H
#define KIT_X11_CLICK_COUNTER_H

#include <SupportDefs.h>

// X reports single presses; a press of the same button near the last one and soon after it
// continues the series (2 is a double click).
class X11ClickCounter {
public:
	static constexpr bigtime_t kInterval = 500000;
	static constexpr int kSlop = 4;

	int32 Press(uint32 button, uint32 window, int x, int y, bigtime_t when);

private:
	uint32 fButton = 0;
	uint32 fWindow = 0;
	int fX = 0;
	int fY = 0;
	bigtime_t fWhen = 0;
	int32 fClicks = 0;
};

#endif
