// A screen of the display. A value; safe from any thread.
#ifndef KIT_SCREEN_H
#define KIT_SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

struct screen_id {
	int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
	// The screen that shows the window.
	explicit BScreen(BWindow* window);
	~BScreen();

	bool IsValid();
	status_t SetToNext();
	// The screen's rectangle, edges included: (0, 0, 1023, 767) for 1024 x 768.
	BRect Frame();
	color_space ColorSpace();
	screen_id ID();

private:
	int32 fID;
};

#endif
