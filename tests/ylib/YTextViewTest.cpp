/*
 * Tests YTextView's completion list, its key handling and its text insertion. SetUp opens a window
 * with the view focused; most tests then hold the window's lock and call KeyDown directly through
 * Press and Type, while a few send clicks and keys through the desktop to cover the whole route.
 * The list cannot be read directly here, so Entries recovers it by stepping with Up and collecting
 * the texts shown. Table-driven tests share one view, so each case first empties the list and sets
 * the text again.
 */
#include <string>
#include <vector>

#include <String.h>
#include <YTextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const char kBackspace[] = {B_BACKSPACE, 0};
const char kEnter[] = {B_ENTER, 0};
const char kTab[] = {B_TAB, 0};
const char kUp[] = {B_UP_ARROW, 0};
const char kDown[] = {B_DOWN_ARROW, 0};
const char kLeft[] = {B_LEFT_ARROW, 0};

// One key as the window hands it to the focused view: a whole character at a time.
void
Press(BView* view, const char* key)
{
	// The length is in bytes, so a two-byte character still makes a single call.
	view->KeyDown(key, int32(strlen(key)));
}

void
Type(BView* view, const std::string& text)
{
	for (size_t i = 0; i < text.size();) {
		const uint8 lead = uint8(text[i]);
		// The lead byte of a UTF-8 character gives its length: below 0x80 one byte, from 0xf0
		// four, from 0xe0 three, otherwise two. The 0xc3 that starts an e with acute gives 2, so
		// both its bytes go out in one press.
		const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
		const std::string character = text.substr(i, length);
		Press(view, character.c_str());
		i += length;
	}
}

struct Selection {
	int32 start;
	int32 finish;

	// EXPECT_EQ compares with this and prints a mismatch through the operator below.
	bool operator==(const Selection&) const = default;
};

std::ostream&
operator<<(std::ostream& out, const Selection& selection)
{
	return out << "(" << selection.start << ", " << selection.finish << ")";
}

Selection
SelectionOf(const BTextView* view)
{
	Selection selection;
	view->GetSelection(&selection.start, &selection.finish);
	return selection;
}

}


class YTextViewTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		window = new BWindow(BRect(100, 100, 399, 159), "view", B_TITLED_WINDOW, 0);
		view = new YTextView(BRect(10, 10, 280, 30), "tview", BRect(2, 2, 268, 18),
			B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE, NULL, true);
		window->AddChild(view);
		view->MakeFocus(true);
		ShowAndSettle(window);
	}

	// Appends in the given order, so with an empty list the first entry gets index 0.
	void Fill(const std::vector<std::string>& entries)
	{
		for (const std::string& entry : entries)
			view->AddAutoText(new BString(entry.c_str()));
	}

	// The list in index order, read the way a user sees it: after any plain key Up steps from
	// index 0 through 1, 2, ... and wraps to 0 after the last entry.
	std::vector<std::string> Entries(size_t count)
	{
		// Up steps only while completion is on, so it is switched on for the reading and put back
		// afterwards. The call replaces the view's text and selection, and count must be at least
		// 1.
		const bool wasOn = view->IsAutoComplete();
		view->SetAutoComplete(true);
		std::vector<std::string> stepped;
		// A plain key that sets the index back to 0, whatever was stepped to or completed before.
		Press(view, kLeft);
		// One step more than there are entries: a, b, c gives b, c, a, b. The first and last texts
		// agree only if the list wraps after exactly count steps.
		for (size_t i = 0; i <= count; i++) {
			Press(view, kUp);
			stepped.push_back(view->Text());
		}
		view->SetAutoComplete(wasOn);
		EXPECT_EQ(stepped.front(), stepped.back()) << "Up wraps after " << count << " entries";
		std::vector<std::string> entries;
		// Index 0 was shown last before the wrap, at position count - 1, and goes to the front: b,
		// c, a becomes a, b, c.
		entries.push_back(stepped[count - 1]);
		entries.insert(entries.end(), stepped.begin(), stepped.begin() + count - 1);
		return entries;
	}

	BWindow* window = NULL;
	YTextView* view = NULL;
};


TEST_F(YTextViewTest, CompletesTheTypedCharacterFromTheList)
{
	struct Case {
		const char* name;
		std::vector<std::string> entries;
		const char* start;
		int32 caret;  // -1: at the end
		const char* typed;
		const char* text;
		Selection selection;
	};
	// Selections are byte offsets. Typing "e" after "mak" completes to the 12 bytes of "make
	// install" with {4, 12} selected; a space then replaces that tail, and "make " completes again
	// with {5, 12}. In the accented entry the two-byte character moves the offset after the space
	// to 6, out of 13 bytes.
	const Case cases[] = {
		{"the first two characters never complete", {"ls -l"}, "", -1, "ls", "ls", {2, 2}},
		{"the third character is the first that can", {"ls -l"}, "", -1, "ls ", "ls -l", {3, 5}},
		{"the tail from the space on", {"make install", "make clean"}, "mak", -1, "e",
			"make install", {4, 12}},
		{"a space replaces the tail and completes again", {"make install", "make clean"}, "mak",
			-1, "e ", "make install", {5, 12}},
		{"another entry once the typing leaves the first", {"make install", "make clean"}, "mak",
			-1, "e c", "make clean", {6, 10}},
		{"case matters", {"Make"}, "", -1, "mak", "mak", {3, 3}},
		{"the first match in list order wins", {"make install", "make"}, "ma", -1, "k",
			"make install", {3, 12}},
		{"never in the middle of the text", {"make install"}, "mae", 2, "k", "make", {3, 3}},
		{"an equal entry completes to itself", {"make"}, "mak", -1, "e", "make", {4, 4}},
		{"a multi-byte character is never completed", {"caf\xc3\xa9 au lait"}, "caf", -1,
			"\xc3\xa9", "caf\xc3\xa9", {5, 5}},
		{"the tail after a multi-byte character starts on a boundary",
			{"caf\xc3\xa9 au lait"}, "caf\xc3\xa9", -1, " ", "caf\xc3\xa9 au lait", {6, 13}},
		{"an entry shorter than the text never matches", {"mak"}, "mak", -1, "e", "make",
			{4, 4}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Locked(window, [&] {
			// Empties the list left by the previous case. Removing from an empty list does
			// nothing, so 8 only has to be at least the longest list used.
			for (int32 i = 0; i < 8; i++)
				view->RemoveAutoItem(0);
			Fill(c.entries);
			view->SetText(c.start);
			const int32 caret = c.caret < 0 ? view->TextLength() : c.caret;
			view->Select(caret, caret);
			Type(view, c.typed);
			EXPECT_STREQ(view->Text(), c.text);
			EXPECT_EQ(SelectionOf(view), c.selection);
		});
	}
}


TEST_F(YTextViewTest, TypingThroughTheWindowReplacesTheCompletedTail)
{
	Locked(window, [&] { Fill({"make install", "make clean"}); });
	// Activates the window; the point lies inside the view, which covers (110, 110) to (380, 130)
	// on screen.
	desktop->Click(BPoint(150, 120));
	desktop->TypeText("make c");
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(view->Text(), "make clean");
		EXPECT_EQ(SelectionOf(view), (Selection{6, 10}));
	});
}


TEST_F(YTextViewTest, UpAndDownStepThroughTheListAndWrap)
{
	struct Case {
		const char* name;
		const char* before;  // typed first, to set the index
		std::vector<const char*> keys;
		const char* text;
	};
	// Typing "x" matches nothing and leaves the index at 0, so Up shows 1, then 2, then 0 again.
	// Typing "make c" completes from index 1, so the next Up shows index 2, "ls", unless a plain
	// key comes between and resets it.
	const Case cases[] = {
		{"the first Up after typing shows index 1", "x", {kUp}, "make clean"},
		{"Up past the last entry wraps to index 0", "x", {kUp, kUp, kUp}, "make install"},
		{"Down from index 0 wraps to the last entry", "x", {kDown}, "ls"},
		{"Down from index 1 shows index 0", "x", {kUp, kDown}, "make install"},
		{"stepping starts from the completing entry", "make c", {kUp}, "ls"},
		{"a plain key after a completion starts again at 0", "make c", {kLeft, kUp},
			"make clean"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Locked(window, [&] {
			for (int32 i = 0; i < 8; i++)
				view->RemoveAutoItem(0);
			Fill({"make install", "make clean", "ls"});
			view->SetText("");
			Type(view, c.before);
			for (const char* key : c.keys)
				Press(view, key);
			EXPECT_STREQ(view->Text(), c.text);
			const int32 end = view->TextLength();
			EXPECT_EQ(SelectionOf(view), (Selection{end, end})) << "the caret goes to the end";
		});
	}
}


TEST_F(YTextViewTest, UpAndDownWithoutEntriesOrWithoutCompletion)
{
	Locked(window, [&] {
		view->SetText("abc");
		// Off the end on purpose, so that a caret moved to 3 can be told from one left alone.
		view->Select(1, 1);
		Press(view, kUp);
		EXPECT_STREQ(view->Text(), "abc");
		EXPECT_EQ(SelectionOf(view), (Selection{3, 3})) << "an empty list only moves the caret";

		// With an entry in the list, only the switched-off completion can explain that the keys do
		// nothing.
		Fill({"entry"});
		view->SetAutoComplete(false);
		view->Select(1, 1);
		Press(view, kUp);
		Press(view, kDown);
		EXPECT_STREQ(view->Text(), "abc");
		EXPECT_EQ(SelectionOf(view), (Selection{1, 1})) << "nothing moves with completion off";
	});
}


TEST_F(YTextViewTest, EnterPutsTheTextInFrontAndRemovesEarlierCopies)
{
	struct Case {
		const char* name;
		std::vector<std::string> entries;
		const char* text;
		std::vector<std::string> after;
	};
	// With x, x, y one x is taken out and one put in front, so the list looks unchanged; with x,
	// y, x both are taken out and one is put back.
	const Case cases[] = {
		{"moved to the front, the count kept", {"a", "b", "c", "ls -l"}, "ls -l",
			{"ls -l", "a", "b", "c"}},
		{"a new text is added", {"a", "b"}, "c", {"c", "a", "b"}},
		{"of two adjacent copies only the first goes", {"x", "x", "y"}, "x", {"x", "x", "y"}},
		{"copies apart all go", {"x", "y", "x"}, "x", {"x", "y"}},
		{"an empty text is not recorded", {"a", "b"}, "", {"a", "b"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Locked(window, [&] {
			for (int32 i = 0; i < 8; i++)
				view->RemoveAutoItem(0);
			Fill(c.entries);
			view->SetText(c.text);
			Press(view, kEnter);
			EXPECT_STREQ(view->Text(), c.text) << "no line break";
			EXPECT_EQ(SelectionOf(view), (Selection{0, view->TextLength()}));
			// Comes last because reading the list overwrites the text and selection checked above.
			EXPECT_EQ(Entries(c.after.size()), c.after);
		});
	}
}


TEST_F(YTextViewTest, EnterLeavesTheListAloneWithCompletionOff)
{
	Locked(window, [&] {
		Fill({"a", "b"});
		view->SetAutoComplete(false);
		view->SetText("c");
		Press(view, kEnter);
		// Entries turns completion on only now, after Enter has been handled, so it reads the list
		// as Enter left it.
		EXPECT_EQ(Entries(2), (std::vector<std::string>{"a", "b"}));
	});
}


TEST_F(YTextViewTest, TabDropsTheFocusWithoutATab)
{
	Locked(window, [&] { view->SetText("ls"); });
	// The window must be active for the desktop's key press to reach the view.
	desktop->Click(BPoint(150, 120));
	desktop->PressKey(kTab);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(view->Text(), "ls");
		EXPECT_FALSE(view->IsFocus());
		EXPECT_EQ(window->CurrentFocus(), nullptr) << "no keyboard navigation";
	});
}


TEST_F(YTextViewTest, InsertionsDropLineBreaksAndMayComplete)
{
	Locked(window, [&] {
		view->Insert("one\ntwo\n");
		EXPECT_STREQ(view->Text(), "onetwo");
		view->AppendText(BString("\nthree"));
		view->PrependText("zero\n");
		EXPECT_STREQ(view->Text(), "zeroonetwothree");
		view->AppendText(static_cast<const char*>(NULL));
		view->PrependText(static_cast<const char*>(NULL));
		EXPECT_STREQ(view->Text(), "zeroonetwothree");

		// Filled only now, so the insertions above had nothing to complete to.
		Fill({"make install"});
		view->SetText("mak");
		view->Select(3, 3);
		view->AppendText("e");
		EXPECT_STREQ(view->Text(), "make install") << "a one-character append completes";
		int32 start, finish;
		view->GetSelection(&start, &finish);
		EXPECT_EQ(start, finish) << "but selects nothing";
	});
}


TEST_F(YTextViewTest, AddingAndRemovingIgnoresWhatNamesNoEntry)
{
	// An insertion index may run from 0 to the current count: with a and b in the list, 5 is
	// dropped while 2 appends c. Removal accepts 0 to count - 1, so -1 and 3 change nothing.
	Locked(window, [&] {
		view->AddAutoText(NULL);
		view->AddAutoText(NULL, 0);
		view->AddAutoText(new BString("b"));
		view->AddAutoText(new BString("a"), 0);
		view->AddAutoText(new BString("z"), 5);
		view->AddAutoText(new BString("c"), 2);
		view->RemoveAutoItem(-1);
		view->RemoveAutoItem(3);
		EXPECT_EQ(Entries(3), (std::vector<std::string>{"a", "b", "c"}));
		view->RemoveAutoItem(1);
		EXPECT_EQ(Entries(2), (std::vector<std::string>{"a", "c"}));
	});
}


TEST_F(YTextViewTest, UsesTheFixedFontAndSizesItself)
{
	Locked(window, [&] {
		BFont font;
		uint32 same;
		view->GetFontAndColor(&font, &same);
		font_family family, fixedFamily;
		font_style style, fixedStyle;
		font.GetFamilyAndStyle(&family, &style);
		be_fixed_font->GetFamilyAndStyle(&fixedFamily, &fixedStyle);
		EXPECT_STREQ(family, fixedFamily);
		EXPECT_EQ(font.Size(), be_fixed_font->Size()) << "12 points lies within 8 to 16";
		font_height height;
		font.GetHeight(&height);
		// The height comes from the font and not from the 20 of the frame passed in; the width of
		// 270 is kept.
		EXPECT_FLOAT_EQ(view->Bounds().Height(),
			height.ascent + height.descent + height.leading + 5);
		EXPECT_FLOAT_EQ(view->Bounds().Width(), 270);
	});
}
