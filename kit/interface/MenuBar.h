// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_MENU_BAR_H
#define KIT_MENU_BAR_H

#include <InterfaceDefs.h>
#include <Menu.h>

enum menu_bar_border {
	B_BORDER_FRAME,
	B_BORDER_CONTENTS,
	B_BORDER_EACH_ITEM
};

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	~BMenuBar() override;

	// The first menu bar of a window becomes its key menu bar; every bar registers the shortcuts
	// of its items with the window.
	void AttachedToWindow() override;
	// Closes its open menus first.
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	// A press on an item opens its menu: holding the button, the release chooses the item under
	// the pointer; a click leaves the menu open until the next click.
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MessageReceived(BMessage* message) override;
	void FrameResized(float newWidth, float newHeight) override;

	virtual void SetBorder(menu_bar_border border);
	menu_bar_border Border() const;

protected:
	BRect LayoutItems() override;
	// Kit-internal: the menu field's bar stretches its one item over the whole bar.
	void _SetStretchesItem(bool stretches);

private:
	menu_bar_border fBorder;
	bool fStretchesItem;
};

#endif
