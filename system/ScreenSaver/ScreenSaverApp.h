// The application's hooks run on the main thread with the application locked.
#ifndef SYSTEM_SCREEN_SAVER_SCREEN_SAVER_APP_H
#define SYSTEM_SCREEN_SAVER_SCREEN_SAVER_APP_H

#include <string>

#include <Application.h>

// The saver host. Without arguments: the screen-saver preferences. With --run: the chosen
// module (or the one --module names) over the whole screen until a key, a button or the
// pointer moves. Started by xscreensaver (XSCREENSAVER_WINDOW set, or -window-id ID): the
// module draws into the window xscreensaver gives until xscreensaver ends the program.
class ScreenSaverApp : public BApplication {
public:
	ScreenSaverApp();

	void ArgvReceived(int32 argc, char** argv) override;
	void ReadyToRun() override;

	// 0 when the saver or the preferences ran, 2 for arguments it does not know, 1 otherwise.
	int ExitStatus() const { return fExitStatus; }

private:
	void RunSaver();
	std::string ModuleToRun() const;
	void Fail(const char* reason, int status);

	enum class Form { kPreferences, kFullScreen, kForeignWindow };
	Form fForm;
	std::string fModule;
	uint64 fForeign;
	int fExitStatus;
};

#endif
