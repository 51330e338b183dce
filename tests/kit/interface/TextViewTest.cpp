/*
 * Types, clicks and edits in BTextViews and checks text, selection, hook calls, line breaks and
 * styles. The windowed tests get their view from ShowTextView, set it up under the window's lock,
 * send input through desktop with the lock released, wait for idle, then check under the lock
 * again. RecordingTextView notes each insertion and deletion on its way to BTextView. The layout
 * tests use views without a window and so call them directly. Offsets are in bytes, not
 * characters.
 */
#include <cstring>
#include <string>
#include <vector>

#include <Clipboard.h>
#include <Message.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

// Keys are sent as strings, so each one-byte key code gets a terminating zero.
const char kBackspace[] = {B_BACKSPACE, 0};
const char kDelete[] = {B_DELETE, 0};
const char kLeft[] = {B_LEFT_ARROW, 0};
const char kEnter[] = {B_ENTER, 0};

// One thing the user does: text typed character by character, or one key with modifiers.
struct Step {
	enum Kind { kType, kKey } kind;
	// The characters to type for kType, or the bytes of a single key for kKey.
	const char* text;
	uint32 modifiers;
};

Step Type(const char* text) { return Step{Step::kType, text, 0}; }
Step Key(const char* bytes, uint32 modifiers = 0) { return Step{Step::kKey, bytes, modifiers}; }

// The selection is set to selectStart..selectEnd before the steps, and must be
// expectedStart..expectedEnd after them; equal ends mean a plain caret. A NULL clipboard leaves
// the clipboard as the case before left it.
struct EditCase {
	const char* name;
	const char* initialText;
	int32 selectStart;
	int32 selectEnd;
	const char* clipboard;
	std::vector<Step> steps;
	const char* expectedText;
	int32 expectedStart;
	int32 expectedEnd;
};

// Keeps every insertion and deletion the view makes, in order.
class RecordingTextView : public BTextView {
public:
	// The text rectangle is in the view's own coordinates, so the frame is moved to the origin
	// before it is inset. A frame of (10, 10, 289, 189) gives (2, 2, 277, 177).
	RecordingTextView(BRect frame)
		:
		BTextView(frame, "text", frame.OffsetToCopy(0, 0).InsetByCopy(2, 2), B_FOLLOW_LEFT_TOP,
			B_WILL_DRAW | B_NAVIGABLE)
	{
	}

	void InsertText(const char* text, int32 length, int32 offset,
		const text_run_array* runs) override
	{
		// Records what was asked for, before any doubling. The length is passed on to the string
		// because the text is given by pointer and length.
		calls.push_back("insert '" + std::string(text, length) + "' at "
			+ std::to_string(offset));
		// Makes the hook insert more than its caller asked for, so a test can tell whether the
		// view trusts the requested length or looks at what really went in.
		if (doubleInsertions) {
			const std::string twice = std::string(text, length) + std::string(text, length);
			BTextView::InsertText(twice.data(), int32(twice.size()), offset, runs);
			return;
		}
		BTextView::InsertText(text, length, offset, runs);
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		calls.push_back("delete " + std::to_string(fromOffset) + ".." + std::to_string(toOffset));
		BTextView::DeleteText(fromOffset, toOffset);
	}

	// Grows with every hook call, including those made by SetText, so a test clears it once its
	// starting text is in place.
	std::vector<std::string> calls;
	bool doubleInsertions = false;
};

void
SetClipboardText(const char* text)
{
	// The clipboard must be locked for the whole exchange: Clear drops the old contents, and the
	// new ones count only after Commit. A failed lock ends this function but not the calling test.
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	// The message kit wants B_MIME_TYPE items null-terminated; the text view takes either.
	BMessage* data = be_clipboard->Data();
	// The first attempt passes the bare text, the second counts the terminating zero too: "pp"
	// goes as 2 bytes, then as 3 if that was refused.
	if (data->AddData("text/plain", B_MIME_TYPE, text, strlen(text)) != B_OK)
		data->AddData("text/plain", B_MIME_TYPE, text, strlen(text) + 1);
	be_clipboard->Commit();
	be_clipboard->Unlock();
}

// Halfway down the line at offset, on the screen; the view's window must be locked. The height is
// read only after PointAt has filled it in: the two sides of a + are not evaluated in order.
BPoint
ScreenPointAt(const BTextView& view, int32 offset)
{
	float height = 0;
	const BPoint lineTop = view.PointAt(offset, &height);
	return view.ConvertToScreen(lineTop + BPoint(0, height / 2));
}

// The line starts a view's layout gives; the table built edit by edit must match one built anew.
std::vector<int32>
LineStarts(const BTextView& view)
{
	std::vector<int32> starts;
	for (int32 line = 0; line < view.CountLines(); line++)
		starts.push_back(view.OffsetAt(line));
	return starts;
}

}


class TextViewTest : public DesktopFixture {
protected:
	// A window at (100, 100) with a focused text view filling most of it.
	RecordingTextView* ShowTextView()
	{
		window = new BWindow(BRect(100, 100, 399, 299), "text", B_TITLED_WINDOW, 0);
		RecordingTextView* view = new RecordingTextView(BRect(10, 10, 289, 189));
		window->AddChild(view);
		view->MakeFocus(true);
		window->Show();
		// Screen point (105, 105) is (5, 5) in the window, just outside the text view that begins
		// at (10, 10), so the click does not move the caret.
		desktop->Click(BPoint(105, 105));
		// EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion cannot be used in a function
		// that returns a value.
		EXPECT_TRUE(desktop->WaitIdle());
		return view;
	}

	void Perform(const Step& step)
	{
		if (step.kind == Step::kType)
			desktop->TypeText(step.text, step.modifiers);
		else
			desktop->PressKey(step.text, 0, step.modifiers);
	}

	BWindow* window = NULL;
};


TEST_F(TextViewTest, EditsGiveTheirTextAndSelection)
{
	// The multi-byte cases use characters of two and three bytes: "a\xc3\xa9\xe2\x82\xac" is 1 + 2
	// + 3 = 6 bytes, and two backspaces take it to 3 and then 1. A literal is split before a "b",
	// since the hexadecimal escape would otherwise swallow the letter. Command-Z undoes, and
	// pressed again it redoes. One undo takes back a whole run of typing, with a backspace inside
	// it, or a whole run of backspaces, after which the restored text is selected.
	const std::vector<EditCase> cases = {
		{"typing ASCII", "", 0, 0, NULL, {Type("abc")}, "abc", 3, 3},
		{"typing multi-byte characters", "", 0, 0, NULL, {Type("a\xc3\xa9\xe2\x82\xac")},
			"a\xc3\xa9\xe2\x82\xac", 6, 6},
		{"backspace takes whole characters", "a\xc3\xa9\xe2\x82\xac", 6, 6, NULL,
			{Key(kBackspace), Key(kBackspace)}, "a", 1, 1},
		{"delete takes a whole character", "\xc3\xa9\xe2\x82\xac" "b", 0, 0, NULL,
			{Key(kDelete)}, "\xe2\x82\xac" "b", 0, 0},
		{"left steps over a character, then typing", "a\xe2\x82\xac" "b", 4, 4, NULL,
			{Key(kLeft), Type("x")}, "ax\xe2\x82\xac" "b", 2, 2},
		{"shift extends over a whole character", "a\xe2\x82\xac", 4, 4, NULL,
			{Key(kLeft, B_SHIFT_KEY)}, "a\xe2\x82\xac", 1, 4},
		{"typing replaces the selection", "hello world", 0, 5, NULL, {Type("J")}, "J world",
			1, 1},
		{"enter breaks the line", "ab", 1, 1, NULL, {Key(kEnter)}, "a\nb", 2, 2},
		{"paste keeps line breaks", "ab", 1, 1, "one\ntwo", {Key("v", B_COMMAND_KEY)},
			"aone\ntwob", 8, 8},
		{"cut, undo, redo", "hello world", 5, 11, NULL,
			{Key("x", B_COMMAND_KEY), Key("z", B_COMMAND_KEY), Key("z", B_COMMAND_KEY)},
			"hello", 5, 5},
		{"undo of a cut restores and selects", "hello world", 5, 11, NULL,
			{Key("x", B_COMMAND_KEY), Key("z", B_COMMAND_KEY)}, "hello world", 5, 11},
		{"undo of typing with a backspace in it", "x", 1, 1, NULL,
			{Type("abd"), Key(kBackspace), Type("c"), Key("z", B_COMMAND_KEY)}, "x", 1, 1},
		{"redo of typing", "x", 1, 1, NULL,
			{Type("abc"), Key("z", B_COMMAND_KEY), Key("z", B_COMMAND_KEY)}, "xabc", 1, 4},
		{"undo of backspacing before the typing", "abc", 3, 3, NULL,
			{Key(kBackspace), Key(kBackspace), Key("z", B_COMMAND_KEY)}, "abc", 1, 3},
		{"select all then type", "old text", 0, 0, NULL,
			{Key("a", B_COMMAND_KEY), Type("new")}, "new", 3, 3},
	};
	RecordingTextView* view = ShowTextView();
	for (const EditCase& edit : cases) {
		SCOPED_TRACE(edit.name);
		if (edit.clipboard != NULL)
			SetClipboardText(edit.clipboard);
		// All cases share one view, so text and selection are both set anew before the steps.
		Locked(window, [&] {
			view->SetText(edit.initialText);
			view->Select(edit.selectStart, edit.selectEnd);
		});
		for (const Step& step : edit.steps)
			Perform(step);
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] {
			EXPECT_STREQ(view->Text(), edit.expectedText);
			int32 start, finish;
			view->GetSelection(&start, &finish);
			EXPECT_EQ(start, edit.expectedStart);
			EXPECT_EQ(finish, edit.expectedEnd);
		});
	}
}


TEST_F(TextViewTest, EveryChangeGoesThroughTheHooks)
{
	struct HookCase {
		const char* name;
		// Runs under the window's lock, with the text "xyz" in place; the steps follow once the
		// lock is released.
		std::function<void(RecordingTextView*)> act;
		std::vector<Step> steps;
		std::vector<std::string> expected;
	};
	// Replacing text shows up as two calls, the deletion first: SetText over "xyz" gives "delete
	// 0..3" and then the insertion at 0. Undo passes through the same hooks, so taking back a 'k'
	// typed at 3 is recorded as "delete 3..4".
	const std::vector<HookCase> cases = {
		{"typing", [](RecordingTextView* v) { v->Select(2, 2); }, {Type("a")},
			{"insert 'a' at 2"}},
		{"typing over a selection", [](RecordingTextView* v) { v->Select(0, 2); },
			{Type("q")}, {"delete 0..2", "insert 'q' at 0"}},
		{"Insert", [](RecordingTextView* v) { v->Select(1, 1); v->Insert("q"); }, {},
			{"insert 'q' at 1"}},
		{"Insert at an offset", [](RecordingTextView* v) { v->Insert(3, "end", 3); }, {},
			{"insert 'end' at 3"}},
		{"SetText", [](RecordingTextView* v) { v->SetText("new"); }, {},
			{"delete 0..3", "insert 'new' at 0"}},
		{"Delete", [](RecordingTextView* v) { v->Delete(1, 2); }, {}, {"delete 1..2"}},
		{"backspace", [](RecordingTextView* v) { v->Select(3, 3); }, {Key(kBackspace)},
			{"delete 2..3"}},
		{"paste", [](RecordingTextView* v) { v->Select(0, 1); }, {Key("v", B_COMMAND_KEY)},
			{"delete 0..1", "insert 'pp' at 0"}},
		{"undo of typing", [](RecordingTextView* v) { v->Select(3, 3); },
			{Type("k"), Key("z", B_COMMAND_KEY)}, {"insert 'k' at 3", "delete 3..4"}},
	};
	RecordingTextView* view = ShowTextView();
	// Set once for the whole table, as no case here cuts or copies.
	SetClipboardText("pp");
	for (const HookCase& hook : cases) {
		SCOPED_TRACE(hook.name);
		Locked(window, [&] {
			view->SetText("xyz");
			// Setting "xyz" went through the hooks too, so its calls are dropped before the case
			// acts.
			view->calls.clear();
			hook.act(view);
		});
		for (const Step& step : hook.steps)
			Perform(step);
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(window, [&] { EXPECT_EQ(view->calls, hook.expected); });
	}
}


TEST_F(TextViewTest, CaretFollowsWhatTheHookReallyInserted)
{
	RecordingTextView* view = ShowTextView();
	Locked(window, [&] { view->doubleInsertions = true; });
	// Each letter goes in twice. After "aa" the caret must be at 2, so that "bb" lands behind it
	// and leaves the caret at 4. A caret moved by the requested single byte would stand at 1 and
	// give "abba".
	desktop->TypeText("ab");
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		EXPECT_STREQ(view->Text(), "aabb");
		int32 start, finish;
		view->GetSelection(&start, &finish);
		EXPECT_EQ(start, 4);
		EXPECT_EQ(finish, 4);
	});
	desktop->PressKey("z", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] { EXPECT_STREQ(view->Text(), "") << "undo removes all of it"; });
}


TEST_F(TextViewTest, DoubleClickSelectsAWord)
{
	RecordingTextView* view = ShowTextView();
	BPoint inBeta;
	Locked(window, [&] {
		view->SetText("alpha beta, gamma");
		// Offset 8 is the "t" of "beta". The word runs from 6 to 10, so the comma at 10 stays out
		// of the selection.
		inBeta = ScreenPointAt(*view, 8);
	});
	desktop->DoubleClick(inBeta);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		int32 start, finish;
		view->GetSelection(&start, &finish);
		EXPECT_EQ(start, 6);
		EXPECT_EQ(finish, 10);
	});
}


TEST_F(TextViewTest, ShiftClickExtendsTheSelection)
{
	RecordingTextView* view = ShowTextView();
	BPoint atSeven;
	Locked(window, [&] {
		view->SetText("0123456789");
		// The caret at 2 is the anchor: the shift-click moves only the other end, to 7.
		view->Select(2, 2);
		atSeven = ScreenPointAt(*view, 7);
	});
	// Set before the click and cleared right after it, so the shift does not carry over to later
	// input.
	desktop->SetModifiers(B_SHIFT_KEY | B_LEFT_SHIFT_KEY);
	desktop->Click(atSeven);
	desktop->SetModifiers(0);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(window, [&] {
		int32 start, finish;
		view->GetSelection(&start, &finish);
		EXPECT_EQ(start, 2);
		EXPECT_EQ(finish, 7);
	});
}


// Views need no window for their text and layout.
TEST(TextViewLayoutTest, CaretNeverLandsInsideACharacter)
{
	BTextView view(BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), B_FOLLOW_LEFT_TOP, 0);
	// Characters of 1, 3, 2, 4 and 1 bytes, 11 in all, so a caret may stand only at 0, 1, 4, 6, 10
	// and 11.
	const char* text = "a\xe2\x82\xac\xc3\xa9\xf0\x9f\x98\x80z";
	view.SetText(text);
	// In UTF-8 a byte whose top two bits are 10 continues a character, so an offset pointing at
	// one is inside it. The end of the text is a boundary as well.
	auto isBoundary = [&](int32 offset) {
		return offset == view.TextLength() || (uint8(text[offset]) & 0xc0) != 0x80;
	};
	for (int32 offset = 0; offset <= view.TextLength(); offset++) {
		SCOPED_TRACE(offset);
		view.Select(offset, offset);
		int32 start, finish;
		view.GetSelection(&start, &finish);
		EXPECT_TRUE(isBoundary(start));
		// An offset inside a character must move back, never forward: 3, within the three-byte
		// character, may not become 4.
		EXPECT_LE(start, offset);
	}
	// Starts left of the text and moves in half pixels, so points before the first character and
	// on both halves of wide ones are tried.
	for (float x = -5; x < 120; x += 0.5f) {
		SCOPED_TRACE(x);
		EXPECT_TRUE(isBoundary(view.OffsetAt(BPoint(x, 5))));
	}
}


TEST(TextViewLayoutTest, WordWrapFollowsTheWidth)
{
	BTextView view(BRect(0, 0, 149, 299), "text", BRect(0, 0, 149, 299), B_FOLLOW_LEFT_TOP, 0);
	std::string text;
	for (int i = 0; i < 40; i++)
		text += "word" + std::to_string(i) + " ";
	view.SetText(text.c_str());
	const int32 narrowLines = view.CountLines();
	EXPECT_GT(narrowLines, 5);
	// Stops before the last line, which has no following line and so no break to look at.
	for (int32 line = 0; line + 1 < view.CountLines(); line++) {
		SCOPED_TRACE(line);
		// The space at a break stays on its line and may hang over the edge, so its width is taken
		// off first. The text rectangle from 0 to 149 is 150 pixels wide.
		EXPECT_LE(view.LineWidth(line) - view.StringWidth(" "), 150.0f);
		EXPECT_EQ(view.ByteAt(view.OffsetAt(line + 1) - 1), ' ') << "breaks after a space";
	}
	float sum = 0;
	for (int32 line = 0; line < view.CountLines(); line++)
		sum += view.LineHeight(line);
	EXPECT_FLOAT_EQ(view.TextHeight(0, view.CountLines() - 1), sum);

	view.ResizeTo(399, 299);
	// Without a window nothing delivers this hook after the resize, so the test calls it to make
	// the view wrap again.
	view.FrameResized(399, 299);
	EXPECT_LT(view.CountLines(), narrowLines) << "a wider view wraps into fewer lines";
	EXPECT_FLOAT_EQ(view.TextRect().right, 399);
	EXPECT_LT(view.TextHeight(0, view.CountLines() - 1), sum);

	view.SetWordWrap(false);
	// The text has no line feeds, so without wrapping all forty words share one line.
	EXPECT_EQ(view.CountLines(), 1);
}


TEST(TextViewLayoutTest, EditsLayOutAsAFreshViewWould)
{
	struct LayoutEdit {
		const char* name;
		std::function<void(BTextView*)> edit;
	};
	// Every seventh piece ends a line, at i = 6, 13 and so on to 55. The base thus has 8 line
	// feeds between stretches that wrap, and the edits meet both kinds of break.
	std::string base;
	for (int i = 0; i < 60; i++)
		base += (i % 7 == 6) ? "line\n" : "some words " + std::to_string(i) + " ";
	const std::vector<LayoutEdit> edits = {
		{"append in chunks", [](BTextView* v) {
			for (int i = 0; i < 30; i++)
				v->Insert(v->TextLength(), "appended text chunk ", 20);
		}},
		{"insert a long word in the middle", [](BTextView* v) {
			v->Insert(100, "extraordinarilylongwordthatwillnotfit", 37);
		}},
		{"delete across line breaks", [](BTextView* v) { v->Delete(40, 200); }},
		{"delete a space so words join", [](BTextView* v) { v->Delete(4, 5); }},
		{"insert a line break", [](BTextView* v) { v->Insert(57, "\n", 1); }},
		{"delete everything", [](BTextView* v) { v->Delete(0, v->TextLength()); }},
	};
	for (const LayoutEdit& edit : edits) {
		SCOPED_TRACE(edit.name);
		BTextView edited(BRect(0, 0, 179, 99), "edited", BRect(0, 0, 179, 99),
			B_FOLLOW_LEFT_TOP, 0);
		edited.SetText(base.c_str());
		edit.edit(&edited);
		// Has the same rectangles as the edited view, so both wrap at the same width and only the
		// way the text got there differs.
		BTextView fresh(BRect(0, 0, 179, 99), "fresh", BRect(0, 0, 179, 99),
			B_FOLLOW_LEFT_TOP, 0);
		fresh.SetText(edited.Text());
		EXPECT_EQ(LineStarts(edited), LineStarts(fresh));
		EXPECT_FLOAT_EQ(edited.TextHeight(0, edited.CountLines() - 1),
			fresh.TextHeight(0, fresh.CountLines() - 1));
	}
}


TEST(TextViewLayoutTest, RunsKeepTheirStylesThroughEdits)
{
	BTextView view(BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), B_FOLLOW_LEFT_TOP, 0);
	// Needed for the text to hold more than one style at a time.
	view.SetStylable(true);
	view.SetText("red green");
	const rgb_color red = make_color(220, 0, 70);
	const rgb_color green = make_color(0, 160, 0);
	view.SetFontAndColor(0, 3, be_bold_font, B_FONT_ALL, &red);
	// The NULL font leaves the font alone and changes only the colour. The space at 3 belongs to
	// neither call and keeps the default style.
	view.SetFontAndColor(4, 9, NULL, 0, &green);
	// Moves everything along by one: red covers 0..4, the space 4..5 and green starts at 5. That
	// makes the three runs expected below.
	view.Insert(0, ">", 1);
	int32 size = 0;
	text_run_array* runs = view.RunArray(0, view.TextLength(), &size);
	ASSERT_NE(runs, nullptr);
	ASSERT_EQ(runs->count, 3);
	EXPECT_EQ(runs->runs[0].offset, 0);
	EXPECT_EQ(runs->runs[0].color, red) << "text at the start takes the first style";
	EXPECT_EQ(runs->runs[0].font, *be_bold_font);
	EXPECT_EQ(runs->runs[1].offset, 4);
	EXPECT_EQ(runs->runs[2].offset, 5);
	EXPECT_EQ(runs->runs[2].color, green);
	// RunArray hands its result to the caller, who gives it back through text_run_array::Free.
	text_run_array::Free(runs);

	// A run array carries the styles into another view.
	BTextView copy(BRect(0, 0, 199, 99), "copy", BRect(0, 0, 199, 99), B_FOLLOW_LEFT_TOP, 0);
	copy.SetStylable(true);
	runs = view.RunArray(0, view.TextLength());
	copy.SetText(view.Text(), runs);
	text_run_array::Free(runs);
	rgb_color color;
	// Offset 6 is inside "green", which starts at 5 after the inserted ">".
	copy.GetFontAndColor(6, NULL, &color);
	EXPECT_EQ(color, green);
}
