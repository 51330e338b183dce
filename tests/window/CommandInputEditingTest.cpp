#include <cstring>

#include <Clipboard.h>
#include <Message.h>
#include <Window.h>

#include "Preferences.h"
#include "ShellWindow.h"
#include "YTextControl.h"
#include "YTextView.h"
#include "support/ProgramFixture.h"

namespace {

const char kBackspace[] = {B_BACKSPACE, 0};

class CommandInputEditingTest : public ProgramFixture {
protected:
	ShellWindow* Start(const char* history)
	{
		WriteSettings([&](Preferences& settings) { settings.AddString("history", history); });
		EXPECT_TRUE(StartProgram());
		return ShellWindowAt(0);
	}

	YTextView* Input(ShellWindow* window)
	{
		return static_cast<YTextControl*>(window->FindView("CommandInput"))->TextView();
	}

	void SetClipboard(const char* text)
	{
		BMessage data;
		data.AddData("text/plain", B_MIME_TYPE, text, strlen(text));
		ASSERT_EQ(desktop->Backend()->SetClipboard(data), B_OK);
	}
};

// A paste of one character at the end completes like typing, but leaves the completed entry
// whole and unselected, whichever shortcut pasted it.
TEST_F(CommandInputEditingTest, OneCharacterPasteCompletesWithoutSelecting)
{
	const struct {
		const char* name;
		const char* bytes;
		uint32 modifiers;
	} cases[] = {
		{"Command+V", "v", B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
		{"Control+V", "\x16", B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
	};
	ShellWindow* window = Start("make install");
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		SetClipboard("k");
		Locked(window, [&] { Input(window)->SelectAll(); });
		desktop->PressKey(kBackspace, 0);
		desktop->TypeText("ma");
		desktop->PressKey(test.bytes, 0, test.modifiers);
		ASSERT_TRUE(Settle());
		Locked(window, [&] {
			EXPECT_STREQ(Input(window)->Text(), "make install");
			int32 start = -1;
			int32 finish = -1;
			Input(window)->GetSelection(&start, &finish);
			EXPECT_EQ(start, finish) << "nothing selected";
		});
	}
}

}

namespace {

// After a long command the field is scrolled to its end; a short entry chosen from the history
// must show from its start, not leave the field looking empty.
TEST_F(CommandInputEditingTest, ShortTextAfterALongOneIsVisible)
{
	const char* kLong = "mailto:somebody.with.a.long.name@example.org?subject=hello%20there";
	ShellWindow* window = Start("ftp.example.org");
	Locked(window, [&] {
		static_cast<YTextControl*>(window->FindView("CommandInput"))->SetText(kLong);
		Input(window)->ScrollToOffset(int32(strlen(kLong)));
		EXPECT_GT(Input(window)->Bounds().left, 0) << "the long text is scrolled";
	});
	BMessage chosen('hisi');
	chosen.AddString("history", "ftp.example.org");
	PostAndSettle(window, &chosen);
	Locked(window, [&] {
		EXPECT_STREQ(Input(window)->Text(), "ftp.example.org");
		EXPECT_EQ(Input(window)->Bounds().left, 0);
	});
}


// Text dragged from an editor onto the command field goes in at the pointer; the field's own
// rules (one line) still hold.
TEST_F(CommandInputEditingTest, TextDroppedOnTheFieldGoesInAtThePointer)
{
	ShellWindow* window = Start("ls");
	BPoint end;
	Locked(window, [&] {
		static_cast<YTextControl*>(window->FindView("CommandInput"))->SetText("ls ");
		YTextView* input = Input(window);
		end = input->ConvertToScreen(input->PointAt(3) + BPoint(2, 4));
	});
	ASSERT_EQ(desktop->Backend()->DropText("-l\n/tmp", end), B_OK);
	ASSERT_TRUE(Settle());
	EXPECT_EQ(CommandText(window), BString("ls -l/tmp"));
}

}
