/*
 * Runs the program with one shell window and a fake Tracker for each engine test, and lets the
 * test's thread drive it and read back what it did. SetUp prepares the system folder, and
 * StartWith then writes the settings, starts the program and sets window, which Enter, OnWindow
 * and WorkDir need. Window state is touched inside Locked, because the window has a thread of its
 * own. What leaves the window, such as Tracker starts and recently used entries, is read back from
 * files.
 */
#include "EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <Menu.h>
#include <MenuItem.h>
#include <MenuField.h>
#include <Message.h>

#include <Button.h>

#include "Colors.h"
#include "Preferences.h"
#include "RecentlyUsed.h"
#include "ShellWindow.h"
#include "StatusView.h"
#include "YTextControl.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

const bigtime_t kPatience = 5000000;
// Enter puts this into the status view before it sends the command, so any other text there later
// shows that a new status was set.
const char* const kNotYetDispatched = "(not yet dispatched)";

// Each start appends one record. With the arguments -a and /tmp the log gains the lines call, -a,
// /tmp and end, which TrackerCalls reads as one Call of two strings.
const char* const kTrackerRecorder =
	"#!/bin/sh\n"
	"{ printf 'call\\n'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'end\\n'; }"
	" >> \"$(dirname \"$0\")/tracker.log\"\n";

}


void
EngineFixture::SetUp()
{
	ProgramFixture::SetUp();
	home = desktop->Home();
	fSystemFolder = home + "/system";
	mkdir(fSystemFolder.c_str(), 0700);
	std::ofstream(fSystemFolder + "/Tracker") << kTrackerRecorder;
	chmod((fSystemFolder + "/Tracker").c_str(), 0755);
	setenv("KIT_SYSTEM_DIRECTORY", fSystemFolder.c_str(), 1);
}


void
EngineFixture::TearDown()
{
	ProgramFixture::TearDown();
	unsetenv("KIT_SYSTEM_DIRECTORY");
}


void
EngineFixture::StartWith(const std::function<void(Preferences&)>& fill)
{
	WriteSettings([&](Preferences& settings) {
		// The default goes in before fill runs, so a value that fill sets under the same name
		// wins.
		settings.SetBool("showstdout", false);
		if (fill)
			fill(settings);
	});
	ASSERT_TRUE(StartProgram());
	window = ShellWindowAt(0);
	ASSERT_NE(window, nullptr);
}


void
EngineFixture::Enter(const char* command)
{
	Locked(window, [&] {
		static_cast<YTextControl*>(window->FindView("CommandInput"))->SetText(command);
		// The marker is set under the same lock and before the message is posted. Set afterwards,
		// it could cover the status of a command that had already finished, and the wait below
		// would run out.
		window->DisplayStatus(kNotYetDispatched, yelCol, false);
	});
	window->PostMessage('doit');
	// The dispatcher gives up the window's lock while it waits for the histories, so an idle
	// desktop does not yet mean a finished command: that is told by the status it has set and
	// by the controls it enables again at its very end.
	BWindow* shell = window;
	EXPECT_TRUE(desktop->WaitFor([shell] {
		// An auto-closing window may be gone: it is looked up by address, never followed.
		status_t locked = BLooper::LockLooperAlive(shell, 100000);
		// B_BAD_VALUE means that the looper no longer exists, which counts as finished. Another
		// failure, such as a timeout while the lock is held, only means asking again.
		if (locked == B_BAD_VALUE)
			return true;
		if (locked != B_OK)
			return false;
		BMenuField* popUp = static_cast<BMenuField*>(shell->FindView("HistoryPopUp"));
		StatusView* status = static_cast<StatusView*>(shell->FindView("statusView"));
		bool done = status->CurrentText() != kNotYetDispatched && popUp->IsEnabled()
			&& shell->DefaultButton()->IsEnabled();
		shell->Unlock();
		return done;
	}, kPatience));
	EXPECT_TRUE(desktop->WaitIdle());
}


status_t
EngineFixture::OnWindow(const std::function<status_t(ShellWindow*)>& call)
{
	status_t result = B_ERROR;
	Locked(window, [&] { result = call(window); });
	return result;
}


BString
EngineFixture::WorkDir()
{
	BString workDir;
	Locked(window, [&] { workDir = window->WorkDir(); });
	return workDir;
}


std::vector<std::string>
EngineFixture::HistoryLabels(ShellWindow* shell)
{
	std::vector<std::string> labels;
	Locked(shell, [&] {
		BMenu* menu = HistoryMenu(shell);
		for (int32 index = 0; index < menu->CountItems(); index++)
			labels.push_back(menu->ItemAt(index)->Label());
	});
	return labels;
}


std::vector<std::string>
EngineFixture::ShortcutLabels(ShellWindow* shell)
{
	std::vector<std::string> labels;
	Locked(shell, [&] {
		BMenu* menu = HistoryMenu(shell);
		for (int32 index = 0; index < menu->CountItems(); index++) {
			uint32 modifiers = 0;
			const char key = menu->ItemAt(index)->Shortcut(&modifiers);
			// Both the letter and the Command modifier have to match; an L under other modifiers
			// alone is left out.
			if (key == 'L' && (modifiers & B_COMMAND_KEY) != 0)
				labels.push_back(menu->ItemAt(index)->Label());
		}
	});
	return labels;
}


BMenu*
EngineFixture::HistoryMenu(ShellWindow* shell)
{
	return static_cast<BMenuField*>(shell->FindView("HistoryPopUp"))->Menu();
}


std::string
EngineFixture::MakeFolder(const std::string& relative)
{
	std::string path = home + "/" + relative;
	std::filesystem::create_directories(path);
	return path;
}


std::string
EngineFixture::MakeFile(const std::string& relative, int mode)
{
	std::string path = home + "/" + relative;
	std::ofstream(path) << "some words\n";
	chmod(path.c_str(), mode);
	return path;
}


std::vector<EngineFixture::Call>
EngineFixture::TrackerCalls(size_t count)
{
	std::vector<Call> calls;
	auto read = [&] {
		// Every attempt reads the whole log again, so calls of the previous attempt must go first
		// or they would count twice. A record without its end line is still being written and is
		// not counted.
		calls.clear();
		Call current;
		for (const std::string& line : ReadLines(fSystemFolder + "/tracker.log")) {
			if (line == "call")
				current.clear();
			else if (line == "end")
				calls.push_back(current);
			else
				current.push_back(line);
		}
		return calls.size() >= count;
	};
	::WaitUntil(read, count > 0 ? kPatience : 0);
	// Reads once more after the wait, so the result also holds calls logged since, or whatever
	// there is when the wait ran out.
	read();
	return calls;
}


bool
EngineFixture::InRecentList(const std::string& path)
{
	RecentlyUsed::Flush();
	const char* data = getenv("XDG_DATA_HOME");
	std::ifstream list(std::string(data != nullptr ? data : "") + "/recently-used.xbel");
	std::stringstream content;
	content << list.rdbuf();
	return content.str().find("file://" + path) != std::string::npos;
}
