// Runs on the thread of the window that shows its menu, as every menu item.
#ifndef KIT_SEPARATOR_ITEM_H
#define KIT_SEPARATOR_ITEM_H

#include <MenuItem.h>

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	~BSeparatorItem() override;

	// A separator is never enabled.
	void SetEnabled(bool enabled) override;

protected:
	void GetContentSize(float* width, float* height) override;
	// An etched line across the middle.
	void Draw() override;

private:
	bool IsSelectable() const override;
};

#endif
