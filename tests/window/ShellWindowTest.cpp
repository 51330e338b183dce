// The shell window's make-up, options, status reports, drops and closing, on the headless desktop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <Application.h>
#include <Entry.h>
#include <File.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "Colors.h"
#include "Preferences.h"
#include "ShellWindow.h"
#include "StatusView.h"
#include "Tamblet.h"
#include "TopView.h"
#include "YTextControl.h"
#include "support/ProgramFixture.h"

namespace {

class ShellWindowTest : public ProgramFixture {
protected:
	// The settings have to be on disk before the start because the program reads them then. A test
	// passes its options through fill and leaves it out to get the fixture's plain settings.
	ShellWindow* Start(const std::function<void(Preferences&)>& fill = {})
	{
		WriteSettings(fill);
		EXPECT_TRUE(StartProgram());
		return ShellWindowAt(0);
	}

	// Call this with the window locked, as it walks the window's views. The menu still belongs to
	// the pop-up field.
	BMenu* HistoryMenu(ShellWindow* window)
	{
		return static_cast<BMenuField*>(window->FindView("HistoryPopUp"))->Menu();
	}
};


TEST_F(ShellWindowTest, NewWindowWithoutStoredOptionsUsesTheDefaults)
{
	ShellWindow* window = Start();
	ASSERT_NE(window, nullptr);

	BRect frame = FrameOf(window);
	EXPECT_EQ(frame, BRect(30, 30, 350, 100)) << frame;
	EXPECT_EQ(Title(window), BString("Tamblet  [1]  ") << desktop->Home().c_str());
	EXPECT_EQ(window->WorkDir(), BString(desktop->Home().c_str()));
	// Without any history to offer, the command field starts with the program's web page.
	EXPECT_EQ(CommandText(window), BString(TambletApp::kWebPage));
	EXPECT_EQ(StatusText(window), BString(" ..."));
	EXPECT_TRUE(SameColor(StatusColor(window), yelCol)) << StatusColor(window);
	EXPECT_FALSE(ItemMarked(window, "Auto Close"));
	EXPECT_FALSE(ItemMarked(window, "Stay On Top"));
	EXPECT_TRUE(ItemMarked(window, "Show stdout"));
	EXPECT_TRUE(ItemMarked(window, "Bubble Help"));
	Locked(window, [&] {
		EXPECT_EQ(HistoryMenu(window)->CountItems(), 0);
		BRect input = window->FindView("CommandInput")->Frame();
		EXPECT_EQ(input.left, 28);
		EXPECT_EQ(input.top, 5);
		EXPECT_EQ(input.right, 280);
		EXPECT_EQ(window->FindView("OK-B")->Frame(), BRect(289, 4, 316, 32.5f));
		// The status line fills the bottom of the 320 by 70 window from 57 to 70. The tests below
		// that touch the status line or its lamp use y = 63 for this reason.
		EXPECT_EQ(window->FindView("statusView")->Frame(), BRect(0, 57, 320, 70));
		EXPECT_EQ(window->Type(), B_DOCUMENT_WINDOW);
		EXPECT_EQ(window->Feel(), B_NORMAL_WINDOW_FEEL);
	});
}


TEST_F(ShellWindowTest, StoredFrameIsCheckedAgainstTheScreen)
{
	// The headless screen is 1024 x 768: its width, right minus left, is 1023.
	struct Case {
		BRect stored;
		BRect expected;
	};
	// A frame is given up when its left or top edge lies beyond the screen: left 2000 and top 900
	// both lead to the default. Left 1023 equals the width and still counts as inside, and a
	// negative left of -50 is kept as well.
	const Case cases[] = {
		{BRect(100, 200, 500, 270), BRect(100, 200, 500, 270)},
		{BRect(2000, 40, 2320, 110), BRect(30, 30, 350, 100)},
		{BRect(40, 900, 360, 970), BRect(30, 30, 350, 100)},
		{BRect(1023, 40, 1343, 110), BRect(1023, 40, 1343, 110)},
		{BRect(-50, 10, 270, 80), BRect(-50, 10, 270, 80)},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "stored " << test.stored);
		ShellWindow* window = Start([&](Preferences& settings) {
			settings.SetRect("winsize", test.stored);
		});
		ASSERT_NE(window, nullptr);
		EXPECT_EQ(FrameOf(window), test.expected) << FrameOf(window);
		// The frame is read at the start, so each case needs a program of its own.
		ASSERT_TRUE(QuitProgram());
	}
}


TEST_F(ShellWindowTest, NarrowingStopsAtTheMinimumWidthAndTheHeightIsFixed)
{
	ShellWindow* window = Start();
	// Both values are out of bounds: the width of 100 is raised to the minimum of 200, and the
	// height of 200 goes back to the fixed 70.
	Locked(window, [&] { window->ResizeTo(100, 200); });
	ASSERT_TRUE(Settle());
	BRect frame = FrameOf(window);
	EXPECT_EQ(frame.Width(), 200);
	EXPECT_EQ(frame.Height(), 70);
}


TEST_F(ShellWindowTest, LooksFollowTheNameAndStayOnTopKeepsFloating)
{
	struct Case {
		const char* look;
		bool stayOnTop;
		window_type type;
		window_look windowLook;
		window_feel feel;
	};
	const Case cases[] = {
		{"Standard", false, B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"Titled", false, B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"Mini-Tab", false, B_UNTYPED_WINDOW, B_FLOATING_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"Tabless", false, B_UNTYPED_WINDOW, B_MODAL_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"Borderless", false, B_UNTYPED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"standard", false, B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
		{"Titled", true, B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL},
		{"Borderless", true, B_UNTYPED_WINDOW, B_BORDERED_WINDOW_LOOK,
			B_FLOATING_ALL_WINDOW_FEEL},
	};
	ShellWindow* window = Start();
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.look << (test.stayOnTop ? " on top" : ""));
		Locked(window, [&] {
			// Going back to "Standard" gives each case the same starting look. Stay On Top is set
			// before the look under test, because the point is that a later change of look keeps
			// the floating feel.
			window->SetTheWinType("Standard");
			window->UpdateStayOnTop(test.stayOnTop);
			window->SetTheWinType(test.look);
			EXPECT_EQ(window->Look(), test.windowLook);
			EXPECT_EQ(window->Feel(), test.feel);
			// A floating feel makes any type a look and feel of its own.
			if (test.type != B_UNTYPED_WINDOW && !test.stayOnTop) {
				EXPECT_EQ(window->Type(), test.type);
			}
		});
	}
}


TEST_F(ShellWindowTest, TitleShowsNumberAndWorkDirectoryOnlyWhenAsked)
{
	ShellWindow* window = Start([](Preferences& settings) {
		settings.SetBool("wdirtitle", false);
	});
	EXPECT_EQ(Title(window), BString("Tamblet  [1]"));
	Locked(window, [&] { window->UpdateShowWDir(true); });
	EXPECT_EQ(Title(window), BString("Tamblet  [1]  ") << desktop->Home().c_str());

	const struct {
		const char* leaf;
		const char* shown;
	} folders[] = {{"two\nlines", "two\\nlines"}, {"tab\there", "tab\\there"},
		{"bell\a", "bell\\x07"}, {"gr\xc3\xbc\xc3\x9f" "e", "gr\xc3\xbc\xc3\x9f" "e"}};
	for (const auto& folder : folders) {
		SCOPED_TRACE(folder.shown);
		const std::string path = desktop->Home() + "/" + folder.leaf;
		ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
		Locked(window, [&] { window->WorkDirCheckSet(path.c_str(), true); });
		EXPECT_EQ(Title(window), BString("Tamblet  [1]  ") << desktop->Home().c_str() << "/"
			<< folder.shown) << "one line, the control characters escaped";
	}
}


TEST_F(ShellWindowTest, StatusReportsFromOutputWindows)
{
	struct Case {
		const char* name;
		std::function<void(BMessage&)> fill;
		const char* expectedText;
		rgb_color expectedColour;
	};
	// Each field of a report may be missing. Without "append" the text replaces the old one,
	// without "iserror" the colour stays blue, and without "stattext" a warning is appended in red
	// even though "iserror" says false.
	const Case cases[] = {
		{"success replaces",
			[](BMessage& m) {
				m.AddString("stattext", "done");
				m.AddBool("iserror", false);
				m.AddBool("append", false);
			},
			"done", greenCol},
		{"error replaces",
			[](BMessage& m) {
				m.AddString("stattext", "bad");
				m.AddBool("iserror", true);
			},
			"bad", redCol},
		{"no colour keeps the current one and appends",
			[](BMessage& m) {
				m.AddString("stattext", " more");
				m.AddBool("append", true);
			},
			"start more", blueCol},
		{"no text is a warning appended in red",
			[](BMessage& m) { m.AddBool("iserror", false); },
			"start Warning: received invalid status message", redCol},
	};
	ShellWindow* window = Start();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		// A known text and a colour used by no report make the effect visible: "start" plus "
		// more" gives "start more", and blue can only come from here.
		Locked(window, [&] { window->DisplayStatus("start", blueCol, false); });
		BMessage report('repo');
		test.fill(report);
		PostAndSettle(window, &report);
		EXPECT_EQ(StatusText(window), BString(test.expectedText));
		EXPECT_TRUE(SameColor(StatusColor(window), test.expectedColour)) << StatusColor(window);
	}
}


TEST_F(ShellWindowTest, DisplayStatusSetsTextBeforeColour)
{
	ShellWindow* window = Start();
	Locked(window, [&] {
		StatusView* status = static_cast<StatusView*>(window->FindView("statusView"));
		status->NewText("");
		// Appending to an empty line adds no separator. The caller has to bring its own, as ",
		// second" does below.
		window->DisplayStatus("alone", greenCol, true);
		EXPECT_EQ(status->CurrentText(), BString("alone"));
		window->DisplayStatus("first", greenCol, false);
		window->DisplayStatus(", second", redCol, true);
		EXPECT_EQ(status->CurrentText(), BString("first, second"));
		// An append recolours the whole line, so the colour of the latest report wins.
		EXPECT_TRUE(SameColor(status->CurrentColor(), redCol));
	});
	ASSERT_TRUE(Settle());
	// The lamp shows the status colour inside its three frames.
	BRect frame = FrameOf(window);
	// With the window at its default place of (30, 30) this is the screen point (44, 93). The
	// pixel proves that the colour was drawn and not merely stored, and drawing lags behind the
	// call, hence the wait.
	BPoint lamp(frame.left + 14, frame.top + 63);
	EXPECT_TRUE(WaitUntil([&] { return SameColor(desktop->ScreenPixel(lamp), redCol); }))
		<< desktop->ScreenPixel(lamp);
}


TEST_F(ShellWindowTest, HistoryIsLoadedInStoredOrderSkippingEmptyEntries)
{
	// Four entries are stored but the empty one makes no menu item, so "make" moves up to index 1.
	ShellWindow* window = Start([](Preferences& settings) {
		for (const char* command : {"ls -l", "", "make", "cd /tmp"})
			settings.AddString("history", command);
	});
	Locked(window, [&] {
		BMenu* menu = HistoryMenu(window);
		ASSERT_EQ(menu->CountItems(), 3);
		const char* expected[] = {"ls -l", "make", "cd /tmp"};
		for (int32 index = 0; index < 3; index++) {
			BMenuItem* item = menu->ItemAt(index);
			EXPECT_STREQ(item->Label(), expected[index]);
			// The item's message carries the command itself, so choosing an item does not depend
			// on how its label is shown.
			const char* carried = nullptr;
			ASSERT_EQ(item->Message()->FindString("history", &carried), B_OK);
			EXPECT_STREQ(carried, expected[index]);
			uint32 modifierKeys = 0;
			// The shortcut L belongs to the top entry alone. The others report 0.
			EXPECT_EQ(item->Shortcut(&modifierKeys), index == 0 ? 'L' : 0);
		}
	});
	// Posting the item's message has the same effect as choosing it in the menu, without opening
	// the menu.
	BMessage chosen('hisi');
	chosen.AddString("history", "make");
	PostAndSettle(window, &chosen);
	EXPECT_EQ(CommandText(window), BString("make"));
	// A choice without a "history" field has to leave the command as it was instead of clearing
	// it.
	BMessage empty('hisi');
	PostAndSettle(window, &empty);
	EXPECT_EQ(CommandText(window), BString("make"));
}


TEST_F(ShellWindowTest, MenuTogglesChangeTheOptionAndSaveIt)
{
	struct Case {
		uint32 what;
		const char* label;
		const char* key;
	};
	const Case cases[] = {
		{'aucl', "Auto Close", "autoclose"},
		{'stot', "Stay On Top", "stayontop"},
		{'sout', "Show stdout", "showstdout"},
		{'bubh', "Bubble Help", "bubblehelp"},
	};
	ShellWindow* window = Start();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.label);
		bool before = ItemMarked(window, test.label);
		// Two toggles check both directions and leave the option as it was found, whatever its
		// default is.
		for (bool expected : {!before, before}) {
			PostAndSettle(window, test.what);
			EXPECT_EQ(ItemMarked(window, test.label), expected);
			// Starting from the wrong value means that a key missing from the file cannot pass as
			// a correct one.
			bool stored = !expected;
			EXPECT_EQ(ReadSettings()->FindBool(test.key, &stored), B_OK);
			EXPECT_EQ(stored, expected);
		}
	}
}


TEST_F(ShellWindowTest, MinimizeOfAFloatingWindowEndsStayOnTopWithoutSaving)
{
	ShellWindow* window = Start([](Preferences& settings) { settings.SetBool("stayontop", true); });
	ASSERT_TRUE(ItemMarked(window, "Stay On Top"));
	// Minimizing drops Stay On Top for this window.
	PostAndSettle(window, 'mini');
	EXPECT_FALSE(ItemMarked(window, "Stay On Top"));
	TestWindowInfo info;
	ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
	EXPECT_TRUE(info.minimized);
	// The file still says true, so the user's choice survives although the open window has given
	// it up.
	bool stored = false;
	ASSERT_EQ(ReadSettings()->FindBool("stayontop", &stored), B_OK);
	EXPECT_TRUE(stored);
}


// Without keys the paths replace the command. Left Control puts them after it, Command before it,
// and Shift strips the folder from each name. Left Control wins over Command when both are held,
// and right Control counts as no key at all: the command is replaced.
TEST_F(ShellWindowTest, DroppedReferencesFollowTheModifierKeys)
{
	struct Case {
		uint32 keys;
		const char* expected;
	};
	// Two files of one folder dropped on the command "cmd".
	const Case cases[] = {
		{0, "\"DIR/a b\" \"DIR/c\""},
		{B_SHIFT_KEY, "\"a b\" \"c\""},
		{B_LEFT_CONTROL_KEY, "cmd \"DIR/a b\" \"DIR/c\""},
		{B_LEFT_CONTROL_KEY | B_SHIFT_KEY, "cmd \"a b\" \"c\""},
		{B_LEFT_CONTROL_KEY | B_COMMAND_KEY, "cmd \"DIR/a b\" \"DIR/c\""},
		{B_COMMAND_KEY, "\"DIR/a b\" \"DIR/c\" cmd"},
		{B_COMMAND_KEY | B_SHIFT_KEY, "\"a b\" \"c\" cmd"},
		{B_RIGHT_CONTROL_KEY | B_CONTROL_KEY, "\"DIR/a b\" \"DIR/c\""},
	};
	ShellWindow* window = Start();
	std::string folder = desktop->Home() + "/drop";
	ASSERT_EQ(BEntry(desktop->Home().c_str()).InitCheck(), B_OK);
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "keys 0x" << std::hex << test.keys);
		// The drop message holds no modifier keys, so they have to be down on the desktop before
		// it is handled.
		desktop->SetModifiers(test.keys);
		BMessage drop(B_SIMPLE_DATA);
		for (const char* leaf : {"a b", "c"}) {
			// The two files are named but not created; only their folder exists, and that is what
			// the change of work directory needs.
			entry_ref ref((folder + "/" + leaf).c_str());
			drop.AddRef("refs", &ref);
		}
		Locked(window, [&] {
			// Starting again from "cmd" keeps the result of one case out of the next.
			static_cast<YTextControl*>(window->FindView("CommandInput"))->SetText("cmd");
		});
		PostAndSettle(window, &drop);
		BString expected(test.expected);
		expected.ReplaceAll("DIR", folder.c_str());
		EXPECT_EQ(CommandText(window), expected);
		// A work directory taken from a file reference keeps the slash at its end.
		EXPECT_EQ(window->WorkDir(), BString(folder.c_str()) << "/");
		EXPECT_EQ(StatusText(window), BString("File refs added, workdir changed."));
	}
	// The keys are held by the desktop, not by the window, so they have to be released here.
	desktop->SetModifiers(0);
}


TEST_F(ShellWindowTest, DroppedFolderAndOtherDataChangeTheWorkDirectoryOrNothing)
{
	ShellWindow* window = Start();
	std::string folder = desktop->Home() + "/sub";
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	struct Case {
		const char* name;
		const char* field;
		std::string path;
		const char* status;
		std::string workDir;
	};
	const std::string home = desktop->Home();
	const Case cases[] = {
		{"a folder under refs gives its parent", "refs", folder,
			"File refs added, workdir changed.", home + "/"},
		{"a missing file's folder is refused", "refs", home + "/gone/x",
			"File refs added, but path is invalid as workdir.", home + "/"},
		{"dirref is the folder itself", "dirref", folder, "Work directory changed.", folder},
		{"a dirref that is no folder", "dirref", home + "/gone", "Path is invalid, cancelling.",
			folder},
		{"neither", "other", folder, "Error: data is no file or dir ref.", folder},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BMessage drop(B_SIMPLE_DATA);
		entry_ref ref(test.path.c_str());
		drop.AddRef(test.field, &ref);
		PostAndSettle(window, &drop);
		EXPECT_EQ(StatusText(window), BString(test.status));
		EXPECT_EQ(window->WorkDir(), BString(test.workDir.c_str()));
	}
	EXPECT_TRUE(SameColor(StatusColor(window), redCol));
}


TEST_F(ShellWindowTest, FilesDroppedOnTheDragBarReachTheCommandInput)
{
	ShellWindow* window = Start();
	std::string file = desktop->Home() + "/notes.txt";
	FILE* created = fopen(file.c_str(), "w");
	ASSERT_NE(created, nullptr);
	fclose(created);
	BRect frame = FrameOf(window);
	// Left of the history pop-up, on the striped bar itself.
	ASSERT_EQ(desktop->DropFiles({file}, BPoint(frame.left + 2, frame.top + 40)), B_OK);
	ASSERT_TRUE(WaitUntil([&] {
		return CommandText(window) == BString("\"") << file.c_str() << "\"";
	}));
}


TEST_F(ShellWindowTest, DropHintsFollowTheHeldKeys)
{
	struct Case {
		uint32 keys;
		const char* hint;
	};
	const Case cases[] = {
		{B_SHIFT_KEY | B_LEFT_CONTROL_KEY,
			"Drop + SHIFT + LEFT-CTRL appends filenames without path at the end."},
		{B_SHIFT_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY,
			"Drop + SHIFT + LEFT-CTRL appends filenames without path at the end."},
		{B_SHIFT_KEY | B_COMMAND_KEY,
			"Drop + SHIFT + COMMAND_KEY prepends filenames without path at start."},
		{B_SHIFT_KEY, "Drop + SHIFT means strip off path from filename."},
		{B_LEFT_CONTROL_KEY, "Drop + LEFT_CTRL appends filenames at the end of command."},
		{B_LEFT_CONTROL_KEY | B_COMMAND_KEY,
			"Drop + LEFT_CTRL appends filenames at the end of command."},
		{B_COMMAND_KEY, "Drop + COMMAND_KEY prepends filenames at start of command."},
		{B_RIGHT_CONTROL_KEY | B_CONTROL_KEY | B_OPTION_KEY, nullptr},
		{0, nullptr},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "keys 0x" << std::hex << test.keys);
		// The hint depends on the keys alone, so no program has to be started. Left Control again
		// outranks Command, as for the drop itself, and keys without a meaning for drops give
		// null.
		const char* hint = TopView::DropHint(test.keys);
		if (test.hint == nullptr)
			EXPECT_EQ(hint, nullptr);
		else
			EXPECT_STREQ(hint, test.hint);
	}
}


TEST_F(ShellWindowTest, EnteringTheDragBarWithShiftShowsTheHintAndLeavingKeepsIt)
{
	ShellWindow* window = Start();
	BRect frame = FrameOf(window);
	// The pointer is first parked away from the bar so that the second move really enters it.
	desktop->MovePointer(BPoint(frame.left + 150, frame.top + 5));
	ASSERT_TRUE(Settle());
	// Shift has to be down before the pointer enters, because the hint is chosen at that moment.
	desktop->SetModifiers(B_SHIFT_KEY);
	desktop->MovePointer(BPoint(frame.left + 2, frame.top + 40));
	ASSERT_TRUE(Settle());
	EXPECT_EQ(StatusText(window), BString("Drop + SHIFT means strip off path from filename."));
	desktop->MovePointer(BPoint(frame.left + 150, frame.top + 5));
	ASSERT_TRUE(Settle());
	desktop->SetModifiers(0);
	// Neither leaving the bar nor releasing the key clears the hint. It stays until another status
	// replaces it.
	EXPECT_EQ(StatusText(window), BString("Drop + SHIFT means strip off path from filename."));
}


TEST_F(ShellWindowTest, DraggingTheStatusLineOrTheDragBarMovesTheWindow)
{
	struct Case {
		const char* name;
		BPoint grab;
	};
	// The drag bar's bare strip lies below its children.
	const Case cases[] = {{"the status lamp", BPoint(10, 63)}, {"the status text", BPoint(150, 63)},
		{"the drag bar", BPoint(150, 50)}};
	ShellWindow* window = Start();
	BRect before = FrameOf(window);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BRect start = FrameOf(window);
		const BPoint grab = start.LeftTop() + test.grab;
		desktop->Drag(grab, grab + BPoint(40, 25));
		ASSERT_TRUE(Settle());
		BRect after = FrameOf(window);
		EXPECT_EQ(after.LeftTop(), BPoint(start.left + 40, start.top + 25));
	}
	EXPECT_NE(FrameOf(window).LeftTop(), before.LeftTop());
}


TEST_F(ShellWindowTest, ClosingSavesTheStateAndTheLastWindowEndsTheProgram)
{
	struct Case {
		bool saveWorkDir;
		bool expectWorkDir;
	};
	for (const Case& test : {Case{true, true}, Case{false, false}}) {
		SCOPED_TRACE(testing::Message() << "saveworkdir " << test.saveWorkDir);
		std::string old = desktop->Home() + "/old";
		ShellWindow* window = Start([&](Preferences& settings) {
			settings.SetBool("saveworkdir", test.saveWorkDir);
			// A recognisable old value shows afterwards whether closing has overwritten it.
			settings.SetString("lastworkdir", old.c_str());
		});
		Locked(window, [&] {
			window->MoveTo(120, 140);
			window->UpdateAutoClose(true);
		});
		// The frame is noted after the move and before closing, since the window cannot be asked
		// once it is gone.
		BRect frame = FrameOf(window);
		ASSERT_EQ(desktop->CloseWindow(window), B_OK);
		ASSERT_TRUE(WaitProgramEnded());

		std::unique_ptr<Preferences> settings = ReadSettings();
		BRect stored;
		ASSERT_EQ(settings->FindRect("winsize", &stored), B_OK);
		EXPECT_EQ(stored, frame) << stored;
		bool autoClose = false;
		EXPECT_EQ(settings->FindBool("autoclose", &autoClose), B_OK);
		EXPECT_TRUE(autoClose);
		int32 maximum = 0;
		EXPECT_EQ(settings->FindInt32("maxhistory", &maximum), B_OK);
		// The test sets no history limit of its own, yet closing leaves 50 in the file.
		EXPECT_EQ(maximum, 50);
		const char* workDir = "";
		settings->FindString("lastworkdir", &workDir);
		// With "saveworkdir" on, the stored folder must differ from the old one; with it off, the
		// old one must still be there. Comparing the two truth values covers both cases in one
		// line.
		EXPECT_EQ(BString(workDir) == BString(old.c_str()), !test.expectWorkDir) << workDir;
	}
}


TEST_F(ShellWindowTest, ClosingOneOfTwoShellWindowsKeepsTheProgram)
{
	ShellWindow* first = Start();
	app->PostMessage('nwin');
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	ASSERT_EQ(desktop->CloseWindow(first), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 1; }));
	// The wait has to run out: the program must still be alive with its second window.
	EXPECT_FALSE(WaitProgramEnded(200000));
}


TEST_F(ShellWindowTest, AForegroundCommandShowsWorkingWhileItRuns)
{
	ShellWindow* window = Start();
	PostAndSettle(window, 'sout');
	ASSERT_FALSE(ItemMarked(window, "Show stdout")) << "the command runs silently, on its thread";
	const BRect frame = FrameOf(window);
	const BPoint lamp(frame.left + 14, frame.top + 63);
	const BString go = BString(getenv("HOME")) << "/go";
	BString command("while [ ! -e '");
	command << go << "' ]; do sleep 0.02; done";
	// A failing command first, so that the lamp is red before the one that waits.
	desktop->TypeText("false");
	desktop->PressKey("\n", 0);
	ASSERT_TRUE(WaitUntil([&] { return SameColor(desktop->ScreenPixel(lamp), redCol); }));
	desktop->TypeText(command.String());
	desktop->PressKey("\n", 0);
	// The window's thread waits for the command, so only the screen can be read meanwhile.
	bool working = false;
	for (int32 tries = 0; !working && tries < 200; tries++) {
		working = SameColor(desktop->ScreenPixel(lamp), yelCol);
		if (!working)
			snooze(10000);
	}
	EXPECT_TRUE(working) << "the lamp is yellow while the command runs";
	BFile(go.String(), B_CREATE_FILE | B_WRITE_ONLY);
	ASSERT_TRUE(WaitUntil([&] {
		return StatusText(window) == "Shell command executed, returned 0";
	})) << StatusText(window).String();
	EXPECT_TRUE(WaitUntil([&] { return SameColor(desktop->ScreenPixel(lamp), greenCol); }));
}


TEST_F(ShellWindowTest, EnterInTheCommandInputPressesTheDefaultButton)
{
	ShellWindow* window = Start();
	// The input starts with its text selected, so a backspace empties it.
	desktop->PressKey("\x08", 0);
	// Enter is typed into the field, not clicked on the button. The error about the missing
	// command shows that the key reached the button's action with an empty text.
	desktop->PressKey("\n", 0);
	ASSERT_TRUE(WaitUntil([&] { return StatusText(window) == "Error: No command given."; }))
		<< StatusText(window).String();
	EXPECT_TRUE(SameColor(StatusColor(window), redCol));
	BRect frame = FrameOf(window);
	BPoint text(frame.left + 40, frame.top + 63);
	// The new text is drawn: some pixel of the status text is no longer the field's grey.
	EXPECT_TRUE(WaitUntil([&] {
		// A single pixel could fall between two letters, so a row of 120 is searched, from 30 to
		// 149 right of the window's edge, up to the first one that is not grey.
		for (float x = frame.left + 30; x < frame.left + 150; x++) {
			if (!SameColor(desktop->ScreenPixel(BPoint(x, text.y)), greyDawn))
				return true;
		}
		return false;
	}));
}

}
