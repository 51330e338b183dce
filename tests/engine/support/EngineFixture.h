// Used from the test's thread only; the program runs on threads of its own.
#ifndef TESTS_ENGINE_SUPPORT_ENGINE_FIXTURE_H
#define TESTS_ENGINE_SUPPORT_ENGINE_FIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include <String.h>
#include <SupportDefs.h>

#include "window/support/ProgramFixture.h"

class BMenu;
class Preferences;
class ShellWindow;

// The program with one shell window on the test desktop, a Tracker stand-in in the system folder
// that records how it was started, and a few folders to work in.
class EngineFixture : public ProgramFixture {
protected:
	typedef std::vector<std::string> Call;

	void SetUp() override;
	void TearDown() override;

	// Starts the program with the settings of a normal run; fill adds what the test needs.
	// The shell runner shows no output window unless fill says otherwise.
	void StartWith(const std::function<void(Preferences&)>& fill = {});

	// Puts the text into the command input, sends 'doit' as the OK button does, and waits until
	// the dispatcher has finished with it.
	void Enter(const char* command);
	// Calls a recogniser (or any operation) on the window, locked, and gives its result.
	status_t OnWindow(const std::function<status_t(ShellWindow*)>& call);

	BString WorkDir();
	// The history menu's labels, most recent first, and which of them has Command+L.
	std::vector<std::string> HistoryLabels(ShellWindow* shell);
	std::vector<std::string> ShortcutLabels(ShellWindow* shell);
	// Call with the window locked.
	static BMenu* HistoryMenu(ShellWindow* shell);

	// Makes a folder (parents too) or a file below the home folder; the absolute path.
	std::string MakeFolder(const std::string& relative);
	std::string MakeFile(const std::string& relative, int mode = 0644);
	// The calls the Tracker stand-in received, waiting until there are count of them.
	std::vector<Call> TrackerCalls(size_t count = 0);
	// Whether the desktop's recently used list names the path.
	bool InRecentList(const std::string& path);

	ShellWindow* window = nullptr;
	std::string home;

private:
	std::string fSystemFolder;
};

#endif
