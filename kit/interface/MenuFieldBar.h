// The button of a menu field: a menu bar with one item, the field's menu, drawn as a pop-up
// button. Runs on its window's thread, as every view.
#ifndef KIT_MENU_FIELD_BAR_H
#define KIT_MENU_FIELD_BAR_H

#include <MenuBar.h>

class MenuFieldBar : public BMenuBar {
public:
	MenuFieldBar(BRect frame, BMenu* menu, uint32 resizingMode);
	~MenuFieldBar() override;

	// A raised box with the item's label and a pop-up arrow.
	void Draw(BRect updateRect) override;
	// The width the label and the arrow need.
	void GetPreferredSize(float* width, float* height) override;
};

#endif
