// The preferences window with the program around it: each control's effect on every shell window,
// what each way of leaving the window stores, and the store shared with the opening window.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <Application.h>
#include <Button.h>
#include <CheckBox.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Screen.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <Window.h>

#include "PrefWindow.h"
#include "Preferences.h"
#include "ShellWindow.h"
#include "Tamblet.h"
#include "window/support/ProgramFixture.h"

namespace {

// The options of one shell window, as far as the window shows or holds them.
struct Options {
	bool addAmper;
	bool showStdout;
	bool stdoutTitle;
	bool autoClose;
	bool saveWorkDir;
	bool stayOnTop;
	bool workDirTitle;

	bool operator==(const Options&) const = default;
};

std::ostream&
operator<<(std::ostream& out, const Options& o)
{
	return out << "{amper " << o.addAmper << ", stdout " << o.showStdout << ", outtitle "
		<< o.stdoutTitle << ", autoclose " << o.autoClose << ", saveworkdir " << o.saveWorkDir
		<< ", stayontop " << o.stayOnTop << ", wdirtitle " << o.workDirTitle << "}";
}


class PrefWindowTest : public ProgramFixture {
protected:
	void Start(const std::function<void(Preferences&)>& fill = {}, int32 windows = 1)
	{
		WriteSettings(fill);
		ASSERT_TRUE(StartProgram());
		for (int32 count = 1; count < windows; count++) {
			app->PostMessage('nwin');
			ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == count + 1; }));
		}
	}

	PrefWindow* FindPrefWindow()
	{
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
			if (PrefWindow* prefs = dynamic_cast<PrefWindow*>(window))
				return prefs;
		}
		return nullptr;
	}

	int32 CountPrefWindows()
	{
		int32 count = 0;
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++)
			count += dynamic_cast<PrefWindow*>(window) != nullptr;
		return count;
	}

	PrefWindow* OpenFrom(ShellWindow* shell)
	{
		PostAndSettle(shell, 'opwi');
		EXPECT_TRUE(WaitUntil([&] { return FindPrefWindow() != nullptr; }));
		return FindPrefWindow();
	}

	Options OptionsOf(ShellWindow* shell)
	{
		Options options{};
		bool wdir = false;
		Locked(shell, [&] {
			options.addAmper = shell->AddAmper();
			options.stdoutTitle = shell->StdoutTitle();
			options.saveWorkDir = shell->SaveWorkDir();
			wdir = BString(shell->Title()).FindFirst(shell->WorkDir()) >= 0;
		});
		options.showStdout = ItemMarked(shell, "Show stdout");
		options.autoClose = ItemMarked(shell, "Auto Close");
		options.stayOnTop = ItemMarked(shell, "Stay On Top");
		options.workDirTitle = wdir;
		return options;
	}

	void SelectTab(PrefWindow* prefs, int32 tab)
	{
		Locked(prefs, [&] {
			static_cast<BTabView*>(prefs->FindView("tab_view"))->Select(tab);
		});
		ASSERT_TRUE(Settle());
	}

	void Click(BPoint where)
	{
		desktop->Click(where);
		ASSERT_TRUE(Settle());
	}

	void ClickView(BWindow* window, const char* name)
	{
		Click(TestDesktop::ScreenCenterOf(window, name));
	}

	// The button has no name; it is found by its label.
	void ClickButton(BWindow* window, const char* label)
	{
		BPoint center;
		Locked(window, [&] {
			BButton* button = FindButton(window->ChildAt(0), label);
			ASSERT_NE(button, nullptr) << label;
			BRect frame = button->ConvertToScreen(button->Bounds());
			center = BPoint((int32)((frame.left + frame.right) / 2),
				(int32)((frame.top + frame.bottom) / 2));
		});
		Click(center);
	}

	static BButton* FindButton(BView* view, const char* label)
	{
		if (view == nullptr)
			return nullptr;
		if (BButton* button = dynamic_cast<BButton*>(view);
			button != nullptr && BString(button->Label()) == label)
			return button;
		for (int32 index = 0; BView* child = view->ChildAt(index); index++) {
			if (BButton* found = FindButton(child, label))
				return found;
		}
		return nullptr;
	}

	template<typename ViewType>
	ViewType* ViewOf(BWindow* window, const char* name)
	{
		return dynamic_cast<ViewType*>(window->FindView(name));
	}

	BMenu* MaxHistoryMenu(PrefWindow* prefs)
	{
		BMenu* menu = nullptr;
		Locked(prefs, [&] {
			BView* box = prefs->FindView("maxhistbox");
			for (int32 index = 0; BView* child = box->ChildAt(index); index++) {
				if (BMenuField* field = dynamic_cast<BMenuField*>(child))
					menu = field->Menu();
			}
		});
		return menu;
	}

	std::vector<std::string> MaxHistoryLabels(PrefWindow* prefs)
	{
		std::vector<std::string> labels;
		BMenu* menu = MaxHistoryMenu(prefs);
		Locked(prefs, [&] {
			for (int32 index = 0; BMenuItem* item = menu->ItemAt(index); index++)
				labels.push_back(item->Label());
		});
		return labels;
	}

	void TypeMaximum(PrefWindow* prefs, const char* text)
	{
		Locked(prefs, [&] {
			BTextControl* control = ViewOf<BTextControl>(prefs, "max_hist_text");
			control->SetText(text);
			control->MakeFocus(true);
		});
		desktop->PressKey("\n", 0);
		ASSERT_TRUE(Settle());
	}

	int32 HistoryCount(ShellWindow* shell)
	{
		int32 count = 0;
		Locked(shell, [&] {
			count = static_cast<BMenuField*>(shell->FindView("HistoryPopUp"))->Menu()->CountItems();
		});
		return count;
	}

	BString StoredString(const char* key)
	{
		const char* value = "";
		std::unique_ptr<Preferences> settings = ReadSettings();
		settings->FindString(key, &value);
		return BString(value);
	}
};


TEST_F(PrefWindowTest, OpensCentredOnceAndASecondRequestBringsItToTheFront)
{
	Start({}, 2);
	PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
	ASSERT_NE(prefs, nullptr);
	EXPECT_EQ(Title(prefs), BString("Tamblet Preferences"));
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame = FrameOf(prefs);
	EXPECT_NEAR(frame.left, (screen.right - 322) * 0.5, 1) << frame;
	EXPECT_NEAR(frame.top, (screen.bottom - 240) * 0.5, 1) << frame;
	EXPECT_NEAR(frame.Width(), 322, 1) << frame;
	EXPECT_NEAR(frame.Height(), 240, 1) << frame;

	ShellWindow* second = ShellWindowAt(1);
	Locked(second, [&] { second->Activate(true); });
	ASSERT_TRUE(WaitUntil([&] { return second->IsActive(); }));
	PostAndSettle(second, 'opwi');
	EXPECT_EQ(CountPrefWindows(), 1);
	EXPECT_TRUE(WaitUntil([&] { return prefs->IsActive(); }));
}


TEST_F(PrefWindowTest, EachCheckBoxReachesEveryShellWindowAndChangesOnlyItsOption)
{
	struct Case {
		int32 tab;
		const char* name;
		bool Options::*option;
	};
	// "outtitle" comes first: switching the output option off disables it.
	const Case cases[] = {
		{0, "amperCB", &Options::addAmper},
		{0, "outtitle", &Options::stdoutTitle},
		{0, "stdout", &Options::showStdout},
		{1, "autocloseCB", &Options::autoClose},
		{1, "saveworkdirCB", &Options::saveWorkDir},
		{2, "stayTopCB", &Options::stayOnTop},
		{2, "workdircb", &Options::workDirTitle},
	};
	Start({}, 2);
	PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
	ASSERT_NE(prefs, nullptr);
	std::unique_ptr<Preferences> before = ReadSettings();

	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Options expected[2] = {OptionsOf(ShellWindowAt(0)), OptionsOf(ShellWindowAt(1))};
		for (Options& options : expected)
			options.*test.option = !(options.*test.option);
		SelectTab(prefs, test.tab);
		ClickView(prefs, test.name);
		EXPECT_EQ(OptionsOf(ShellWindowAt(0)), expected[0]);
		EXPECT_EQ(OptionsOf(ShellWindowAt(1)), expected[1]);
	}

	// The check boxes write nothing: the file is as it was before.
	ssize_t beforeSize = before->FlattenedSize();
	EXPECT_EQ(ReadSettings()->FlattenedSize(), beforeSize);
	bool stayOnTop = true;
	EXPECT_NE(ReadSettings()->FindBool("stayontop", &stayOnTop), B_OK);
}


TEST_F(PrefWindowTest, OutputTitleBoxFollowsTheOutputOptionAndTheAppendWarningItsBox)
{
	Start([](Preferences& settings) {
		settings.SetBool("showstdout", false);
		settings.SetBool("addamper", true);
	});
	PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
	ASSERT_NE(prefs, nullptr);
	auto outTitleEnabled = [&] {
		bool enabled = false;
		Locked(prefs, [&] { enabled = ViewOf<BCheckBox>(prefs, "outtitle")->IsEnabled(); });
		return enabled;
	};
	auto amperText = [&] {
		BString text;
		Locked(prefs, [&] { text = ViewOf<BStringView>(prefs, "amperStatView")->Text(); });
		return text;
	};
	EXPECT_FALSE(outTitleEnabled());
	ClickView(prefs, "stdout");
	EXPECT_TRUE(outTitleEnabled());
	ClickView(prefs, "stdout");
	EXPECT_FALSE(outTitleEnabled());

	// Already on as the window opens: no warning until the box is switched off and on again.
	EXPECT_EQ(amperText(), BString(""));
	ClickView(prefs, "amperCB");
	EXPECT_EQ(amperText(), BString(""));
	ClickView(prefs, "amperCB");
	EXPECT_EQ(amperText(), BString("Exit status of programs can't be displayed now!"));
}


TEST_F(PrefWindowTest, EachWayOfLeavingStoresWhatItShould)
{
	struct Case {
		const char* way;
		bool storesTab;
		bool storesOptions;
	};
	const Case cases[] = {
		{"Use", true, false},
		{"Save", true, true},
		{"close box", false, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.way);
		// Each case starts from a file without the options the last one stored.
		std::remove((desktop->Home() + "/.config/Tamblet_settings").c_str());
		Start();
		PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
		ASSERT_NE(prefs, nullptr);
		SelectTab(prefs, 2);
		ClickView(prefs, "stayTopCB");
		BMenu* looks = nullptr;
		Locked(prefs, [&] { looks = ViewOf<BMenuField>(prefs, "WindowLook")->Menu(); });
		prefs->PostMessage(looks->ItemAt(2)->Message(), prefs);
		ASSERT_TRUE(Settle());
		if (BString(test.way) == "close box")
			ASSERT_EQ(desktop->CloseWindow(prefs), B_OK);
		else
			ClickButton(prefs, test.way);
		ASSERT_TRUE(WaitUntil([&] { return FindPrefWindow() == nullptr; }));

		std::unique_ptr<Preferences> stored = ReadSettings();
		int32 tab = -1;
		EXPECT_EQ(stored->FindInt32("prefwin_tabselect", &tab) == B_OK, test.storesTab);
		if (test.storesTab) {
			EXPECT_EQ(tab, 2);
		}
		bool stayOnTop = false;
		EXPECT_EQ(stored->FindBool("stayontop", &stayOnTop) == B_OK && stayOnTop,
			test.storesOptions);
		EXPECT_EQ(StoredString("windowlook") == "Mini-Tab", test.storesOptions);
		int32 maximum = 0;
		EXPECT_EQ(stored->FindInt32("maxhistory", &maximum) == B_OK, test.storesOptions);
		// Whichever way it was left, the option reached the shell window.
		EXPECT_TRUE(ItemMarked(ShellWindowAt(0), "Stay On Top"));

		if (test.storesTab) {
			prefs = OpenFrom(ShellWindowAt(0));
			ASSERT_NE(prefs, nullptr);
			int32 selection = -1;
			Locked(prefs, [&] {
				selection = ViewOf<BTabView>(prefs, "tab_view")->Selection();
			});
			EXPECT_EQ(selection, 2);
		}
		ASSERT_TRUE(QuitProgram());
	}
}


TEST_F(PrefWindowTest, ChosenMaximumShowsInTheFieldAndTypedOnesAddMarkedItems)
{
	struct Case {
		const char* typed;
		int32 value;
	};
	const Case cases[] = {{"75", 75}, {"75", 75}, {"  42x", 42}, {"lots", 0}, {"-5", -5}};
	Start();
	PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
	ASSERT_NE(prefs, nullptr);
	SelectTab(prefs, 1);
	std::vector<std::string> labels = MaxHistoryLabels(prefs);
	ASSERT_EQ(labels.size(), 16u);
	EXPECT_EQ(labels.front(), "0");
	EXPECT_EQ(labels.back(), "150");

	BMenu* menu = MaxHistoryMenu(prefs);
	prefs->PostMessage(menu->ItemAt(3)->Message(), prefs);
	ASSERT_TRUE(Settle());
	Locked(prefs, [&] {
		EXPECT_STREQ(ViewOf<BTextControl>(prefs, "max_hist_text")->Text(), "30");
	});

	for (const Case& test : cases) {
		SCOPED_TRACE(test.typed);
		TypeMaximum(prefs, test.typed);
		Locked(prefs, [&] {
			BMenuItem* last = menu->ItemAt(menu->CountItems() - 1);
			EXPECT_STREQ(last->Label(), test.typed);
			EXPECT_TRUE(last->IsMarked());
			EXPECT_EQ(menu->FindMarked(), last);
			int32 value = -1;
			EXPECT_EQ(last->Message()->FindInt32("max_hist_int32", &value), B_OK);
			EXPECT_EQ(value, test.value);
		});
	}
	EXPECT_EQ(MaxHistoryLabels(prefs).size(), 16u + std::size(cases));
	// Nothing was sent: the shell window keeps its history maximum in the file.
	int32 maximum = 0;
	EXPECT_NE(ReadSettings()->FindInt32("maxhistory", &maximum), B_OK);
}


TEST_F(PrefWindowTest, ClearHistoryNowEmptiesEveryWindowEvenWithAnUnsavedMaximum)
{
	Start({}, 2);
	for (int32 index = 0; index < 2; index++) {
		ShellWindow* shell = ShellWindowAt(index);
		Locked(shell, [&] {
			shell->UpdateHistory("echo one");
			shell->UpdateHistory("echo two");
		});
	}
	PrefWindow* prefs = OpenFrom(ShellWindowAt(0));
	ASSERT_NE(prefs, nullptr);
	SelectTab(prefs, 1);
	Locked(prefs, [&] {
		EXPECT_STREQ(ViewOf<BStringView>(prefs, "clearHistView")->Text(), "Current items: 2");
	});
	prefs->PostMessage(MaxHistoryMenu(prefs)->ItemAt(1)->Message(), prefs);
	ASSERT_TRUE(Settle());

	ClickButton(prefs, "Clear history NOW");
	for (int32 index = 0; index < 2; index++)
		EXPECT_EQ(HistoryCount(ShellWindowAt(index)), 0) << "window " << index;
	Locked(prefs, [&] {
		EXPECT_STREQ(ViewOf<BStringView>(prefs, "clearHistView")->Text(), "Cleared!");
	});
	// The maximum chosen here, not yet saved, is the one the windows keep.
	int32 maximum = 0;
	EXPECT_EQ(ReadSettings()->FindInt32("maxhistory", &maximum), B_OK);
	EXPECT_EQ(maximum, 10);
}


// The preferences window keeps editing and saving the store of a shell window that closes under
// it; the thread sanitizer watches the store.
TEST_F(PrefWindowTest, EditingWhileItsShellWindowClosesKeepsTheStoreSound)
{
	Start({}, 2);
	ShellWindow* opener = ShellWindowAt(0);
	PrefWindow* prefs = OpenFrom(opener);
	ASSERT_NE(prefs, nullptr);
	BMessenger toPrefs(prefs);

	std::thread editor([&] {
		for (int32 round = 0; round < 40; round++) {
			toPrefs.SendMessage('amcp');
			toPrefs.SendMessage('stcb');
		}
	});
	for (int32 round = 0; round < 20; round++)
		Locked(opener, [&] { opener->UpdateHistory((BString("echo ") << round).String()); });
	ASSERT_EQ(desktop->CloseWindow(opener), B_OK);
	editor.join();
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 1; }));

	ClickButton(prefs, "Save");
	ASSERT_TRUE(WaitUntil([&] { return FindPrefWindow() == nullptr; }));
	std::unique_ptr<Preferences> stored = ReadSettings();
	bool addAmper = true;
	EXPECT_EQ(stored->FindBool("addamper", &addAmper), B_OK);
	EXPECT_FALSE(addAmper);
	const char* last = nullptr;
	EXPECT_EQ(stored->FindString("history", 0, &last), B_OK);
	EXPECT_STREQ(last, "echo 19");
	EXPECT_EQ(CountShellWindows(), 1);
}

}
