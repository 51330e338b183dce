#include <future>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <MenuPrivate.h>
#include <PopUpMenu.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// Keeps the codes of the messages that reach it.
class RecordingWindow : public BWindow {
public:
	RecordingWindow()
		:
		BWindow(BRect(100, 100, 399, 249), "menus", B_TITLED_WINDOW, 0)
	{
	}

	// Runs in the window's own thread with the window locked, so readers of the list have to lock
	// the window too.
	void MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
		BWindow::MessageReceived(message);
	}

	std::vector<uint32> received;
};

class RecordingView : public BView {
public:
	RecordingView()
		:
		BView(BRect(0, 30, 99, 79), "focus", B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE)
	{
	}

	// Ends the message here without calling the base class, so nothing is passed on to the window
	// and its own count stays untouched.
	void MessageReceived(BMessage* message) override { received.push_back(message->what); }

	std::vector<uint32> received;
};

class RecordingLooper : public BLooper {
public:
	void MessageReceived(BMessage* message) override
	{
		// The test reads the list from its own thread without locking the looper, so both sides
		// take the mutex.
		std::lock_guard<std::mutex> lock(mutex);
		received.push_back(message->what);
	}

	std::mutex mutex;
	std::vector<uint32> received;
};

// Counts its openings, as a menu that ends a window drag when it opens does.
class CountingMenu : public BMenu {
public:
	explicit CountingMenu(const char* name)
		:
		BMenu(name)
	{
	}

	void AttachedToWindow() override
	{
		attached++;
		BMenu::AttachedToWindow();
	}

	std::atomic<int32> attached{0};
};

class MenuTest : public DesktopFixture {
protected:
	// Builds one menu with an enabled item, a disabled one, a separator and an item for B_CUT. No
	// item is given a target here, which leaves them to the bar's window. The focus view goes into
	// the window before MakeFocus(), since a view outside a window has no focus to take.
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new RecordingWindow();
		bar = new BMenuBar(BRect(0, 0, 299, 18), "menu_bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
			B_ITEMS_IN_ROW, false);
		file = new CountingMenu("File");
		open = new BMenuItem("Open", new BMessage('open'), 'O');
		file->AddItem(open);
		disabled = new BMenuItem("Gone", new BMessage('gone'), 'G');
		disabled->SetEnabled(false);
		file->AddItem(disabled);
		file->AddSeparatorItem();
		cut = new BMenuItem("Cut", new BMessage(B_CUT), 'X');
		file->AddItem(cut);
		bar->AddItem(file);
		window->AddChild(bar);
		focus = new RecordingView();
		window->AddChild(focus);
		focus->MakeFocus(true);
		ShowAndSettle(window);
	}

	BPoint TitleCenter()
	{
		BPoint center;
		Locked(window, [&] {
			BRect frame = bar->ConvertToScreen(bar->ItemAt(0)->Frame());
			center = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		});
		return center;
	}

	// A menu's window carries the menu's name as its title. One that exists but is hidden counts
	// as closed.
	bool MenuShown(const char* title)
	{
		TestWindowInfo info;
		return desktop->FindWindow(title, &info) && info.visible;
	}

	bool WaitMenu(const char* title, bool shown)
	{
		return desktop->WaitFor([&] { return MenuShown(title) == shown; });
	}

	// The item's centre on the screen while its menu is open.
	BPoint ItemCenter(const char* title, BMenuItem* item)
	{
		TestWindowInfo info;
		EXPECT_TRUE(desktop->FindWindow(title, &info));
		// Item frames are relative to the menu. Adding the window's corner gives the screen
		// position as long as the menu is not scrolled: an item at top 20 in a window at y 120
		// starts at y 140.
		BRect frame = item->Frame().OffsetByCopy(info.frame.LeftTop());
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	bool WaitReceived(uint32 what)
	{
		// The lock is taken anew for each try, so the window's thread can deliver messages between
		// tries.
		return desktop->WaitFor([&] {
			bool found = false;
			Locked(window, [&] {
				found = std::find(window->received.begin(), window->received.end(), what)
					!= window->received.end();
			});
			return found;
		});
	}

	// Counts what has arrived so far without waiting, so a check that nothing more came needs
	// WaitIdle() or another wait first.
	int32 CountReceived(uint32 what)
	{
		int32 count = 0;
		Locked(window, [&] {
			count = (int32)std::count(window->received.begin(), window->received.end(), what);
		});
		return count;
	}

	RecordingWindow* window;
	BMenuBar* bar;
	CountingMenu* file;
	BMenuItem* open;
	BMenuItem* disabled;
	BMenuItem* cut;
	RecordingView* focus;
};

TEST_F(MenuTest, ClickOpensTheMenuAndClickChoosesAnItem)
{
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	EXPECT_EQ(file->attached, 1);
	desktop->Click(ItemCenter("File", open));
	ASSERT_TRUE(WaitReceived('open')) << "an item with no target sends to the bar's window";
	ASSERT_TRUE(WaitMenu("File", false));

	// Each opening attaches the menu again.
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	EXPECT_EQ(file->attached, 2);
	desktop->PressKey("\x1b");
	EXPECT_TRUE(WaitMenu("File", false)) << "Escape closes the menu";
	EXPECT_EQ(CountReceived('open'), 1);
}

TEST_F(MenuTest, PressDragReleaseChoosesTheItemUnderThePointer)
{
	desktop->MovePointer(TitleCenter());
	desktop->PressButtons();
	ASSERT_TRUE(WaitMenu("File", true));
	desktop->MovePointer(ItemCenter("File", open));
	// A release sooner after the press would be a click, which leaves the menu open.
	desktop->WaitFor([] { return false; }, menu_private::kOpeningClickTime);
	desktop->ReleaseButtons();
	EXPECT_TRUE(WaitReceived('open'));
	EXPECT_TRUE(WaitMenu("File", false));
}

TEST_F(MenuTest, DisabledItemsAndClicksOutside)
{
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	desktop->Click(ItemCenter("File", disabled));
	// Nothing is expected to happen, so there is no event to wait for. The desktop is left to
	// settle before the menu is looked at.
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_TRUE(MenuShown("File")) << "a disabled item is not chosen";
	desktop->Click(BPoint(350, 220));
	EXPECT_TRUE(WaitMenu("File", false)) << "a click elsewhere in the window closes the menu";

	desktop->PressKey("g", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(CountReceived('gone'), 0) << "nor does a disabled item's shortcut send";
}

TEST_F(MenuTest, ShortcutsSendToEachKindOfTarget)
{
	// On the heap, because Quit(), which must be called with the looper locked, deletes it.
	RecordingLooper* looper = new RecordingLooper();
	looper->Run();
	struct Case {
		const char* name;
		std::function<void()> setTarget;
		std::function<bool()> arrived;
	};
	// The cases share one item and one window, so their order counts. The window's B_CUT must
	// arrive before the target changes, and its count has to stay at 1 through the other two. A
	// null handler with a looper stands for whichever view has the focus when the message is
	// delivered.
	const Case cases[] = {
		{"the window, by default", [] {}, [&] { return CountReceived(B_CUT) == 1; }},
		{"the focus view", [&] { cut->SetTarget(NULL, window); },
			[&] {
				bool found = false;
				Locked(window, [&] { found = focus->received.size() == 1; });
				return found;
			}},
		{"a looper", [&] { cut->SetTarget(looper); },
			[&] {
				std::lock_guard<std::mutex> lock(looper->mutex);
				return looper->received.size() == 1;
			}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Locked(window, [&] { test.setTarget(); });
		desktop->PressKey("x", 0, B_COMMAND_KEY);
		EXPECT_TRUE(desktop->WaitFor(test.arrived));
	}
	EXPECT_EQ(CountReceived(B_CUT), 1) << "only the first case goes to the window";
	looper->Lock();
	looper->Quit();
}

TEST_F(MenuTest, MenusArePopUpsThatLeaveTheFocusWithTheirWindow)
{
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	TestWindowInfo menu;
	ASSERT_TRUE(desktop->FindWindow("File", &menu));
	EXPECT_NE(menu.flags & kServerDropDownMenu, 0u);
	EXPECT_EQ(menu.owner, window->_BackendWindow());
	EXPECT_FALSE(menu.active);
	TestWindowInfo owner;
	ASSERT_TRUE(desktop->GetWindowInfo(window, &owner));
	EXPECT_TRUE(owner.active) << "the menu's window keeps the focus";

	// The open menu has the keys, although its window is not active.
	desktop->PressKey("\x1f");
	// The key before is Down, which from no selection takes the first item, Open. Enter then
	// chooses it.
	desktop->PressKey("\n");
	EXPECT_TRUE(WaitReceived('open'));
	EXPECT_TRUE(WaitMenu("File", false));
}

TEST_F(MenuTest, MarkedItemsKeepTheirShortcutOnTheirLine)
{
	BMenuItem* marked = new BMenuItem("Show", new BMessage('show'), 'S');
	BMenuItem* plain = new BMenuItem("Show", new BMessage('plai'), 'S');
	Locked(window, [&] {
		marked->SetMarked(true);
		file->AddItem(marked, 0);
		file->AddItem(plain, 1);
	});
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	ASSERT_TRUE(desktop->WaitIdle());
	TestWindowInfo info;
	ASSERT_TRUE(desktop->FindWindow("File", &info));
	// The rows of the shortcut label's ink, counted from the item's top.
	auto inkRows = [&](BMenuItem* item) {
		BRect frame = item->Frame().OffsetByCopy(info.frame.LeftTop());
		std::vector<int32> rows;
		// Scans 46 columns near the right edge and notes a row once, at its first dark pixel. Rows
		// count from the item's own top, which makes items at different heights comparable.
		for (float y = frame.top; y <= frame.bottom; y++) {
			for (float x = frame.right - 50; x <= frame.right - 5; x++) {
				if (desktop->ScreenPixel(BPoint(x, y)).red < 100) {
					rows.push_back(int32(y - frame.top));
					break;
				}
			}
		}
		return rows;
	};
	std::vector<int32> markedRows = inkRows(marked);
	// Two empty lists would be equal too, so ink must have been found first.
	ASSERT_FALSE(markedRows.empty());
	EXPECT_EQ(markedRows, inkRows(plain));
	desktop->PressKey("\x1b");
	EXPECT_TRUE(WaitMenu("File", false));
}

class PopUpTest : public DesktopFixture {};

TEST_F(PopUpTest, RadioModeMarksOneItemAndLabelsTheField)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "field", B_TITLED_WINDOW, 0);
	// The name also titles the menu's window, which is why "50" is looked up below even after the
	// field shows another label.
	BPopUpMenu* menu = new BPopUpMenu("50");
	BMenuItem* items[3];
	const char* labels[3] = {"10", "20", "30"};
	for (int32 i = 0; i < 3; i++) {
		items[i] = new BMenuItem(labels[i], new BMessage('prmh'));
		menu->AddItem(items[i]);
	}
	BMenuField* field = new BMenuField(BRect(10, 10, 109, 29), "field", NULL, menu);
	window->AddChild(field);
	ShowAndSettle(window);
	EXPECT_STREQ(field->MenuItem()->Label(), "50") << "nothing marked: the menu's name";

	// The last item is picked before the first, so the second round also proves that the earlier
	// mark is taken off.
	for (int32 pick : {2, 0}) {
		SCOPED_TRACE(labels[pick]);
		desktop->Click(TestDesktop::ScreenCenterOf(window, "_mc_mb_"));
		ASSERT_TRUE(desktop->WaitFor([&] {
			TestWindowInfo info;
			return desktop->FindWindow("50", &info) && info.visible;
		}));
		TestWindowInfo info;
		ASSERT_TRUE(desktop->FindWindow("50", &info));
		BRect frame = items[pick]->Frame().OffsetByCopy(info.frame.LeftTop());
		desktop->Click(BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
		ASSERT_TRUE(desktop->WaitFor([&] {
			bool done = false;
			Locked(window, [&] { done = strcmp(field->MenuItem()->Label(), labels[pick]) == 0; });
			return done;
		}));
		Locked(window, [&] {
			for (int32 i = 0; i < 3; i++)
				EXPECT_EQ(items[i]->IsMarked(), i == pick) << labels[i];
			EXPECT_EQ(menu->FindMarked(), items[pick]);
		});
	}
}

// A click opens a menu field's menu and leaves it open, also when the menu is taller than the
// screen and covers the field, so that an item lies under the pointer as the button comes up.
TEST_F(PopUpTest, AClickOnAFieldLeavesItsMenuOpen)
{
	struct Case {
		const char* name;
		int32 items;
		bool heldUntilOpen;
	};
	const Case cases[] = {
		{"a short menu", 3, false},
		{"a menu over the field", 80, false},
		{"a menu over the field, the button held until it opened", 80, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BWindow* window = new BWindow(BRect(100, 100, 299, 199), "field", B_TITLED_WINDOW, 0);
		BPopUpMenu* menu = new BPopUpMenu("pick");
		for (int32 i = 0; i < test.items; i++) {
			BString label;
			label << "Entry " << i;
			menu->AddItem(new BMenuItem(label.String(), new BMessage('pick')));
		}
		BMenuField* field = new BMenuField(BRect(10, 10, 109, 29), "field", NULL, menu);
		window->AddChild(field);
		ShowAndSettle(window);
		BPoint center = TestDesktop::ScreenCenterOf(window, "_mc_mb_");
		auto shown = [&] {
			TestWindowInfo info;
			return desktop->FindWindow("pick", &info) && info.visible;
		};
		if (test.heldUntilOpen) {
			desktop->MovePointer(center);
			desktop->PressButtons();
			ASSERT_TRUE(desktop->WaitFor(shown));
			desktop->ReleaseButtons();
		} else {
			desktop->Click(center);
			ASSERT_TRUE(desktop->WaitFor(shown));
		}
		// The release goes to the tracking thread, which the desktop does not wait for.
		desktop->WaitFor([] { return false; }, 2 * menu_private::kOpeningClickTime);
		EXPECT_TRUE(shown()) << "the menu stays open";
		Locked(window, [&] { EXPECT_EQ(menu->FindMarked(), nullptr) << "nothing chosen"; });

		desktop->PressKey("\x1b");
		ASSERT_TRUE(desktop->WaitFor([&] { return !shown(); }));
		QuitLocked(window);
	}
}

TEST_F(PopUpTest, GoReturnsTheChosenItemOrNull)
{
	BPopUpMenu* menu = new BPopUpMenu("pop", false, false);
	BMenuItem* item = new BMenuItem("Choose me", new BMessage('pick'));
	menu->AddItem(item);

	// Go() returns only when the menu is done, so it runs on a second thread while this one plays
	// the user.
	auto chosen = std::async(std::launch::async, [&] { return menu->Go(BPoint(300, 300)); });
	ASSERT_TRUE(desktop->WaitFor([&] {
		TestWindowInfo info;
		return desktop->FindWindow("pop", &info) && info.visible;
	}));
	desktop->Click(BPoint(310, 300 + item->Frame().top + 3));
	ASSERT_EQ(chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready);
	EXPECT_EQ(chosen.get(), item);

	auto none = std::async(std::launch::async, [&] { return menu->Go(BPoint(300, 300)); });
	ASSERT_TRUE(desktop->WaitFor([&] {
		TestWindowInfo info;
		return desktop->FindWindow("pop", &info) && info.visible;
	}));
	desktop->PressKey("\x1b");
	ASSERT_EQ(none.wait_for(std::chrono::seconds(2)), std::future_status::ready);
	EXPECT_EQ(none.get(), nullptr);
	// The menu was not given to a window or a field, so the test deletes it, and its item goes
	// with it.
	delete menu;
}

// A pop-up menu with far more items than the screen has room for.
class TallPopUpTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		menu = new BPopUpMenu("tall", false, false);
		for (int32 i = 0; i < 80; i++) {
			BString label;
			label << "Entry " << i;
			items.push_back(new BMenuItem(label.String(), new BMessage('tall')));
			menu->AddItem(items.back());
		}
	}

	void TearDown() override
	{
		// The menu goes before the fixture takes the desktop down, and it deletes its 80 items
		// with it.
		delete menu;
		DesktopFixture::TearDown();
	}

	std::future<BMenuItem*> Open(BPoint where)
	{
		// Captures the point by value, since the thread may go on using it after this method has
		// returned. A future from std::async waits in its destructor, so a test must end the menu
		// by a choice or a cancel before letting the future go.
		std::future<BMenuItem*> chosen
			= std::async(std::launch::async, [this, where] { return menu->Go(where); });
		EXPECT_TRUE(desktop->WaitFor([&] {
			TestWindowInfo info;
			return desktop->FindWindow("tall", &info) && info.visible;
		}));
		return chosen;
	}

	TestWindowInfo Info()
	{
		TestWindowInfo info;
		EXPECT_TRUE(desktop->FindWindow("tall", &info));
		return info;
	}

	BPopUpMenu* menu;
	std::vector<BMenuItem*> items;
};

TEST_F(TallPopUpTest, FillsTheScreenAndScrollsToItsLastItem)
{
	struct Case {
		const char* name;
		std::function<void(const TestWindowInfo&)> scroll;
	};
	const Case cases[] = {
		{"the wheel, turned past the end",
			[&](const TestWindowInfo& info) {
				desktop->MovePointer(info.frame.LeftTop() + BPoint(20, 200));
				for (int32 i = 0; i < 60; i++)
					desktop->Backend()->Wheel(0, 1);
			}},
		{"the pointer resting on the lower arrow",
			[&](const TestWindowInfo& info) {
				desktop->MovePointer(BPoint(info.frame.left + 20, info.frame.bottom - 3));
				desktop->WaitFor([] { return false; }, 3000000);
			}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		std::future<BMenuItem*> chosen = Open(BPoint(300, 300));
		TestWindowInfo info = Info();
		EXPECT_EQ(info.frame.top, 0);
		EXPECT_EQ(info.frame.bottom, 767) << "as tall as the screen, no taller";
		test.scroll(info);
		ASSERT_TRUE(desktop->WaitIdle());
		// Fully scrolled, the last item ends just above the lower arrow.
		desktop->Click(BPoint(info.frame.left + 20,
			info.frame.bottom - menu_private::kScrollArrowHeight - 4));
		ASSERT_EQ(chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready);
		EXPECT_EQ(chosen.get(), items.back());
	}
}

TEST_F(TallPopUpTest, KeysScrollTheSelectionIntoView)
{
	std::future<BMenuItem*> chosen = Open(BPoint(300, 300));
	// Up from no selection goes round to the last item, out of sight below.
	desktop->PressKey("\x1e");
	desktop->PressKey("\x1e");
	TestWindowInfo info = Info();
	// Starts from the same spot in the last row as the scrolling test and goes up one row,
	// Height() + 1 pixels, to reach item 78 of 0 to 79.
	BPoint lastButOne(info.frame.left + 20, info.frame.bottom - menu_private::kScrollArrowHeight - 4
		- (items[0]->Frame().Height() + 1));
	// The tracking runs on a thread of its own, apart from the loopers the desktop waits for.
	EXPECT_TRUE(desktop->WaitFor([&] {
		return desktop->ScreenPixel(lastButOne) == ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
	}));
	// The highlight seen above shows that both Up keys have been handled, so Enter cannot come too
	// early.
	desktop->PressKey("\n");
	ASSERT_EQ(chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready);
	EXPECT_EQ(chosen.get(), items[items.size() - 2]);
}

TEST_F(TallPopUpTest, OpeningPressReleasedInPlacePicksNothing)
{
	struct Case {
		const char* name;
		bool moveFirst;
	};
	const Case cases[] = {{"released where pressed", false}, {"dragged onto an item", true}};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BPoint where(300, 300);
		desktop->MovePointer(where);
		desktop->PressButtons();
		std::future<BMenuItem*> chosen = Open(where);
		ASSERT_TRUE(desktop->WaitIdle());
		BPoint release = test.moveFirst ? where + BPoint(20, 40) : where;
		desktop->MovePointer(release);
		ASSERT_TRUE(desktop->WaitIdle());
		if (test.moveFirst)
			desktop->WaitFor([] { return false; }, menu_private::kOpeningClickTime);
		desktop->ReleaseButtons();
		ASSERT_TRUE(desktop->WaitIdle());
		if (test.moveFirst) {
			ASSERT_EQ(chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready);
			EXPECT_NE(chosen.get(), nullptr);
			continue;
		}
		EXPECT_EQ(chosen.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
			<< "the menu stays open";
		desktop->Click(where + BPoint(20, 0));
		ASSERT_EQ(chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready);
		EXPECT_NE(chosen.get(), nullptr) << "a click on an item picks it";
	}
}

}
