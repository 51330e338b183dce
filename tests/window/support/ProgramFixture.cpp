/*
 * Runs a TambletApp on a second thread and lets a test steer it through messages, window locks and
 * idle waits. StartProgram hands two promises to that thread: one delivers the application pointer
 * after construction, the other is fulfilled once the loop has ended and the object is deleted.
 * WaitProgramEnded waits for the second, joins the thread and clears app; QuitProgram and TearDown
 * both rely on it. Texts, titles, colours and frames are copied out of a window inside Locked.
 */
#include "ProgramFixture.h"

#include <vector>

#include <Application.h>
#include <Menu.h>
#include <Messenger.h>
#include <OS.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "LooperIdleProbe.h"
#include "Preferences.h"
#include "SettingsCheck.h"
#include "ShellWindow.h"
#include "StatusView.h"
#include "Tamblet.h"
#include "YTextControl.h"

namespace {

constexpr bigtime_t kStartTimeout = 5000000;

}


void
ProgramFixture::SetUp()
{
	desktop = std::make_unique<TestDesktop>();
}


void
ProgramFixture::TearDown()
{
	if (fThread.joinable()) {
		if (app != nullptr)
			app->PostMessage(B_QUIT_REQUESTED);
		if (!WaitProgramEnded()) {
			ADD_FAILURE() << "the program did not quit; left running";
			// Destroying a std::thread that is still joinable terminates the process, so the stuck
			// thread is let go and the remaining tests can run.
			fThread.detach();
		}
	}
	desktop.reset();
}


void
ProgramFixture::WriteSettings(const std::function<void(Preferences&)>& fill)
{
	Preferences settings;
	settings.SetBool("settings", true);
	settings.SetString("version", SettingsCheck::kVersion);
	// Runs after the two defaults, so fill can overwrite them. Calling an empty std::function
	// throws, hence the check.
	if (fill)
		fill(settings);
	settings.Save();
}


std::unique_ptr<Preferences>
ProgramFixture::ReadSettings()
{
	return std::make_unique<Preferences>();
}


bool
ProgramFixture::StartProgram(bool waitForWindow)
{
	std::promise<TambletApp*> started;
	fMade = started.get_future();
	std::promise<void> ended;
	fEnded = ended.get_future();
	// The lambda owns both promises and must be mutable because set_value changes them. ended is
	// set last, so whoever waits for it knows that the application object is gone.
	fThread = std::thread([started = std::move(started), ended = std::move(ended)]() mutable {
		TambletApp* application = new TambletApp();
		started.set_value(application);
		application->Run();
		delete application;
		ended.set_value();
	});
	return !waitForWindow || AwaitConstructed();
}


bool
ProgramFixture::AwaitConstructed()
{
	if (fMade.wait_for(std::chrono::microseconds(kStartTimeout)) != std::future_status::ready)
		return false;
	// get() leaves fMade invalid, so AwaitConstructed may fetch the pointer only once per
	// StartProgram.
	app = fMade.get();
	return WaitUntil([this] { return CountShellWindows() > 0; }, kStartTimeout)
		&& Settle();
}


bool
ProgramFixture::QuitProgram()
{
	if (app == nullptr)
		return false;
	app->PostMessage(B_QUIT_REQUESTED);
	return WaitProgramEnded();
}


bool
ProgramFixture::WaitProgramEnded(bigtime_t timeout)
{
	// The future is invalid until StartProgram has run, so a program never started counts as
	// ended. Waiting does not use the future up, and a repeated call after the end returns true
	// again.
	if (!fEnded.valid())
		return true;
	bool done = fEnded.wait_for(std::chrono::microseconds(timeout)) == std::future_status::ready;
	if (done) {
		if (fThread.joinable())
			fThread.join();
		app = nullptr;
	}
	return done;
}


bool
ProgramFixture::Settle(bigtime_t timeout)
{
	return LooperIdleProbe::WaitIdle(be_app, timeout);
}


bool
ProgramFixture::WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (system_time() < deadline) {
		if (Settle(deadline - system_time()) && condition())
			return true;
		snooze(5000);
	}
	// A last look without the idle requirement, for a condition that came true during the final
	// snooze or while some looper stayed busy.
	return condition();
}


int32
ProgramFixture::CountShellWindows()
{
	if (be_app == nullptr)
		return 0;
	int32 count = 0;
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
		if (dynamic_cast<ShellWindow*>(window) != nullptr)
			count++;
	}
	return count;
}


ShellWindow*
ProgramFixture::ShellWindowAt(int32 index)
{
	for (int32 position = 0; BWindow* window = be_app->WindowAt(position); position++) {
		ShellWindow* shell = dynamic_cast<ShellWindow*>(window);
		// The && keeps index from counting down on other windows. With the list other, shell A,
		// shell B and index 1, A lowers it to 0 and B is returned.
		if (shell != nullptr && index-- == 0)
			return shell;
	}
	return nullptr;
}


void
ProgramFixture::Locked(BWindow* window, const std::function<void()>& call)
{
	// A failed ASSERT returns from Locked only. The test is marked as failed, but the caller goes
	// on, and the readers below return their initial value, such as false or an empty rectangle.
	ASSERT_NE(window, nullptr);
	ASSERT_EQ(window->LockWithTimeout(kStartTimeout), B_OK);
	call();
	window->Unlock();
}


BString
ProgramFixture::StatusText(ShellWindow* window)
{
	BString text;
	Locked(window, [&] {
		text = static_cast<StatusView*>(window->FindView("statusView"))->CurrentText();
	});
	return text;
}


rgb_color
ProgramFixture::StatusColor(ShellWindow* window)
{
	rgb_color colour = {};
	Locked(window, [&] {
		colour = static_cast<StatusView*>(window->FindView("statusView"))->CurrentColor();
	});
	return colour;
}


BString
ProgramFixture::CommandText(ShellWindow* window)
{
	BString text;
	Locked(window, [&] {
		text = static_cast<YTextControl*>(window->FindView("CommandInput"))->Text();
	});
	return text;
}


BString
ProgramFixture::Title(BWindow* window)
{
	BString title;
	Locked(window, [&] { title = window->Title(); });
	return title;
}


BRect
ProgramFixture::FrameOf(BWindow* window)
{
	BRect frame;
	Locked(window, [&] { frame = window->Frame(); });
	return frame;
}


bool
ProgramFixture::ItemMarked(ShellWindow* window, const char* label)
{
	bool marked = false;
	Locked(window, [&] {
		BMenu* bar = static_cast<BMenu*>(window->FindView("menu_bar"));
		// The loop ends at the first bar item without a submenu. If several menus contain the
		// label, the last one decides; an unknown label gives false.
		for (int32 index = 0; BMenu* menu = bar->SubmenuAt(index); index++) {
			if (BMenuItem* item = menu->FindItem(label))
				marked = item->IsMarked();
		}
	});
	return marked;
}


void
ProgramFixture::PostAndSettle(BWindow* window, BMessage* message)
{
	// To the window itself, not to the view that holds the focus.
	window->PostMessage(message, window);
	ASSERT_TRUE(Settle());
}


void
ProgramFixture::PostAndSettle(BWindow* window, uint32 what)
{
	BMessage message(what);
	PostAndSettle(window, &message);
}


bool
SameColor(rgb_color a, rgb_color b)
{
	// Alpha is left out, so colours that differ only in opacity count as equal.
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}


std::ostream&
operator<<(std::ostream& out, const rgb_color& color)
{
	return out << "rgb(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue)
		<< ")";
}


std::ostream&
operator<<(std::ostream& out, const BRect& rect)
{
	return out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}


void
PrintTo(const BString& string, std::ostream* out)
{
	*out << '"' << string.String() << '"';
}
