// The open panel on the headless desktop: what it lists, how the keyboard and the mouse select,
// and what reaches its target.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <Entry.h>
#include <FilePanel.h>
#include <KeyCodes.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <StringView.h>
#include <TextControl.h>

#include "DesktopBookmarks.h"
#include "FileListView.h"
#include "FolderListing.h"
#include "kit/interface/support/DesktopFixture.h"

namespace {

// Keeps what the panel sends.
class Recorder : public BLooper {
public:
	Recorder() : BLooper("recorder") {}

	// Runs in the looper's thread. It keeps whatever reaches it and passes nothing on to BLooper.
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
	}

	// Hands out a copy, so the caller can go through it without the lock while more messages
	// arrive.
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fMessages;
	}

private:
	// Guards fMessages, which the looper's thread fills while the test's thread reads it.
	std::mutex fLock;
	std::vector<BMessage> fMessages;
};


// Gives each test a small tree of files and a Recorder as the panel's target. Open makes the
// panel; Names, Selected and Problem read its views inside Locked, while Key and ClickRow send
// input and wait for idle, so a test can check the outcome straight after them.
class FilePanelTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		// The base class has to be set up first, since the next line already uses desktop.
		DesktopFixture::SetUp();
		folder = desktop->Home() + "/work";
		// The empty name makes the work folder itself, and Beta comes before Beta/inner, because
		// mkdir does not create missing parents.
		for (const char* sub : {"", "/Beta", "/alpha", "/.hidden", "/Beta/inner"})
			mkdir((folder + sub).c_str(), 0755);
		// The names mix letter cases, numbers of one and two digits and a leading dot to exercise
		// sorting and hiding. Each file holds the 4 bytes of "data", a size that a later test
		// checks.
		for (const char* file : {"file10.txt", "file2.txt", "Zeta", ".dotfile", "Beta/inside"})
			std::ofstream(folder + "/" + file) << "data";
		recorder = new Recorder();
		recorder->Run();
	}

	void TearDown() override
	{
		// The panel goes before its target and the desktop. It may be null here, when a test has
		// already deleted it or never made one, and deleting null does nothing.
		delete panel;
		panel = nullptr;
		// A running looper deletes itself when it quits, so it is asked to quit and not deleted
		// here.
		recorder->PostMessage(B_QUIT_REQUESTED);
		DesktopFixture::TearDown();
	}

	// Sets panel and list for the other helpers. It overwrites panel, so an earlier one must be
	// deleted before a second call.
	void Open(const std::string& start, uint32 flavors = B_FILE_NODE | B_DIRECTORY_NODE,
		bool multiple = true)
	{
		BMessenger target(recorder);
		entry_ref ref(start.c_str());
		BMessage message('fpmg');
		panel = new BFilePanel(B_OPEN_PANEL, &target, &ref, flavors, multiple, &message);
		panel->Show();
		ASSERT_TRUE(desktop->WaitIdle());
		// The cast gives null both when there is no view of that name and when it has another
		// type; the check below catches either.
		list = dynamic_cast<FileListView*>(panel->Window()->FindView("files"));
		ASSERT_NE(list, nullptr);
	}

	std::vector<std::string> Names()
	{
		std::vector<std::string> names;
		Locked(panel->Window(), [&] {
			for (const FolderEntry& entry : list->Entries())
				names.push_back(entry.name);
		});
		return names;
	}

	// The selection holds row numbers that index Entries, so both are read in the same Locked
	// block to be sure they belong together.
	std::vector<std::string> Selected()
	{
		std::vector<std::string> names;
		Locked(panel->Window(), [&] {
			for (int32 row : list->Selection())
				names.push_back(list->Entries()[row].name);
		});
		return names;
	}

	std::string Directory()
	{
		entry_ref ref;
		panel->GetPanelDirectory(&ref);
		return ref.Path();
	}

	std::string Problem()
	{
		std::string text;
		Locked(panel->Window(), [&] {
			// The text may be null; it is turned into an empty string, so that "no problem" always
			// compares equal to "".
			const char* shown
				= static_cast<BStringView*>(panel->Window()->FindView("problem"))->Text();
			text = shown != nullptr ? shown : "";
		});
		return text;
	}

	// Takes the bytes the key produces, such as "\n" for Enter, and returns once the panel has had
	// time to act on them.
	void Key(const char* bytes, uint32 modifiers = 0)
	{
		desktop->PressKey(bytes, 0, modifiers);
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// Clicks the middle of a row, 50 to the right of the list's left edge. With a row height of
	// 20, row 2 would span y 40 to 59 in the list, before the conversion to screen coordinates.
	void ClickRow(int32 row, uint32 modifiers = 0)
	{
		BPoint where;
		Locked(panel->Window(), [&] {
			BRect frame = list->ConvertToScreen(BRect(0, row * list->RowHeight(), 100,
				(row + 1) * list->RowHeight() - 1));
			where = BPoint(frame.left + 50, (int32)((frame.top + frame.bottom) / 2));
		});
		desktop->SetModifiers(modifiers);
		desktop->Click(where);
		// Put back to 0 so that a Control-click does not turn the next key into a shortcut.
		desktop->SetModifiers(0);
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// The paths of the "refs" of every message the target got.
	std::vector<std::vector<std::string>> Choices()
	{
		// Builds one inner list for each message. FindRef fails at the first index past the last
		// ref, which ends the inner loop; a message without refs still counts, as an empty list.
		std::vector<std::vector<std::string>> choices;
		for (const BMessage& message : recorder->Messages()) {
			EXPECT_EQ(message.what, uint32('fpmg'));
			std::vector<std::string> paths;
			entry_ref ref;
			for (int32 index = 0; message.FindRef("refs", index, &ref) == B_OK; index++)
				paths.push_back(ref.Path());
			choices.push_back(paths);
		}
		return choices;
	}

	bool Showing()
	{
		return panel->IsShowing();
	}

	std::string folder;
	Recorder* recorder = nullptr;
	BFilePanel* panel = nullptr;
	FileListView* list = nullptr;
};


TEST_F(FilePanelTest, ListsFoldersFirstInNaturalOrderAndControlHShowsHiddenEntries)
{
	Open(folder);
	EXPECT_EQ(Directory(), folder);
	// Letter case does not matter between alpha and Beta, and digits compare by value: file2 comes
	// before file10 although the character 1 sorts before 2.
	EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "Beta", "file2.txt", "file10.txt",
		"Zeta"}));
	Key("h", B_CONTROL_KEY);
	// Hidden entries join their own group: .hidden leads the folders and .dotfile the files.
	EXPECT_EQ(Names(), (std::vector<std::string>{".hidden", "alpha", "Beta", ".dotfile",
		"file2.txt", "file10.txt", "Zeta"}));
	Key("h", B_CONTROL_KEY);
	EXPECT_EQ(Names().size(), 5u);
	EXPECT_EQ(Problem(), "");
}


TEST_F(FilePanelTest, KeyboardMovesSelectsTypesAheadAndWalksFolders)
{
	Open(folder);
	struct Step {
		const char* bytes;
		uint32 modifiers;
		std::vector<std::string> selected;
		std::string directory;
	};
	const std::string beta = folder + "/Beta";
	// The steps build on each other. After Shift has stretched the selection from alpha to
	// file2.txt, a plain up moves from the last row reached to Beta and drops the rest. The
	// letters f and i, typed in quick succession, search for "fi", which still finds file2.txt.
	// Enter opens Beta with nothing selected, and backspace returns to the parent with the folder
	// just left selected.
	const Step steps[] = {
		{"\x1f" /* down */, 0, {"alpha"}, folder},
		{"\x1f", B_SHIFT_KEY, {"alpha", "Beta"}, folder},
		{"\x1f", B_SHIFT_KEY, {"alpha", "Beta", "file2.txt"}, folder},
		{"\x1e" /* up */, 0, {"Beta"}, folder},
		{"z", 0, {"Zeta"}, folder},
		{"\x01" /* home */, 0, {"alpha"}, folder},
		{"\x04" /* end */, 0, {"Zeta"}, folder},
		{"f", 0, {"file2.txt"}, folder},
		{"i", 0, {"file2.txt"}, folder},
		{"b", 0, {"Beta"}, folder},
		{"\n", 0, {}, beta},
		{"\b", 0, {"Beta"}, folder},
	};
	// Only the step for b pauses, for 1.1 seconds, as snooze counts microseconds. Without the
	// pause the letter could extend the search to "fib", which no name here starts with.
	for (const Step& step : steps) {
		SCOPED_TRACE(testing::PrintToString(step.selected));
		// Letters typed apart from each other start a new search.
		if (step.bytes[0] == 'b')
			snooze(1100000);
		Key(step.bytes, step.modifiers);
		EXPECT_EQ(Selected(), step.selected);
		EXPECT_EQ(Directory(), step.directory);
	}
	EXPECT_TRUE(Choices().empty()) << "walking folders chooses nothing";
}


// With several rows selected, Enter chooses them all, even if one is a folder; a folder selected
// alone would be entered instead.
TEST_F(FilePanelTest, ChoiceReachesTheTargetAsRefsAndHidesThePanel)
{
	struct Case {
		const char* name;
		std::vector<int32> ctrlClicks;
		const char* key;
		std::vector<std::string> chosen;
	};
	// Rows: alpha, Beta, file2.txt, file10.txt, Zeta.
	const Case cases[] = {
		{"Enter on two files", {2, 4}, "\n", {"file2.txt", "Zeta"}},
		{"Enter on a file and a folder", {0, 3}, "\n", {"alpha", "file10.txt"}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Open(folder);
		for (int32 row : test.ctrlClicks)
			ClickRow(row, B_CONTROL_KEY);
		// The recorder also holds the messages of earlier cases, so the test looks for one more
		// than before, not for a fixed number.
		size_t before = Choices().size();
		Key(test.key);
		ASSERT_TRUE(desktop->WaitFor([&] { return Choices().size() == before + 1; }));
		std::vector<std::string> expected;
		for (const std::string& name : test.chosen)
			expected.push_back(folder + "/" + name);
		EXPECT_EQ(Choices().back(), expected);
		EXPECT_FALSE(Showing());
		// Each case opens a panel of its own. The pointer is cleared so that TearDown does not
		// delete the same panel again.
		delete panel;
		panel = nullptr;
	}
}


TEST_F(FilePanelTest, DoubleClickEntersAFolderAndChoosesAFile)
{
	Open(folder);
	BPoint where;
	// Finds the middle of a row on the screen, asking the list anew at each call: with a row
	// height of 20, row 1 would lie at y 30 in the list.
	auto rowPoint = [&](int32 row) {
		Locked(panel->Window(), [&] {
			where = list->ConvertToScreen(BPoint(60, (row + 0.5f) * list->RowHeight()));
		});
		return where;
	};
	desktop->DoubleClick(rowPoint(1));
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(Directory(), folder + "/Beta");
	EXPECT_EQ(Names(), (std::vector<std::string>{"inner", "inside"}));
	// Row 1 is now the file "inside", since the folder "inner" is listed before it; the same row
	// was Beta a moment ago.
	desktop->DoubleClick(rowPoint(1));
	ASSERT_TRUE(desktop->WaitFor([&] { return !Choices().empty(); }));
	EXPECT_EQ(Choices().back(), std::vector<std::string>{folder + "/Beta/inside"});
}


TEST_F(FilePanelTest, PathFieldTakesTypedPathsWithTilde)
{
	struct Case {
		std::string typed;
		std::string directory;
		std::vector<std::string> chosen;
		bool problem;
	};
	// The rows depend on their order: "inner" and ".." start from the folder the row before left.
	// Choosing a file and naming a missing path both leave the panel in Beta.
	const Case cases[] = {
		{"~/work/Beta", folder + "/Beta", {}, false},
		{"inner", folder + "/Beta/inner", {}, false},
		{"..", folder + "/Beta", {}, false},
		{"~/work/Zeta", folder + "/Beta", {folder + "/Zeta"}, false},
		{"~/work/missing", folder + "/Beta", {}, true},
	};
	Open(folder);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.typed);
		size_t before = Choices().size();
		Key("l", B_CONTROL_KEY);
		// The text is put straight into the field; only the shortcut before it and the Enter after
		// it go through the keyboard.
		Locked(panel->Window(), [&] {
			static_cast<BTextControl*>(panel->Window()->FindView("path"))
				->SetText(test.typed.c_str());
		});
		Key("\n");
		if (!test.chosen.empty()) {
			ASSERT_TRUE(desktop->WaitFor([&] { return Choices().size() == before + 1; }));
			EXPECT_EQ(Choices().back(), test.chosen);
			// Choosing a file hides the panel, so it is shown again for the next row.
			panel->Show();
			ASSERT_TRUE(desktop->WaitIdle());
		}
		EXPECT_EQ(Directory(), test.directory);
		EXPECT_EQ(!Problem().empty(), test.problem) << Problem();
	}
}


TEST_F(FilePanelTest, FolderThatCannotBeReadSaysWhyInThePanel)
{
	struct Case {
		const char* name;
		std::string path;
		const char* reason;
	};
	std::vector<Case> cases = {{"gone", folder + "/vanished", "No such file or directory"}};
	// Permissions bind every user but the superuser.
	if (geteuid() != 0) {
		// Mode 0 grants no access at all: the folder exists but cannot be listed.
		mkdir((folder + "/locked").c_str(), 0);
		cases.push_back({"locked", folder + "/locked", "Permission denied"});
	}
	Open(folder);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		panel->SetPanelDirectory(test.path.c_str());
		ASSERT_TRUE(desktop->WaitIdle());
		// The rows of the folder shown before must be gone, not left under the error.
		EXPECT_TRUE(Names().empty());
		EXPECT_NE(Problem().find(test.reason), std::string::npos) << Problem();
		// With an empty list, down and Enter have nothing to act on and must not send a message.
		Key("\x1f");
		Key("\n");
		EXPECT_TRUE(Choices().empty());
		// A folder that can be read has to clear the problem, which also gives the next case a
		// clean start.
		panel->SetPanelDirectory(folder.c_str());
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_EQ(Problem(), "");
	}
}


TEST_F(FilePanelTest, LinksCountAsWhatTheyPointToAndShownRowsHaveSizeAndDate)
{
	ASSERT_EQ(symlink((folder + "/alpha").c_str(), (folder + "/link").c_str()), 0);
	ASSERT_EQ(symlink((folder + "/nowhere").c_str(), (folder + "/broken").c_str()), 0);
	Open(folder);
	// The link to alpha is listed among the folders, while the broken one, which leads to none, is
	// sorted among the files.
	EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "Beta", "link", "broken", "file2.txt",
		"file10.txt", "Zeta"}));
	struct stat info;
	ASSERT_EQ(stat((folder + "/Zeta").c_str(), &info), 0);
	Locked(panel->Window(), [&] {
		// Zeta sorts last, so it is the entry at the back.
		const FolderEntry& zeta = list->Entries().back();
		EXPECT_TRUE(zeta.detailed) << "drawn, so read";
		EXPECT_EQ(zeta.size, 4);
		EXPECT_EQ(zeta.modified, info.st_mtime);
	});
}


TEST_F(FilePanelTest, WithoutAStartFolderThePanelOpensHome)
{
	BMessenger target(recorder);
	panel = new BFilePanel(B_OPEN_PANEL, &target, NULL, B_FILE_NODE);
	// The panel is not shown in this test: its folder must be known as soon as it has been made.
	EXPECT_EQ(Directory(), desktop->Home());
	EXPECT_FALSE(Showing());
}


TEST(FolderListingTest, NamesCompareAsPeopleRead)
{
	struct Case {
		const char* a;
		const char* b;
	};
	// Each pair is checked both ways round. In "file02" the leading zero does not hide the value
	// 2, and "Abc" and "abc", which differ only in case, still get a fixed order instead of
	// comparing as equal.
	const Case before[] = {
		{"a", "B"}, {"file2", "file10"}, {"file02", "file10"}, {"x", "x1"}, {"Abc", "abc"},
		{"img9.png", "img10.png"}, {"", "a"},
	};
	for (const Case& test : before) {
		SCOPED_TRACE(std::string(test.a) + " < " + test.b);
		EXPECT_LT(FolderListing::CompareNames(test.a, test.b), 0);
		EXPECT_GT(FolderListing::CompareNames(test.b, test.a), 0);
	}
	EXPECT_EQ(FolderListing::CompareNames("same", "same"), 0);
}


TEST(DesktopBookmarksTest, LinesNameLocalFoldersWithTheirLabels)
{
	struct Case {
		const char* line;
		bool parsed;
		const char* label;
		const char* path;
	};
	// The first space divides the address from the label, so "Shared data" stays whole. Without a
	// label the last part of the decoded path serves: My%20Stuff becomes "My Stuff".
	const Case cases[] = {
		{"file:///home/me/Music Music", true, "Music", "/home/me/Music"},
		{"file:///home/me/My%20Stuff", true, "My Stuff", "/home/me/My Stuff"},
		{"file:///srv/data Shared data", true, "Shared data", "/srv/data"},
		{"sftp://host/folder Remote", false, "", ""},
		{"", false, "", ""},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.line);
		DesktopBookmarks::Bookmark bookmark;
		ASSERT_EQ(DesktopBookmarks::Parse(test.line, &bookmark), test.parsed);
		if (!test.parsed)
			continue;
		EXPECT_EQ(bookmark.label, test.label);
		EXPECT_EQ(bookmark.path, test.path);
	}
}

}
