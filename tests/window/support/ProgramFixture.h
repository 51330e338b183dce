// The program on the headless desktop, for one test: a TambletApp runs its loop on a thread of
// its own while the test drives it from the test's thread. Every wait is bounded.
#ifndef TESTS_PROGRAM_FIXTURE_H
#define TESTS_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <String.h>
#include <TestDesktop.h>

class BMessage;
class BWindow;
class Preferences;
class ShellWindow;
class StatusView;
class TambletApp;
class YTextControl;

class ProgramFixture : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes a settings file of a run that ended normally, so the start shows no alert; fill
	// adds what the test needs.
	void WriteSettings(const std::function<void(Preferences&)>& fill = {});
	// The settings file as it is now.
	std::unique_ptr<Preferences> ReadSettings();

	// Starts the program; true once it has a shell window and is idle. A start that shows an
	// alert first is started without waiting, and AwaitConstructed follows once it is closed.
	bool StartProgram(bool waitForWindow = true);
	bool AwaitConstructed();
	// Asks the program to quit as a user would; true once its loop has ended.
	bool QuitProgram();
	bool WaitProgramEnded(bigtime_t timeout = 5000000);

	// The desktop's own waits know only an application it started itself; these probe the
	// program's loopers. True once every looper was idle twice in a row.
	bool Settle(bigtime_t timeout = 5000000);
	// Checks the condition whenever the loopers went idle; false at the timeout.
	bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout = 5000000);

	int32 CountShellWindows();
	// The shell window at the index among shell windows (window list order), or NULL.
	ShellWindow* ShellWindowAt(int32 index);

	// Runs the call with the window locked.
	void Locked(BWindow* window, const std::function<void()>& call);
	// Reads from the window's views with it locked.
	BString StatusText(ShellWindow* window);
	rgb_color StatusColor(ShellWindow* window);
	BString CommandText(ShellWindow* window);
	BString Title(BWindow* window);
	BRect FrameOf(BWindow* window);
	bool ItemMarked(ShellWindow* window, const char* label);
	// Posts to the window and waits until every looper is idle.
	void PostAndSettle(BWindow* window, BMessage* message);
	void PostAndSettle(BWindow* window, uint32 what);

	std::unique_ptr<TestDesktop> desktop;
	TambletApp* app = nullptr;

private:
	std::thread fThread;
	std::future<TambletApp*> fMade;
	std::future<void> fEnded;
};

bool SameColor(rgb_color a, rgb_color b);
std::ostream& operator<<(std::ostream& out, const rgb_color& color);
std::ostream& operator<<(std::ostream& out, const BRect& rect);
void PrintTo(const BString& string, std::ostream* out);

#endif
