#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <Application.h>
#include <Message.h>
#include <TestDesktop.h>
#include <TextView.h>
#include <Window.h>

#include "OutputChunks.h"
#include "TextWindow.h"

namespace {

// Stands where the shell window stands: it takes the output window's status reports.
class ReportTaker : public BWindow {
public:
	struct Report {
		std::string text;
		bool hasError;
		bool error;
		bool append;
	};

	explicit ReportTaker(BRect frame)
		:
		BWindow(frame, "shell", B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kMsgStatusReport) {
			BWindow::MessageReceived(message);
			return;
		}
		bool error = false;
		Report report = {message->GetString("stattext", ""),
			message->FindBool("iserror", &error) == B_OK, error,
			message->GetBool("append", false)};
		std::lock_guard<std::mutex> guard(fMutex);
		fReports.push_back(report);
	}

	std::vector<Report> Reports()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fReports;
	}

private:
	std::mutex fMutex;
	std::vector<Report> fReports;
};

class TextWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		desktop = std::make_unique<TestDesktop>();
		ASSERT_TRUE(desktop->StartApplication());
		shell = new ReportTaker(BRect(100, 100, 419, 169));
		shell->Show();
		ASSERT_TRUE(desktop->WaitIdle());
	}

	void TearDown() override { desktop.reset(); }

	// Opens an output window for the shell, as the shell runner does on the shell's thread.
	TextWin* OpenOutput(const char* title)
	{
		shell->Lock();
		TextWin* output = new TextWin(BRect(10, 10, 10, 10), title, shell);
		shell->Unlock();
		return output;
	}

	void Run(TextWin* output, const char* command)
	{
		BMessage run(kMsgShellProcess);
		run.AddString("command", command);
		output->PostMessage(&run);
	}

	bool WaitReports(size_t count)
	{
		return desktop->WaitFor([&] { return shell->Reports().size() >= count; }, 10000000);
	}

	bool IsOpen(const char* title)
	{
		TestWindowInfo info;
		return desktop->FindWindow(title, &info);
	}

	std::unique_ptr<TestDesktop> desktop;
	ReportTaker* shell = nullptr;
};

TEST_F(TextWindowTest, ReportsTheExitStatusAndClosesWhenNothingWasShown)
{
	struct Case {
		const char* command;
		std::vector<ReportTaker::Report> reports;
		bool staysOpen;
		const char* text;
	};
	const Case cases[] = {
		{"printf 'one\\ntwo\\n'",
			{{"Shell command executed, returned 0", true, false, false}},
			true, "one\ntwo\n"},
		{"true",
			{{"Shell command executed, returned 0", true, false, false},
				{". No text on stdout.", false, false, true}},
			false, ""},
		{"false",
			{{"Shell command executed, returned 1", true, true, false},
				{". No text on stdout.", false, false, true}},
			false, ""},
		{"no-such-program-here 2>&1",
			{{"Error: program not found, exec failed.", true, true, false}}, false, ""},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		size_t before = shell->Reports().size();
		TextWin* output = OpenOutput(test.command);
		ASSERT_TRUE(desktop->WaitIdle());
		TestWindowInfo info;
		ASSERT_TRUE(desktop->FindWindow(test.command, &info));
		EXPECT_TRUE(info.minimized) << "off the screen until output arrives";
		Run(output, test.command);
		ASSERT_TRUE(WaitReports(before + test.reports.size()));
		ASSERT_TRUE(desktop->WaitIdle());
		std::vector<ReportTaker::Report> reports = shell->Reports();
		ASSERT_EQ(reports.size(), before + test.reports.size());
		for (size_t i = 0; i < test.reports.size(); i++) {
			const ReportTaker::Report& got = reports[before + i];
			EXPECT_EQ(got.text, test.reports[i].text);
			EXPECT_EQ(got.hasError, test.reports[i].hasError);
			EXPECT_EQ(got.error, test.reports[i].error);
			EXPECT_EQ(got.append, test.reports[i].append);
		}
		EXPECT_EQ(IsOpen(test.command), test.staysOpen);
		if (test.staysOpen) {
			ASSERT_TRUE(desktop->FindWindow(test.command, &info));
			EXPECT_FALSE(info.minimized) << "the first output brings it to the screen";
			ASSERT_TRUE(output->Lock());
			BTextView* view = dynamic_cast<BTextView*>(output->FindView("tview"));
			ASSERT_NE(view, nullptr);
			EXPECT_STREQ(view->Text(), test.text);
			EXPECT_LT(output->Bounds().Height(), 270) << "shrunk to its two lines";
			output->Quit();
		}
	}
}

TEST_F(TextWindowTest, WritesItsReportsToStandardErrorOnceTheShellWindowIsGone)
{
	TextWin* output = OpenOutput("true");
	ASSERT_TRUE(desktop->WaitIdle());
	ASSERT_TRUE(shell->Lock());
	shell->Quit();
	ASSERT_TRUE(desktop->WaitIdle());
	testing::internal::CaptureStderr();
	Run(output, "true");
	EXPECT_TRUE(desktop->WaitFor([&] { return !IsOpen("true"); }, 10000000));
	std::string written = testing::internal::GetCapturedStderr();
	EXPECT_EQ(written, "Shell command executed, returned 0\nNo text on stdout.\n");
}

TEST_F(TextWindowTest, SitsBelowTheShellWindowOrAboveItNearTheScreensBottom)
{
	struct Case {
		const char* name;
		BRect shell;
		BRect expected;
	};
	const BRect screen(0, 0, 1023, 767);
	const Case cases[] = {
		{"room below", BRect(30, 30, 349, 99), BRect(30, 129, 349, 399)},
		{"bottom just fits", BRect(30, 300, 349, 467), BRect(30, 497, 349, 767)},
		{"one pixel too low", BRect(30, 301, 349, 468), BRect(30, -29, 349, 271)},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BRect frame = TextWin::FrameBeside(test.shell, screen);
		EXPECT_EQ(frame, test.expected);
	}
	TextWin* output = OpenOutput("placed");
	ASSERT_TRUE(desktop->WaitIdle());
	ASSERT_TRUE(output->Lock());
	EXPECT_EQ(output->Frame(), BRect(100, 199, 419, 469)) << "beside the real shell window";
	output->Quit();
}

// A pipe's writer stands in for the command; the pieces are those fgets would give.
TEST(OutputChunksTest, CutsLinesAndLongLinesAsFgetsWould)
{
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	std::string input = std::string(600, 'x') + "\nshort\nlast without end";
	ASSERT_EQ(write(fds[1], input.data(), input.size()), ssize_t(input.size()));
	close(fds[1]);
	OutputChunks chunks(fds[0]);
	std::vector<size_t> lengths;
	std::string joined;
	for (size_t before = 0; chunks.AppendNext(&joined); before = joined.size())
		lengths.push_back(joined.size() - before);
	close(fds[0]);
	EXPECT_EQ(lengths, (std::vector<size_t>{255, 255, 91, 6, 16}));
	EXPECT_EQ(joined, input);
}

// A piece read into a C string ends at its first NUL byte; the rest of that piece is lost, the
// next piece is whole.
TEST(OutputChunksTest, APieceEndsAtItsFirstNulByte)
{
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	const std::string input("nul\0cut\nnext\n", 13);
	ASSERT_EQ(write(fds[1], input.data(), input.size()), ssize_t(input.size()));
	close(fds[1]);
	OutputChunks chunks(fds[0]);
	std::string joined;
	while (chunks.AppendNext(&joined)) {
	}
	close(fds[0]);
	EXPECT_EQ(joined, "nulnext\n");
}

}

namespace {

// Whether text ink shows on the band of the window where the view's line at offset lies.
bool
InkOnLine(TestDesktop& desktop, TextWin* output, BTextView* view, int32 offset)
{
	float height = 0;
	BPoint where;
	BPoint origin;
	if (!output->Lock())
		return false;
	where = view->ConvertToScreen(view->PointAt(offset, &height));
	origin = output->Frame().LeftTop();
	output->Unlock();
	for (float y = where.y + 2; y < where.y + height - 1; y++) {
		for (float x = where.x; x < where.x + 40; x++) {
			if (desktop.WindowPixel(output, BPoint(x, y) - origin).red < 128)
				return true;
		}
	}
	return false;
}

}

// A flood of two-byte lines goes out in large batches: every byte arrives, in order, and a NUL
// byte still cuts only its own piece (its line feed too).
TEST_F(TextWindowTest, ShowsAFloodOfShortLinesWhole)
{
	std::string expected = "nul";
	for (int32 i = 0; i < 500000; i++)
		expected += "y\n";
	expected += "end";
	TextWin* output = OpenOutput("flood");
	Run(output, "printf 'nul\\000cut\\n'; yes | head -c 1000000; printf end");
	ASSERT_TRUE(WaitReports(1));
	ASSERT_TRUE(desktop->WaitIdle());
	ASSERT_TRUE(output->Lock());
	BTextView* view = dynamic_cast<BTextView*>(output->FindView("tview"));
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->TextLength(), int32(expected.size()));
	EXPECT_TRUE(view->Text() == expected) << "every line, in order";
	output->Quit();
}

// Output of many pages of lines: the view holds every line, and a jump to any of them draws it.
TEST_F(TextWindowTest, ShowsEveryLineAndScrollsToAnyOfThem)
{
	const int32 lines = 100000;
	std::string expected;
	for (int32 i = 1; i <= lines; i++)
		expected += std::to_string(i) + "\n";
	TextWin* output = OpenOutput("seq");
	Run(output, "seq 1 100000");
	ASSERT_TRUE(WaitReports(1));
	ASSERT_TRUE(desktop->WaitIdle());
	ASSERT_TRUE(output->Lock());
	BTextView* view = dynamic_cast<BTextView*>(output->FindView("tview"));
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->TextLength(), int32(expected.size()));
	EXPECT_TRUE(view->Text() == expected) << "every line, in order";
	EXPECT_EQ(view->CountLines(), lines + 1) << "and the empty line after the last line feed";
	output->Unlock();

	for (int32 line : {0, 1, 63, 64, 65, 4095, 50000, lines - 1, lines / 3}) {
		SCOPED_TRACE(line);
		ASSERT_TRUE(output->Lock());
		const int32 offset = view->OffsetAt(line);
		const std::string shown(view->Text() + offset, std::to_string(line + 1).size() + 1);
		EXPECT_EQ(shown, std::to_string(line + 1) + "\n");
		view->ScrollToOffset(offset);
		float height = 0;
		const BPoint at = view->PointAt(offset, &height);
		EXPECT_TRUE(view->Bounds().Contains(at)) << "scrolled to it";
		EXPECT_EQ(view->LineAt(at + BPoint(0, height / 2)), line);
		output->Unlock();
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_TRUE(InkOnLine(*desktop, output, view, offset)) << "and drawn";
	}
	ASSERT_TRUE(output->Lock());
	output->Quit();
}
