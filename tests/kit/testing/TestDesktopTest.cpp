/*
 * Tests the TestDesktop fixture itself: the environment and folders it sets up and takes away, its
 * waiting for loopers to go idle, and its reading of pixels, window data and snapshots. Each test
 * makes its own TestDesktop on the stack, so the clean-up runs at the end of the scope. The tests
 * with windows start the application before they make one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include <Application.h>
#include <Message.h>
#include <TestDesktop.h>
#include <View.h>
#include <Window.h>

namespace {

TEST(TestDesktopTest, GivesEachTestFreshFoldersAndTakesThemAway)
{
	const char* homeBefore = std::getenv("HOME");
	// Copied at once, because a later change of the environment may invalidate the pointer from
	// getenv. An unset HOME counts as empty, here and in the last check.
	std::string savedHome = homeBefore != nullptr ? homeBefore : "";
	std::string home;
	std::string runtime;
	{
		// Lives in an inner scope so that its destructor has run before the checks at the end of
		// the test.
		TestDesktop desktop;
		home = desktop.Home();
		EXPECT_STREQ(std::getenv("HOME"), home.c_str());
		runtime = std::getenv("XDG_RUNTIME_DIR");
		struct stat info;
		ASSERT_EQ(stat(runtime.c_str(), &info), 0);
		// The mask leaves only the permission bits, since st_mode holds the file type as well.
		EXPECT_EQ(info.st_mode & 0777, 0700u);
		for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
			SCOPED_TRACE(name);
			ASSERT_NE(std::getenv(name), nullptr);
			// With position 0, rfind can match only at the start, so this asks whether the path
			// begins with the home folder.
			EXPECT_EQ(std::string(std::getenv(name)).rfind(home, 0), 0u);
			EXPECT_EQ(stat(std::getenv(name), &info), 0);
		}
		EXPECT_STREQ(std::getenv("KIT_BACKEND"), "headless");
	}
	struct stat info;
	EXPECT_NE(stat(home.c_str(), &info), 0);
	EXPECT_NE(stat(runtime.c_str(), &info), 0);
	EXPECT_EQ(std::string(std::getenv("HOME") != nullptr ? std::getenv("HOME") : ""), savedHome);
}

// Posts itself a message for every message it gets, until told to stop.
class BusyWindow : public BWindow {
public:
	BusyWindow()
		:
		BWindow(BRect(10, 10, 59, 59), "busy", B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		// Each message queues the next one, so the looper stays busy until stop is set; the
		// message handled after that has no successor.
		if (message->what == 'busy') {
			if (!stop.load())
				PostMessage('busy', this);
			return;
		}
		BWindow::MessageReceived(message);
	}

	// Set by the test's thread and read in the window's, hence atomic.
	std::atomic<bool> stop{false};
};

TEST(TestDesktopTest, WaitIdleGivesUpOnABusyLooper)
{
	TestDesktop desktop;
	ASSERT_TRUE(desktop.StartApplication());
	BusyWindow* window = new BusyWindow();
	window->Show();
	window->PostMessage('busy', window);
	// The looper does not settle by itself, so this wait has to end by its limit and report false.
	EXPECT_FALSE(desktop.WaitIdle(100000));
	window->stop.store(true);
	EXPECT_TRUE(desktop.WaitIdle());
}

TEST(TestDesktopTest, ReadsPixelsAndSavesSnapshots)
{
	TestDesktop desktop;
	ASSERT_TRUE(desktop.StartApplication());
	BWindow* window = new BWindow(BRect(100, 100, 149, 149), "shot", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "red", B_FOLLOW_ALL_SIDES, 0);
	view->SetViewColor(make_color(255, 0, 0));
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(desktop.WaitIdle());
	rgb_color inside = desktop.ScreenPixel(BPoint(120, 120));
	EXPECT_EQ(inside.red, 255);
	EXPECT_EQ(inside.green, 0);
	// The edges of a BRect are inclusive: the window covers x from 100 to 149, and 150 is the
	// first column outside.
	rgb_color beside = desktop.ScreenPixel(BPoint(150, 120));
	EXPECT_FALSE(beside.red == 255 && beside.green == 0) << "the desktop shows beside it";
	// The point counts from the window's own corner, so (0, 0) is (100, 100) on the screen.
	EXPECT_EQ(desktop.WindowPixel(window, BPoint(0, 0)).red, 255);

	TestWindowInfo info;
	ASSERT_TRUE(desktop.FindWindow("shot", &info));
	EXPECT_TRUE(info.active);
	EXPECT_EQ(info.frame, BRect(100, 100, 149, 149));

	for (bool whole : {true, false}) {
		SCOPED_TRACE(whole ? "screen" : "window");
		std::string path = desktop.Home() + (whole ? "/screen.png" : "/window.png");
		ASSERT_EQ(whole ? desktop.SaveScreenshot(path.c_str())
			: desktop.SaveWindowShot(window, path.c_str()), B_OK);
		std::ifstream file(path, std::ios::binary);
		char magic[8] = {};
		file.read(magic, sizeof(magic));
		// A PNG file starts with one byte outside ASCII and then the letters PNG, so the
		// comparison skips the first byte.
		EXPECT_EQ(std::string(magic + 1, 3), "PNG");
	}
}

}
