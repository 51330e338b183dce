#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <Message.h>
#include <OS.h>
#include <String.h>
#include <TextView.h>

#include <Nocturo.h>

#include "kit/interface/support/DesktopFixture.h"

namespace {

const char* const kHeading = "\nNocturo, executing command \"";
const char* const kHeadingEnd = "\"...\n\n\n";

// Heading("exit 3") gives an empty line, then: Nocturo, executing command "exit 3"... and after it
// a line end and two empty lines. The command goes in as it is, without escaping.
std::string
Heading(const char* command)
{
	return std::string(kHeading) + command + kHeadingEnd;
}

// The default flags are the ones the module itself takes when it gets no state.
BMessage
State(const char* command, bool blackScreen = true, bool repeat = false)
{
	BMessage state;
	state.AddString("command", command);
	state.AddBool("black_screen", blackScreen);
	state.AddBool("repeat", repeat);
	return state;
}

// Quit releases the lock and deletes the window, so there is nothing to unlock afterwards.
void
QuitWindow(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}

}


// A saver view in a window, as a host gives it, and the module drawing into it on the test's
// thread with the window locked, as a host's drawing thread does.
class NocturoTest : public DesktopFixture {
protected:
	void TearDown() override
	{
		if (window != NULL)
			QuitWindow(window);
		// The module goes after its window, the same order as in the loops, where Start replaces
		// the old module once its window has been quit.
		saver.reset();
		DesktopFixture::TearDown();
	}

	void Start(const BMessage* state, bool preview = false)
	{
		// The factory takes a pointer to a message it may change, so it gets a copy and the
		// caller's const one stays as it was.
		BMessage copy;
		if (state != NULL)
			copy = *state;
		saver.reset(static_cast<Nocturo*>(
			instantiate_screen_saver(state != NULL ? &copy : NULL, 0)));
		window = new BWindow(BRect(50, 50, 649, 449), "saver", B_NO_BORDER_WINDOW_LOOK,
			B_NORMAL_WINDOW_FEEL, 0);
		view = new BView(window->Bounds(), "saver view", B_FOLLOW_ALL, B_WILL_DRAW);
		window->AddChild(view);
		Locked(window, [&] { EXPECT_EQ(saver->StartSaver(view, preview), B_OK); });
		ShowAndSettle(window);
	}

	// Returns only when the command has ended and its output is in the view, so a test can compare
	// Shown right afterwards.
	void Draw(int32 frame)
	{
		Locked(window, [&] { saver->Draw(view, frame); });
	}

	std::string Shown()
	{
		std::string text;
		Locked(window, [&] { text = TextView()->Text(); });
		return text;
	}

	BTextView* TextView() { return static_cast<BTextView*>(window->FindView("shellview")); }

	std::string TemporaryPath(const char* name) { return desktop->Home() + "/" + name; }

	std::unique_ptr<Nocturo> saver;
	BWindow* window = NULL;
	BView* view = NULL;
};


TEST_F(NocturoTest, FirstFrameShowsTheHeadingThenTheOutput)
{
	struct Case {
		const char* command;
		std::string shown;
	};
	// In the printf case the command holds a backslash and an n. The heading shows these two
	// characters, while the output has a real line break and gets none added at its end.
	const Case cases[] = {
		{"echo hello", Heading("echo hello") + "hello\n"},
		{"sh -c 'echo to-stderr >&2'", Heading("sh -c 'echo to-stderr >&2'") + "to-stderr\n"},
		{"printf 'a\\nb'", Heading("printf 'a\\nb'") + "a\nb"},
		{"exit 3", Heading("exit 3")},
		// The pipe stays open until the job in the background has written and ended.
		{"sh -c 'echo in-background >&2' &", Heading("sh -c 'echo in-background >&2' &")
			+ "in-background\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.command);
		BMessage state = State(c.command);
		Start(&state);
		Draw(0);
		EXPECT_EQ(Shown(), c.shown);
		Draw(1);
		EXPECT_EQ(Shown(), c.shown) << "without repeat, later frames change nothing";
		QuitWindow(window);
		window = NULL;
	}
}


TEST_F(NocturoTest, ACommandTheShellCannotFindShowsTheShellsError)
{
	BMessage state = State("no-such-command-nocturo");
	Start(&state);
	Draw(0);
	const std::string shown = Shown();
	// Searching backwards from position 0 can match only there, so this asks whether the text
	// starts with the heading. The rest is the shell's own wording, of which just "not found" is
	// checked.
	EXPECT_EQ(shown.rfind(Heading("no-such-command-nocturo"), 0), 0u);
	EXPECT_NE(shown.find("not found"), std::string::npos) << shown;
}


TEST_F(NocturoTest, MissingStateGivesFortuneOnABlackScreenOnce)
{
	const BMessage empty;
	// The cast gives both entries of the list the same pointer type.
	for (const BMessage* state : {static_cast<const BMessage*>(NULL), &empty}) {
		SCOPED_TRACE(state == NULL ? "no state" : "empty state");
		Start(state, true);
		BMessage saved;
		EXPECT_EQ(saver->SaveState(&saved), B_OK);
		EXPECT_STREQ(saved.GetString("command", ""), "fortune");
		EXPECT_TRUE(saved.GetBool("black_screen", false));
		// Each fallback is the opposite of the expected value, so a field that was not saved fails
		// too.
		EXPECT_FALSE(saved.GetBool("repeat", true));
		Locked(window, [&] {
			EXPECT_EQ(TextView()->ViewColor(), make_color(0, 0, 0));
			rgb_color color;
			BFont font;
			TextView()->GetFontAndColor(0, &font, &color);
			EXPECT_EQ(color, make_color(255, 255, 255));
		});
		QuitWindow(window);
		window = NULL;
	}
}


TEST_F(NocturoTest, WhiteScreenShowsBlackText)
{
	BMessage state = State("true", false);
	Start(&state);
	Locked(window, [&] {
		EXPECT_EQ(TextView()->ViewColor(), make_color(255, 255, 255));
		rgb_color color;
		BFont font;
		TextView()->GetFontAndColor(0, &font, &color);
		EXPECT_EQ(color, make_color(0, 0, 0));
		EXPECT_EQ(TextView()->Frame(), view->Frame());
	});
	Draw(0);
	// The window is 600 x 400 and the text starts at the top left, so this point near the lower
	// right corner shows plain background.
	const rgb_color pixel = desktop->WindowPixel(window, BPoint(590, 390));
	EXPECT_TRUE(SameColor(pixel, make_color(255, 255, 255))) << pixel;
}


TEST_F(NocturoTest, RepeatRunsOnEveryFrameWithoutTheCommandGrowing)
{
	BMessage state = State("echo x", true, true);
	Start(&state);
	Draw(0);
	// Two runs are separated by three line breaks. Frame 0 gives "x" twice and each later frame
	// once more, so after frame 2 there are four.
	EXPECT_EQ(Shown(), Heading("echo x") + "x\n" + "\n\n\n" + "x\n")
		<< "frame 0 runs the command twice";
	Draw(1);
	Draw(2);
	EXPECT_EQ(Shown(), Heading("echo x") + "x\n" + "\n\n\nx\n" + "\n\n\nx\n" + "\n\n\nx\n");
	BMessage saved;
	saver->SaveState(&saved);
	// The separator must go to the output only: were it added to the stored command, the saved
	// text would no longer be "echo x".
	EXPECT_STREQ(saved.GetString("command", ""), "echo x");
}


TEST_F(NocturoTest, LongLinesAndBytesThatAreNotTextArriveWhole)
{
	struct Case {
		const char* name;
		const char* command;
		std::string output;
	};
	// The widths make printf pad a single 0 to 1000 or 600 digits. In the last case octal 377, 376
	// and 303 are the bytes ff, fe and c3, and c3 opens a two-byte character that "(" cannot
	// continue. The expected string is split before the b, which the hex escape would otherwise
	// take as another digit.
	const Case cases[] = {
		{"a line of 1000 bytes", "printf '%01000d\\n' 0", std::string(1000, '0') + "\n"},
		{"a line of 600 bytes with no line break", "printf '%0600d' 0", std::string(600, '0')},
		{"bytes that are not UTF-8", "printf 'a\\377\\376b\\303(\\n'", "a\xff\xfe" "b\xc3(\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage state = State(c.command);
		Start(&state);
		Draw(0);
		EXPECT_EQ(Shown(), Heading(c.command) + c.output);
		QuitWindow(window);
		window = NULL;
	}
}


TEST_F(NocturoTest, PreviewShowsTheCommandOnEveryFrameAndNeverRunsIt)
{
	const std::string marker = TemporaryPath("ran");
	const std::string command = "touch " + marker;
	BMessage state = State(command.c_str(), true, true);
	Start(&state, true);
	Draw(0);
	Draw(1);
	Draw(2);
	// Repeat is on, yet frame 0 adds the command's text once, not twice: three frames, three
	// lines.
	EXPECT_EQ(Shown(), Heading(command.c_str()) + command + "\n" + command + "\n" + command + "\n");
	EXPECT_FALSE(std::ifstream(marker).good()) << "the preview ran the command";
}


TEST_F(NocturoTest, SaveStateReplacesValuesOrAddsMissingFields)
{
	struct Case {
		const char* name;
		BMessage before;
	};
	// Holds the opposite of every value saved below, so a field left untouched shows up.
	BMessage holding = State("old", false, true);
	holding.AddInt32("other", 7);
	const Case cases[] = {
		{"fields present", holding},
		{"no fields", BMessage()},
	};
	BMessage state = State("echo new", true, false);
	Nocturo module(&state, 0);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage into = c.before;
		EXPECT_EQ(module.SaveState(&into), B_OK);
		int32 count = -1;
		for (const char* field : {"command", "black_screen", "repeat"}) {
			EXPECT_EQ(into.GetInfo(field, NULL, &count), B_OK) << field;
			// Adding to a field that is already there would make the count 2, and GetString would
			// still return the old first value.
			EXPECT_EQ(count, 1) << field;
		}
		EXPECT_STREQ(into.GetString("command", ""), "echo new");
		EXPECT_TRUE(into.GetBool("black_screen", false));
		EXPECT_FALSE(into.GetBool("repeat", true));
	}
}


// The module lets go of its window while the command runs: the window goes on drawing what
// has arrived, chunk by chunk, and handles its messages.
TEST_F(NocturoTest, OutputShowsWhileTheCommandStillRuns)
{
	const std::string go = TemporaryPath("go");
	const std::string command
		= "echo first; while [ ! -e " + go + " ]; do sleep 0.02; done; echo second";
	BMessage state = State(command.c_str());
	Start(&state);
	std::atomic<bool> drawn{false};
	std::thread drawing([&] {
		Draw(0);
		drawn.store(true);
	});
	EXPECT_TRUE(desktop->WaitFor([&] { return Shown().find("first\n") != std::string::npos; },
		5000000));
	EXPECT_FALSE(drawn.load());
	EXPECT_TRUE(window->LockWithTimeout(1000000) == B_OK) << "the window stays free";
	window->Unlock();
	std::ofstream(go).put('\n');
	drawing.join();
	EXPECT_EQ(Shown(), Heading(command.c_str()) + "first\nsecond\n");
}


// A command that floods its output keeps only the latest part on the screen, cut at a line
// break, and the saver keeps up with it.
TEST_F(NocturoTest, AFloodKeepsTheLatestOutput)
{
	// A line "nocturo" with its break is 8 bytes, so 1600000 bytes are exactly 200000 lines and
	// "last" starts on a line of its own.
	BMessage state = State("yes nocturo | head -c 1600000; echo last");
	Start(&state);
	Draw(0);
	const std::string shown = Shown();
	EXPECT_LE(shown.size(), static_cast<size_t>(Nocturo::kMaxShownText));
	EXPECT_GT(shown.size(), static_cast<size_t>(Nocturo::kMaxShownText / 2));
	// The heading was the first text in the view, so a start with this line also shows that the
	// heading was cut away.
	EXPECT_EQ(shown.rfind("nocturo\n", 0), 0u) << "the top line is a whole one";
	EXPECT_EQ(shown.substr(shown.size() - 5), "last\n");
}
