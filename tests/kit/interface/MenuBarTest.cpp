/*
 * Checks the bevel of a shown menu bar by reading single pixels back from the window, first with
 * the border the bar starts with and then with one that leaves the bar's empty part plain.
 */
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// A fixed-size bar whose two titles span its height, as the shell window's bar has them.
class MenuBarTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new BWindow(BRect(100, 100, 399, 199), "bar", B_TITLED_WINDOW, 0);
		// The bar is 300 pixels wide and 19 high, so its last column is x 299 and its last row y
		// 18.
		bar = new BMenuBar(BRect(0, 0, 299, 18), "menu_bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
			B_ITEMS_IN_ROW, false);
		bar->AddItem(new BMenu("File"));
		bar->AddItem(new BMenu("Window"));
		window->AddChild(bar);
		ShowAndSettle(window);
	}

	BWindow* window;
	BMenuBar* bar;
};

TEST_F(MenuBarTest, BevelRunsUnderTheItemTitles)
{
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	const rgb_color light = tint_color(background, B_LIGHTEN_2_TINT);
	const rgb_color dark = tint_color(background, B_DARKEN_2_TINT);
	BRect first;
	BRect second;
	Locked(window, [&] {
		first = bar->ItemAt(0)->Frame();
		second = bar->ItemAt(1)->Frame();
		ASSERT_EQ(first.top, 0) << "the titles span the bar's height";
	});
	// The points sit in the middle of a title or well along an edge, so no corner, where light
	// meets dark, is sampled.
	const struct {
		const char* where;
		BPoint point;
		rgb_color expected;
	} cases[] = {
		{"top, over the first title", BPoint((first.left + first.right) / 2, 0), light},
		{"top, over the second title", BPoint((second.left + second.right) / 2, 0), light},
		{"left, beside the first title", BPoint(0, 9), light},
		{"bottom, under the first title", BPoint((first.left + first.right) / 2, 18), dark},
		{"bottom, past the titles", BPoint(280, 18), dark},
		{"right end", BPoint(299, 9), dark},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.where);
		EXPECT_EQ(desktop->WindowPixel(window, test.point), test.expected);
	}
}

TEST_F(MenuBarTest, NoBorderLeavesTheTitlesAlone)
{
	Locked(window, [&] { bar->SetBorder(B_BORDER_CONTENTS); });
	ASSERT_TRUE(desktop->WaitIdle());
	// x 280 is past both titles, so the pixel shows the bar's own top row and no item's drawing.
	EXPECT_EQ(desktop->WindowPixel(window, BPoint(280, 0)), ui_color(B_MENU_BACKGROUND_COLOR));
}

}
