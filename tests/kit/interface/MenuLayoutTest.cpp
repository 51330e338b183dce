// The frames of a menu's items, laid out once when asked for after a batch of changes made while
// the menu is in no window.
#include <functional>
#include <string>
#include <vector>

#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

class MenuLayoutTest : public DesktopFixture {
protected:
	// The items stack from the top without gaps and all reach as far right as the widest.
	void ExpectStacked(BMenu& menu)
	{
		// The first item sets both references: the top that the rows continue from and the right
		// edge that the others must share.
		float top = menu.ItemAt(0)->Frame().top;
		const float right = menu.ItemAt(0)->Frame().right;
		for (int32 i = 0; i < menu.CountItems(); i++) {
			SCOPED_TRACE(i);
			const BRect frame = menu.ItemAt(i)->Frame();
			EXPECT_EQ(frame.top, top);
			EXPECT_EQ(frame.right, right);
			EXPECT_GT(frame.Height(), 0);
			// Frames include their last pixel row: an item from 0 to 14 puts the next top at 15.
			top = frame.bottom + 1;
		}
	}
};


TEST_F(MenuLayoutTest, ItemsChangedOutOfAWindowGetTheirFramesWhenAsked)
{
	BMenu menu("history");
	for (int i = 0; i < 200; i++)
		menu.AddItem(new BMenuItem(("entry " + std::to_string(i)).c_str(), new BMessage('hisi')));
	ExpectStacked(menu);
	const float narrow = menu.ItemAt(0)->Frame().Width();

	struct Case {
		const char* name;
		std::function<void(BMenu&)> change;
	};
	// The cases run in order on one menu, each starting from what the last one left. Item 5 is
	// "entry 4" by the time it is relabelled, and the removed item 3 is "entry 2", so the widest
	// labels stay and the width does not shrink.
	const std::vector<Case> cases = {
		{"a wider item added at the end", [](BMenu& m) {
			m.AddItem(new BMenuItem("a much wider entry than any before it", NULL));
		}},
		{"an item inserted at the top", [](BMenu& m) {
			m.AddItem(new BMenuItem("first", NULL), 0);
		}},
		{"a label made wider", [](BMenu& m) {
			m.ItemAt(5)->SetLabel("a label made wider than all the others were before");
		}},
		{"a shortcut given", [](BMenu& m) { m.ItemAt(0)->SetShortcut('L', B_COMMAND_KEY); }},
		{"an item removed", [](BMenu& m) { delete m.RemoveItem(int32(3)); }},
	};
	float previousWidth = narrow;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const int32 count = menu.CountItems();
		// Read before the change, as the expected new bottom is worked out from it.
		const float lastBottom = menu.ItemAt(count - 1)->Frame().bottom;
		c.change(menu);
		ExpectStacked(menu);
		const float width = menu.ItemAt(0)->Frame().Width();
		EXPECT_GE(width, previousWidth);
		const float itemHeight = menu.ItemAt(0)->Frame().Height() + 1;
		// Only the number of rows may move the last bottom. The removal goes from 202 items to
		// 201, so the bottom moves up by one row.
		EXPECT_EQ(menu.ItemAt(menu.CountItems() - 1)->Frame().bottom,
			lastBottom + (menu.CountItems() - count) * itemHeight);
		previousWidth = width;
	}
	EXPECT_GT(previousWidth, narrow) << "the wider labels widened every item";

	float width = 0;
	float height = 0;
	menu.GetPreferredSize(&width, &height);
	EXPECT_GE(width, menu.ItemAt(0)->Frame().right);
	EXPECT_GE(height, menu.ItemAt(menu.CountItems() - 1)->Frame().bottom);
}

}
