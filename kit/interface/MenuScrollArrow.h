// Runs on its menu window's thread, as every view.
#ifndef KIT_MENU_SCROLL_ARROW_H
#define KIT_MENU_SCROLL_ARROW_H

#include <View.h>

// The strip at the top or the bottom of a menu taller than the screen: an arrow that shows which
// way the menu scrolls while the pointer rests on it.
class MenuScrollArrow : public BView {
public:
	MenuScrollArrow(BRect frame, bool up);

	void Draw(BRect updateRect) override;

private:
	bool fUp;
};

#endif
