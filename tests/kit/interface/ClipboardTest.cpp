/*
 * Drives text through the clipboard, the primary selection and drops, from simulated input to the
 * text a view ends up with. The fixture tests show text views, send input through desktop, wait
 * until it is idle and then look at the view, under its window's lock, or at the desktop backend.
 * The wait matters because windows handle input on their own threads. The last test uses no
 * fixture and works on two BClipboard objects that share a name.
 */
#include <cstring>
#include <string>

#include <Clipboard.h>
#include <Message.h>
#include <String.h>
#include <TextView.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

std::string
TextOf(const BMessage& data)
{
	const void* bytes = NULL;
	ssize_t size = 0;
	if (data.FindData("text/plain", B_MIME_TYPE, &bytes, &size) != B_OK)
		return "<none>";
	std::string text(static_cast<const char*>(bytes), size_t(size));
	if (!text.empty() && text.back() == '\0')
		text.pop_back();
	return text;
}

// The message kit wants B_MIME_TYPE items null-terminated; the kit's readers take either.
void
AddText(BMessage* data, const char* text)
{
	if (data->AddData("text/plain", B_MIME_TYPE, text, strlen(text)) != B_OK)
		data->AddData("text/plain", B_MIME_TYPE, text, strlen(text) + 1);
}

}


class ClipboardTest : public DesktopFixture {
protected:
	// Shows a window filled by a focused text view and waits until it is up. The window is 200
	// pixels wide, so a left of 50 gives 50 to 249 and 400 gives 400 to 599: clicks at x 100 and
	// 450 hit different views. Callers then reach the view through Locked.
	BTextView* ShowTextView(const char* title, float left)
	{
		BWindow* window = new BWindow(BRect(left, 100, left + 199, 199), title,
			B_TITLED_WINDOW, 0);
		BTextView* view = new BTextView(BRect(0, 0, 199, 99), "text", BRect(2, 2, 197, 97),
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
		window->AddChild(view);
		view->MakeFocus(true);
		window->Show();
		EXPECT_TRUE(desktop->WaitIdle());
		return view;
	}
};


TEST_F(ClipboardTest, CopyInOneViewPastesInAnother)
{
	BTextView* source = ShowTextView("source", 50);
	BTextView* target = ShowTextView("target", 400);
	// Clicking first makes this the window that gets the keys. It has to come before Select, since
	// a click in the text moves the caret and would drop the selection.
	desktop->Click(BPoint(100, 150));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(source->Window(), [&] {
		source->SetText("copy \xe2\x82\xac this");
		// Offsets count bytes: "copy " takes 0 to 4 and the euro sign the three bytes 5 to 7, so
		// the selection ends at 8.
		source->Select(5, 8);
	});
	desktop->PressKey("c", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());

	BMessage desktopData;
	ASSERT_EQ(desktop->Backend()->GetClipboard(&desktopData), B_OK);
	EXPECT_EQ(TextOf(desktopData), "\xe2\x82\xac") << "the copy reached the desktop";

	desktop->Click(BPoint(450, 150));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(target->Window(), [&] { target->SetText("[]"); target->Select(1, 1); });
	desktop->PressKey("v", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(target->Window(), [&] { EXPECT_STREQ(target->Text(), "[\xe2\x82\xac]"); });
}


TEST_F(ClipboardTest, TextFromOtherProgramsPastes)
{
	BTextView* view = ShowTextView("paste", 50);
	BMessage outside;
	AddText(&outside, "from outside");
	ASSERT_EQ(desktop->Backend()->SetClipboard(outside), B_OK);
	desktop->Click(BPoint(100, 150));
	desktop->PressKey("v", 0, B_COMMAND_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] { EXPECT_STREQ(view->Text(), "from outside"); });
	ASSERT_TRUE(be_clipboard->Lock());
	// Besides the view's text, the application's own clipboard object must hold the outside text;
	// its data may be read only under the lock.
	EXPECT_EQ(TextOf(*be_clipboard->Data()), "from outside");
	be_clipboard->Unlock();
}


// Control+A, C, X, V and Z edit a text view as the Command forms do, the way Linux users expect.
TEST_F(ClipboardTest, ControlKeysCutCopyPasteSelectAndUndo)
{
	BTextView* view = ShowTextView("keys", 50);
	desktop->Click(BPoint(100, 150));
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] { view->SetText("one two"); });
	// The rows run in order on one view, each starting from the text, selection and clipboard left
	// before it. Select all lets the copy take "one two", the cut empties the view, two pastes
	// give it twice, undo takes back the second paste and redo restores it. A null clipboard skips
	// that check.
	const struct {
		const char* name;
		const char* bytes;
		uint32 modifiers;
		const char* text;
		const char* clipboard;
	} steps[] = {
		{"Control+A selects all", "a", B_CONTROL_KEY, "one two", NULL},
		{"Control+C copies", "\x03", B_CONTROL_KEY, "one two", "one two"},
		{"Control+X cuts", "\x18", B_CONTROL_KEY, "", "one two"},
		{"Control+V pastes", "\x16", B_CONTROL_KEY, "one two", "one two"},
		{"again", "\x16", B_CONTROL_KEY, "one twoone two", "one two"},
		{"Control+Z undoes the paste", "\x1a", B_CONTROL_KEY, "one two", "one two"},
		{"Control+Shift+Z redoes it", "\x1a", B_CONTROL_KEY | B_SHIFT_KEY, "one twoone two",
			"one two"},
	};
	for (const auto& step : steps) {
		SCOPED_TRACE(step.name);
		desktop->PressKey(step.bytes, 0, step.modifiers);
		ASSERT_TRUE(desktop->WaitIdle());
		Locked(view->Window(), [&] { EXPECT_STREQ(view->Text(), step.text); });
		if (step.clipboard == NULL)
			continue;
		BMessage data;
		ASSERT_EQ(desktop->Backend()->GetClipboard(&data), B_OK);
		EXPECT_EQ(TextOf(data), step.clipboard);
	}
}


// Selecting with the mouse or with Shift and the arrows offers the text as the primary
// selection; a click that selects nothing and a selection made by the program do not.
TEST_F(ClipboardTest, UserSelectionsBecomeThePrimarySelection)
{
	BTextView* view = ShowTextView("primary", 50);
	BPoint first;
	BPoint fourth;
	Locked(view->Window(), [&] {
		view->SetText("alpha beta");
		// PointAt gives a character's position in the view; one pixel right and five down lies
		// inside its line. Dragging from offset 0 to offset 4 then covers "alph".
		first = view->ConvertToScreen(view->PointAt(0) + BPoint(1, 5));
		fourth = view->ConvertToScreen(view->PointAt(4) + BPoint(1, 5));
	});
	auto primary = [&] {
		BString text;
		EXPECT_EQ(desktop->Backend()->GetPrimarySelection(&text), B_OK);
		return std::string(text.String());
	};
	// Forty pixels lower is below the single line of text but still in the view.
	desktop->Click(first + BPoint(0, 40));
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(primary(), "") << "a click selects nothing";
	Locked(view->Window(), [&] { view->Select(0, 5); });
	EXPECT_EQ(primary(), "") << "the program's own selection stays private";
	desktop->Drag(first, fourth);
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(primary(), "alph");
	// The caret goes to the end, offset 10, so two steps left with Shift select 8 to 10, "ta".
	Locked(view->Window(), [&] { view->Select(10, 10); });
	desktop->PressKey("\x1c", 0, B_SHIFT_KEY);
	desktop->PressKey("\x1c", 0, B_SHIFT_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(primary(), "ta") << "Shift+Left twice";
	desktop->PressKey("a", 0, B_CONTROL_KEY);
	ASSERT_TRUE(desktop->WaitIdle());
	EXPECT_EQ(primary(), "alpha beta") << "select all";
}


TEST_F(ClipboardTest, MiddleClickInsertsThePrimarySelectionAtThePointer)
{
	BTextView* view = ShowTextView("middle", 50);
	BPoint between;
	Locked(view->Window(), [&] {
		view->SetText("one three");
		// Selecting "one" beforehand shows that the insertion goes to the pointer and does not
		// replace the selection.
		view->Select(0, 3);
		between = view->ConvertToScreen(view->PointAt(4) + BPoint(0, 5));
	});
	ASSERT_EQ(desktop->Backend()->SetPrimarySelection("two "), B_OK);
	desktop->Click(between, B_TERTIARY_MOUSE_BUTTON);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] {
		EXPECT_STREQ(view->Text(), "one two three");
		int32 start, finish;
		view->GetSelection(&start, &finish);
		// Inserted at offset 4 with four bytes, so the caret stands at 8.
		EXPECT_EQ(start, 8) << "the caret follows the inserted text";
		EXPECT_EQ(finish, 8);
		view->Undo(be_clipboard);
		EXPECT_STREQ(view->Text(), "one three") << "one undo takes it back";
		view->MakeEditable(false);
	});
	desktop->Click(between, B_TERTIARY_MOUSE_BUTTON);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] { EXPECT_STREQ(view->Text(), "one three") << "read-only"; });
}


// Text dragged from another program goes in where it is dropped, as one undoable edit; a
// read-only view leaves it.
TEST_F(ClipboardTest, DroppedTextGoesInAtThePointer)
{
	BTextView* view = ShowTextView("drop", 50);
	BPoint between;
	Locked(view->Window(), [&] {
		view->SetText("one three");
		between = view->ConvertToScreen(view->PointAt(4) + BPoint(0, 5));
	});
	ASSERT_EQ(desktop->Backend()->DropText("two ", between), B_OK);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] {
		EXPECT_STREQ(view->Text(), "one two three");
		view->Undo(be_clipboard);
		EXPECT_STREQ(view->Text(), "one three");
		view->MakeEditable(false);
	});
	ASSERT_EQ(desktop->Backend()->DropText("two ", between), B_OK);
	ASSERT_TRUE(desktop->WaitIdle());
	Locked(view->Window(), [&] { EXPECT_STREQ(view->Text(), "one three"); });
}


TEST(NamedClipboardTest, CommitSharesAndRevertDrops)
{
	BClipboard first("shared-test");
	BClipboard second("shared-test");
	EXPECT_EQ(first.Data(), nullptr) << "data only while locked";
	ASSERT_TRUE(first.Lock());
	const uint32 before = first.SystemCount();
	first.Clear();
	AddText(first.Data(), "one");
	EXPECT_EQ(first.Commit(), B_OK);
	EXPECT_EQ(first.SystemCount(), before + 1);
	// This edit stays local to first because no commit follows; Revert loads the shared "one"
	// again.
	first.Data()->MakeEmpty();
	AddText(first.Data(), "two");
	EXPECT_EQ(first.Revert(), B_OK);
	EXPECT_EQ(TextOf(*first.Data()), "one") << "changes after the commit are dropped";
	first.Unlock();

	ASSERT_TRUE(second.Lock());
	EXPECT_EQ(TextOf(*second.Data()), "one");
	EXPECT_EQ(second.LocalCount(), second.SystemCount());
	second.Unlock();
	EXPECT_EQ(second.Commit(), B_NOT_ALLOWED) << "commit needs the lock";
}
