#include <future>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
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

	void MessageReceived(BMessage* message) override { received.push_back(message->what); }

	std::vector<uint32> received;
};

class RecordingLooper : public BLooper {
public:
	void MessageReceived(BMessage* message) override
	{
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
		BRect frame = item->Frame().OffsetByCopy(info.frame.LeftTop());
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	bool WaitReceived(uint32 what)
	{
		return desktop->WaitFor([&] {
			bool found = false;
			Locked(window, [&] {
				found = std::find(window->received.begin(), window->received.end(), what)
					!= window->received.end();
			});
			return found;
		});
	}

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
	desktop->ReleaseButtons();
	EXPECT_TRUE(WaitReceived('open'));
	EXPECT_TRUE(WaitMenu("File", false));
}

TEST_F(MenuTest, DisabledItemsAndClicksOutside)
{
	desktop->Click(TitleCenter());
	ASSERT_TRUE(WaitMenu("File", true));
	desktop->Click(ItemCenter("File", disabled));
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
	RecordingLooper* looper = new RecordingLooper();
	looper->Run();
	struct Case {
		const char* name;
		std::function<void()> setTarget;
		std::function<bool()> arrived;
	};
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

class PopUpTest : public DesktopFixture {};

TEST_F(PopUpTest, RadioModeMarksOneItemAndLabelsTheField)
{
	BWindow* window = new BWindow(BRect(100, 100, 299, 199), "field", B_TITLED_WINDOW, 0);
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

TEST_F(PopUpTest, GoReturnsTheChosenItemOrNull)
{
	BPopUpMenu* menu = new BPopUpMenu("pop", false, false);
	BMenuItem* item = new BMenuItem("Choose me", new BMessage('pick'));
	menu->AddItem(item);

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
	delete menu;
}

}
