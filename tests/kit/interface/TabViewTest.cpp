#include <TabView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

class TabViewTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new BWindow(BRect(100, 100, 421, 339), "tabs", B_TITLED_WINDOW, 0);
		tabs = new BTabView(BRect(5, 5, 317, 200), "tab_view");
		const char* names[3] = {"Commands", "General", "Appearance"};
		for (int32 i = 0; i < 3; i++) {
			pages[i] = new BView(BRect(5, 5, 307, 150), NULL, B_FOLLOW_ALL, B_WILL_DRAW);
			BTab* tab = new BTab();
			tabs->AddTab(pages[i], tab);
			tab->SetLabel(names[i]);
		}
		window->AddChild(tabs);
		ShowAndSettle(window);
	}

	// Which pages hang in the container now.
	std::vector<bool> Shown()
	{
		std::vector<bool> shown;
		Locked(window, [&] {
			for (BView* page : pages)
				shown.push_back(page->Window() == window
					&& page->Parent() == tabs->ContainerView());
		});
		return shown;
	}

	BWindow* window;
	BTabView* tabs;
	BView* pages[3];
};

TEST_F(TabViewTest, SelectingShowsOnlyThatPage)
{
	EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false})) << "the first tab starts selected";
	// Going 2, 1, 0 makes every step a real change, since tab 0 is already selected at the start.
	for (int32 index : {2, 1, 0}) {
		SCOPED_TRACE(index);
		Locked(window, [&] { tabs->Select(index); });
		std::vector<bool> expected(3, false);
		expected[index] = true;
		EXPECT_EQ(Shown(), expected);
		Locked(window, [&] { EXPECT_EQ(tabs->Selection(), index); });
	}
}

TEST_F(TabViewTest, ClickingATabSelectsIt)
{
	BPoint where;
	// The click point is the centre of the last tab in screen coordinates. It is worked out under
	// the lock, but the click comes after it, because the window needs its own lock to handle the
	// mouse.
	Locked(window, [&] {
		BRect frame = tabs->ConvertToScreen(tabs->TabFrame(2));
		where = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		EXPECT_GT(tabs->TabFrame(1).left, tabs->TabFrame(0).right) << "tabs sit side by side";
	});
	desktop->Click(where);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_EQ(tabs->Selection(), 2); });
	EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabViewTest, RemovingTheSelectedTabSelectsANeighbour)
{
	BTab* removed = NULL;
	// Tab 2 is the last one, so the only neighbour left to select is tab 1.
	Locked(window, [&] {
		tabs->Select(2);
		removed = tabs->RemoveTab(2);
		EXPECT_EQ(tabs->CountTabs(), 2);
		EXPECT_EQ(tabs->Selection(), 1);
		EXPECT_EQ(pages[2]->Parent(), nullptr) << "the removed tab's view leaves the tree";
	});
	delete removed;
}


TEST_F(TabViewTest, PageAreaThatNoPageCoversShowsTheViewColour)
{
	const rgb_color colour = {200, 210, 220, 255};
	BRect box;
	BRect page;
	rgb_color light;
	rgb_color dark;
	Locked(window, [&] {
		tabs->SetViewColor(colour);
		tabs->Invalidate();
		// WindowPixel takes window coordinates, so the window's origin (100, 100) is subtracted
		// from the screen rectangle. The box's left edge, for example, goes from 105 back to 5.
		box = tabs->ConvertToScreen(tabs->Bounds()).OffsetByCopy(-100, -100);
		box.top += tabs->TabHeight() - 1;
		page = pages[0]->ConvertToScreen(pages[0]->Bounds()).OffsetByCopy(-100, -100);
		light = tint_color(colour, B_LIGHTEN_MAX_TINT);
		dark = tint_color(colour, B_DARKEN_3_TINT);
	});
	ASSERT_TRUE(desktop->WaitIdle());
	const struct {
		const char* where;
		BPoint point;
		rgb_color expected;
	} cases[] = {
		{"left of the page", BPoint(box.left + 2, page.top + 20), colour},
		{"right of the page", BPoint(page.right + 2, page.top + 20), colour},
		{"above the page", BPoint(page.left + 20, page.top - 2), colour},
		{"below the page", BPoint(page.left + 20, page.bottom + 2), colour},
		{"the box's left line", BPoint(box.left, page.top + 20), light},
		{"the box's right line", BPoint(box.right, page.top + 20), dark},
		{"the box's bottom line", BPoint(page.left + 20, box.bottom), dark},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.where);
		EXPECT_EQ(desktop->WindowPixel(window, test.point), test.expected);
	}
}

}
