// The kit on the headless desktop, for one test. Use it from the test's own thread; the
// application it starts runs on a thread of its own, and every wait here is bounded.
#ifndef KIT_TEST_DESKTOP_H
#define KIT_TEST_DESKTOP_H

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <GraphicsDefs.h>
#include <HeadlessBackend.h>
#include <OS.h>
#include <Point.h>
#include <Rect.h>

class BApplication;
class BWindow;

// A window as the desktop shows it; feel and look in the server's terms.
typedef HeadlessWindowInfo TestWindowInfo;

class TestDesktop {
public:
	// A fresh HOME with XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR (mode
	// 0700) inside, and the headless backend; the pointer at (0, 0), no key or button held.
	TestDesktop();
	// Quits every window (without asking) and the application, restores the environment and
	// removes the folders.
	~TestDesktop();
	TestDesktop(const TestDesktop&) = delete;
	TestDesktop& operator=(const TestDesktop&) = delete;

	const std::string& Home() const { return fHome; }
	HeadlessBackend* Backend() const { return fBackend; }

	// Builds a BApplication with the signature and runs it on a thread of its own; false when
	// it did not come up within the timeout.
	bool StartApplication(const char* signature = "application/x-vnd.kit-test",
		bigtime_t timeout = 2000000);
	BApplication* Application() const { return fApplication; }

	// Input, as a user gives it.
	void MovePointer(BPoint screenWhere);
	void PressButtons(uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	void ReleaseButtons(uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	// Moves there, presses and releases.
	void Click(BPoint screenWhere, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	void DoubleClick(BPoint screenWhere, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	// Presses at from, moves in steps to to, releases there.
	void Drag(BPoint from, BPoint to, int32 steps = 4);
	void SetModifiers(uint32 modifiers);
	void PressKey(const char* bytes, int32 key = 0, uint32 modifiers = 0);
	void TypeText(const char* text, uint32 modifiers = 0);
	status_t DropFiles(const std::vector<std::string>& paths, BPoint screenWhere,
		uint32 modifiers = 0);
	status_t CloseWindow(BWindow* window);

	// What the desktop shows, bottom window first.
	std::vector<TestWindowInfo> Windows() const;
	bool GetWindowInfo(BWindow* window, TestWindowInfo* info) const;
	bool FindWindow(const char* title, TestWindowInfo* info) const;

	// True once every looper has an empty queue and no message in hand, twice in a row; false
	// when that did not happen within the timeout.
	bool WaitIdle(bigtime_t timeout = 2000000);
	// Waits until the condition holds, checking it whenever the loopers went idle; false at the
	// timeout. The condition runs on the test's thread.
	bool WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 2000000);

	// PNG snapshots of the screen and of a window's presented pixels.
	status_t SaveScreenshot(const char* path) const;
	status_t SaveWindowShot(BWindow* window, const char* path) const;
	// A pixel as presented, fully composed: on the screen, or in one window (window coordinates).
	rgb_color ScreenPixel(BPoint screenWhere) const;
	rgb_color WindowPixel(BWindow* window, BPoint windowWhere) const;

	// The centre of a view's frame on the screen; the window must be locked by nobody else.
	static BPoint ScreenCenterOf(BWindow* window, const char* viewName);

private:
	void SetUpEnvironment();
	void IsolateFromTheDesktop();
	void RestoreEnvironment();
	void QuitEverything();
	static rgb_color ColorOf(uint32 pixel);

	std::string fRoot;
	std::string fHome;
	std::vector<std::pair<std::string, std::string>> fSavedEnvironment;
	std::vector<std::string> fUnsetEnvironment;
	HeadlessBackend* fBackend;
	BApplication* fApplication;
	std::thread fApplicationThread;
	std::future<void> fApplicationEnded;
};

#endif
