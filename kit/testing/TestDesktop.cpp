#include "TestDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include "LooperIdleProbe.h"
#include "RecentlyUsed.h"

#include "FontPreparer.h"
#include "ServerFont.h"
#include "ServerLink.h"

namespace {

// Every variable that SetUpEnvironment and IsolateFromTheDesktop change must be listed here, since
// only these are saved and restored.
const char* const kEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
	"XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "KIT_BACKEND", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
	"XDG_CURRENT_DESKTOP", "DISPLAY", "WAYLAND_DISPLAY"};

// The system's MIME database, so that files get their real content types in tests.
std::filesystem::path
SystemMimeDatabase()
{
	const char* dirs = std::getenv("XDG_DATA_DIRS");
	std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
	size_t start = 0;
	while (start <= list.size()) {
		const size_t end = std::min(list.find(':', start), list.size());
		const std::filesystem::path mime
			= std::filesystem::path(list.substr(start, end - start)) / "mime";
		std::error_code ignored;
		if (std::filesystem::exists(mime / "mime.cache", ignored))
			return mime;
		start = end + 1;
	}
	return std::filesystem::path();
}
const bigtime_t kQuitTimeout = 5000000;

}


TestDesktop::TestDesktop()
	:
	fBackend(NULL),
	fApplication(NULL)
{
	SetUpEnvironment();
	fBackend = dynamic_cast<HeadlessBackend*>(ServerLink::Get());
	if (fBackend == NULL) {
		std::fprintf(stderr, "the test desktop needs the headless backend (KIT_BACKEND)\n");
		std::abort();
	}
	// The font thread reads the environment while it loads the first face, and tests change the
	// environment as they go (and this desktop gives it back at the end): the first face is
	// loaded before a test begins, and the thread finishes before the environment is given back.
	ServerFont::Default(ServerFontRole::kPlain).StringWidth("x");
	fBackend->SetModifiers(0);
	BPoint where;
	uint32 buttons = 0;
	if (fBackend->GetPointer(&where, &buttons) == B_OK && buttons != 0)
		fBackend->ReleaseButtons(buttons);
	fBackend->MovePointer(B_ORIGIN);
}


TestDesktop::~TestDesktop()
{
	QuitEverything();
	fBackend->SetModifiers(0);
	// Entries still on their way to the recently-used list belong in this desktop's home, and
	// their writer reads the environment about to be given back.
	RecentlyUsed::Flush();
	FontPreparer::Finish();
	RestoreEnvironment();
	std::error_code ignored;
	std::filesystem::remove_all(fRoot, ignored);
}


void
TestDesktop::SetUpEnvironment()
{
	// An unset variable is recorded apart from an empty one, so that restoring removes the first
	// and sets the second to empty again.
	for (const char* name : kEnvironment) {
		if (const char* value = std::getenv(name))
			fSavedEnvironment.emplace_back(name, value);
		else
			fUnsetEnvironment.emplace_back(name);
	}
	std::string pattern = (std::filesystem::temp_directory_path() / "kit-desktop-XXXXXX").string();
	// mkdtemp writes the final name over the X's, so it needs a writable, terminated copy of the
	// pattern.
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back('\0');
	fRoot = mkdtemp(buffer.data());
	fHome = fRoot + "/home";
	std::string runtime = fRoot + "/runtime";
	for (const std::string& folder : {fHome, fHome + "/.config", fHome + "/.local/share",
			fHome + "/.cache"})
		std::filesystem::create_directories(folder);
	mkdir(runtime.c_str(), 0700);
	setenv("HOME", fHome.c_str(), 1);
	setenv("XDG_CONFIG_HOME", (fHome + "/.config").c_str(), 1);
	setenv("XDG_DATA_HOME", (fHome + "/.local/share").c_str(), 1);
	setenv("XDG_CACHE_HOME", (fHome + "/.cache").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	setenv("KIT_BACKEND", "headless", 1);
	IsolateFromTheDesktop();
}


// Only the test's own folders may hold applications and associations, and nothing started can
// reach a display: no handler of the real desktop runs from a test, also when DISPLAY is set.
void
TestDesktop::IsolateFromTheDesktop()
{
	// Must run before XDG_DATA_DIRS is replaced below, because the search reads that variable.
	const std::filesystem::path mime = SystemMimeDatabase();
	const std::string shared = fRoot + "/share";
	const std::string configs = fRoot + "/xdg";
	std::filesystem::create_directories(shared);
	std::filesystem::create_directories(configs);
	std::error_code ignored;
	// A failed link is tolerated; the desktop then simply has no system MIME database.
	if (!mime.empty())
		std::filesystem::create_directory_symlink(mime, shared + "/mime", ignored);
	setenv("XDG_DATA_DIRS", shared.c_str(), 1);
	setenv("XDG_CONFIG_DIRS", configs.c_str(), 1);
	unsetenv("XDG_CURRENT_DESKTOP");
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
}


void
TestDesktop::RestoreEnvironment()
{
	for (const auto& [name, value] : fSavedEnvironment)
		setenv(name.c_str(), value.c_str(), 1);
	for (const std::string& name : fUnsetEnvironment)
		unsetenv(name.c_str());
}


bool
TestDesktop::StartApplication(const char* signature, bigtime_t timeout)
{
	if (fApplication != NULL)
		return false;
	std::promise<BApplication*> started;
	std::future<BApplication*> made = started.get_future();
	std::promise<void> ended;
	// Both futures are taken before their promises move into the thread. The lambda captures
	// nothing of this object, so the thread can outlive it when QuitEverything has to detach.
	fApplicationEnded = ended.get_future();
	std::string name = signature;
	fApplicationThread = std::thread(
		[name, started = std::move(started), ended = std::move(ended)]() mutable {
			status_t error = B_OK;
			BApplication* application = new BApplication(name.c_str(), &error);
			// Hands over the pointer before Run blocks; a failed construction reports NULL and
			// skips Run.
			started.set_value(error == B_OK ? application : NULL);
			if (error == B_OK)
				application->Run();
			delete application;
			// Signalled after the delete, so waiting for the end covers the application's
			// destructor too.
			ended.set_value();
		});
	if (made.wait_for(std::chrono::microseconds(timeout)) != std::future_status::ready)
		return false;
	fApplication = made.get();
	return fApplication != NULL && WaitIdle(timeout);
}


void
TestDesktop::QuitEverything()
{
	if (fApplication != NULL) {
		// Collected before any window quits, so that the walk by index does not run over a list
		// that is shrinking.
		std::vector<BWindow*> windows;
		for (int32 i = 0; BWindow* window = fApplication->WindowAt(i); i++)
			windows.push_back(window);
		for (BWindow* window : windows) {
			// Quit needs the window locked and destroys it, so no Unlock follows. A window that
			// cannot be locked in time is passed over.
			if (BLooper::LockLooperAlive(window, kQuitTimeout) == B_OK)
				window->Quit();
		}
		fApplication->Quit();
	}
	if (fApplicationThread.joinable()) {
		// std::thread::join has no timeout, so the future is waited for first. Destroying a thread
		// that is still joinable would terminate the process, hence the detach in the other
		// branch.
		if (fApplicationEnded.wait_for(std::chrono::microseconds(kQuitTimeout))
				== std::future_status::ready) {
			fApplicationThread.join();
		} else {
			std::fprintf(stderr, "the test application did not quit; left running\n");
			fApplicationThread.detach();
		}
	}
	fApplication = NULL;
}


// #pragma mark - input


void
TestDesktop::MovePointer(BPoint screenWhere)
{
	fBackend->MovePointer(screenWhere);
}


void
TestDesktop::PressButtons(uint32 buttons)
{
	fBackend->PressButtons(buttons);
}


void
TestDesktop::ReleaseButtons(uint32 buttons)
{
	fBackend->ReleaseButtons(buttons);
}


void
TestDesktop::Click(BPoint screenWhere, uint32 buttons)
{
	fBackend->MovePointer(screenWhere);
	fBackend->Click(buttons);
}


void
TestDesktop::DoubleClick(BPoint screenWhere, uint32 buttons)
{
	fBackend->MovePointer(screenWhere);
	fBackend->Click(buttons);
	fBackend->Click(buttons);
}


void
TestDesktop::Drag(BPoint from, BPoint to, int32 steps)
{
	fBackend->MovePointer(from);
	fBackend->PressButtons(B_PRIMARY_MOUSE_BUTTON);
	// At least one step keeps the division valid and makes the drag reach its target. From x 10 to
	// 50 in 4 steps, the moves go to 20, 30, 40 and 50.
	steps = std::max<int32>(steps, 1);
	for (int32 step = 1; step <= steps; step++) {
		float part = (float)step / steps;
		fBackend->MovePointer(BPoint(from.x + (to.x - from.x) * part,
			from.y + (to.y - from.y) * part));
	}
	fBackend->ReleaseButtons(B_PRIMARY_MOUSE_BUTTON);
}


void
TestDesktop::SetModifiers(uint32 modifiers)
{
	fBackend->SetModifiers(modifiers);
}


void
TestDesktop::PressKey(const char* bytes, int32 key, uint32 modifiers)
{
	fBackend->PressKey(bytes, key, modifiers);
}


void
TestDesktop::TypeText(const char* text, uint32 modifiers)
{
	fBackend->TypeText(text, modifiers);
}


status_t
TestDesktop::DropFiles(const std::vector<std::string>& paths, BPoint screenWhere,
	uint32 modifiers)
{
	return fBackend->DropFiles(paths, screenWhere, modifiers);
}


status_t
TestDesktop::CloseWindow(BWindow* window)
{
	return fBackend->CloseWindow(window->_BackendWindow());
}


// #pragma mark - what the desktop shows


std::vector<TestWindowInfo>
TestDesktop::Windows() const
{
	return fBackend->Windows();
}


bool
TestDesktop::GetWindowInfo(BWindow* window, TestWindowInfo* info) const
{
	return fBackend->GetWindowInfo(window->_BackendWindow(), info) == B_OK;
}


bool
TestDesktop::FindWindow(const char* title, TestWindowInfo* info) const
{
	// With duplicate titles the first in the backend's order wins; info is left untouched when
	// none matches.
	for (const TestWindowInfo& window : fBackend->Windows()) {
		if (window.title == title) {
			*info = window;
			return true;
		}
	}
	return false;
}


status_t
TestDesktop::SaveScreenshot(const char* path) const
{
	return fBackend->ScreenshotPNG(path);
}


status_t
TestDesktop::SaveWindowShot(BWindow* window, const char* path) const
{
	return fBackend->WindowPNG(window->_BackendWindow(), path);
}


rgb_color
TestDesktop::ScreenPixel(BPoint screenWhere) const
{
	int32 width = 0;
	int32 height = 0;
	// Each call takes a whole screenshot, so reading many pixels this way is costly.
	std::vector<uint32> pixels = fBackend->Screenshot(&width, &height);
	int32 x = (int32)screenWhere.x;
	int32 y = (int32)screenWhere.y;
	// Points off the screen give transparent black, the same result as a fully transparent pixel.
	if (x < 0 || y < 0 || x >= width || y >= height)
		return make_color(0, 0, 0, 0);
	return ColorOf(pixels[(size_t)y * width + x]);
}


rgb_color
TestDesktop::WindowPixel(BWindow* window, BPoint windowWhere) const
{
	uint32 pixel;
	if (fBackend->GetWindowPixel(window->_BackendWindow(), (int32)windowWhere.x,
			(int32)windowWhere.y, &pixel) != B_OK)
		return make_color(0, 0, 0, 0);
	return ColorOf(pixel);
}


rgb_color
TestDesktop::ColorOf(uint32 pixel)
{
	// Pixels are ARGB with colour premultiplied by alpha, which is divided out here with rounding.
	// For 0x80400000, red is (64 * 255 + 64) / 128 = 128. Zero alpha returns early to avoid
	// dividing by it, and the cap at 255 catches channels larger than their alpha.
	uint8 alpha = pixel >> 24;
	if (alpha == 0)
		return make_color(0, 0, 0, 0);
	auto channel = [alpha](uint32 value) {
		return (uint8)std::min<uint32>(255, (value * 255 + alpha / 2) / alpha);
	};
	return make_color(channel((pixel >> 16) & 0xff), channel((pixel >> 8) & 0xff),
		channel(pixel & 0xff), alpha);
}


BPoint
TestDesktop::ScreenCenterOf(BWindow* window, const char* viewName)
{
	// The view tree is read under the window's lock. A failed lock and an unknown view name both
	// give B_ORIGIN, which callers cannot tell from a real centre there.
	if (!window->Lock())
		return B_ORIGIN;
	BPoint center = B_ORIGIN;
	if (BView* view = window->FindView(viewName)) {
		BRect frame = view->ConvertToScreen(view->Bounds());
		// Cut to whole pixels: edges 10 and 29 give 19, not 19.5.
		center = BPoint((float)(int32)((frame.left + frame.right) / 2),
			(float)(int32)((frame.top + frame.bottom) / 2));
	}
	window->Unlock();
	return center;
}


// #pragma mark - waiting


bool
TestDesktop::WaitIdle(bigtime_t timeout)
{
	// Without an application there is nothing to probe, so this succeeds after two passes. A
	// timeout of zero gives false, as no pass is made.
	return LooperIdleProbe::WaitIdle(fApplication, timeout);
}


bool
TestDesktop::WaitFor(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	do {
		// The result is ignored on purpose: the condition is checked even if the loopers stay
		// busy. A busy application can use up all the remaining time here, leaving few checks.
		WaitIdle(std::max<bigtime_t>(deadline - system_time(), 0));
		if (condition())
			return true;
		snooze(1000);
	} while (system_time() < deadline);
	// One last check catches a condition that came true during the final snooze.
	return condition();
}
