/*
 * Chooses between preferences, full screen and a foreign window, then shows the preferences or
 * runs one module. The constructor sets the form from the environment, ArgvReceived may change it,
 * and ReadyToRun acts on the result. RunSaver turns the module name into a file, loads it and
 * opens the window. A failure sets fExitStatus and posts a quit, so ReadyToRun has to look at the
 * status first.
 */
#include "ScreenSaverApp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ModuleFinder.h"
#include "PreferencesWindow.h"
#include "SaverModule.h"
#include "SaverSettings.h"
#include "SaverWindow.h"

namespace {

const char* const kSignature = "application/x-vnd.kit-ScreenSaver";
const char* const kUsage =
	"usage: ScreenSaver [--run] [--module NAME] [-window-id ID | --window-id ID] [--root]\n";

// Window ids as X gives them: decimal or hexadecimal with 0x.
bool
ParseWindowId(const char* text, uint64* id)
{
	if (text == NULL || *text == '\0')
		return false;
	char* end = NULL;
	// strtoull reports overflow through errno and does not clear it, so an older error would
	// reject a good id.
	errno = 0;
	const unsigned long long value = strtoull(text, &end, 0);
	// Zero is refused because 0 stands for no foreign window. "0x1c00007" gives 29360135, while
	// "12ab" stops at the 'a' and fails.
	if (errno != 0 || *end != '\0' || value == 0)
		return false;
	*id = value;
	return true;
}

} // namespace


ScreenSaverApp::ScreenSaverApp()
	:
	BApplication(kSignature),
	fForm(Form::kPreferences),
	fForeign(0),
	fExitStatus(0)
{
	const char* handed = getenv("XSCREENSAVER_WINDOW");
	if (handed != NULL && ParseWindowId(handed, &fForeign))
		fForm = Form::kForeignWindow;
}


// xscreensaver passes its own options (--root, the ones of the hack list) with one dash or two.
void
ScreenSaverApp::ArgvReceived(int32 argc, char** argv)
{
	for (int32 i = 1; i < argc; i++) {
		const char* option = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
		if (strcmp(option, "-run") == 0 || strcmp(option, "-root") == 0) {
			// A foreign window already chosen stays chosen, so a --root passed along with it does
			// not switch to full screen.
			if (fForm == Form::kPreferences)
				fForm = Form::kFullScreen;
		} else if (strcmp(option, "-module") == 0 && i + 1 < argc) {
			fModule = argv[++i];
		} else if (strcmp(option, "-window-id") == 0 && i + 1 < argc) {
			if (!ParseWindowId(argv[++i], &fForeign)) {
				Fail("the window id is not a number", 2);
				return;
			}
			fForm = Form::kForeignWindow;
		} else {
			fprintf(stderr, "ScreenSaver: unknown argument \"%s\"\n%s", argv[i], kUsage);
			fExitStatus = 2;
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
	}
}


void
ScreenSaverApp::ReadyToRun()
{
	// The quit is only posted at this point; without this check a window would still open.
	if (fExitStatus != 0)
		return;
	if (fForm == Form::kPreferences) {
		(new PreferencesWindow())->Show();
		return;
	}
	RunSaver();
}


void
ScreenSaverApp::RunSaver()
{
	const std::string name = ModuleToRun();
	std::string path;
	for (const ModuleFinder::Module& module : ModuleFinder::Find()) {
		// The loop runs on after a match, so of two modules with the same name the last one found
		// is used.
		if (module.name == name)
			path = module.path;
	}
	if (path.empty()) {
		Fail(("no screen saver named \"" + name + "\" is installed").c_str(), 1);
		return;
	}
	BString error;
	// Kept for the program's life: the module's code runs until the program ends.
	static std::unique_ptr<SaverModule> module;
	module = SaverModule::Load(path.c_str(), &error);
	if (module == nullptr) {
		Fail(error.String(), 1);
		return;
	}
	status_t status = B_OK;
	SaverWindow* window = new SaverWindow(*module, SaverSettings::LoadState(name),
		fForm == Form::kForeignWindow ? fForeign : 0, &status);
	if (status != B_OK) {
		// Quit must be called with the window locked; it also deletes the window.
		window->Lock();
		window->Quit();
		Fail(fForm == Form::kForeignWindow ? "the window to draw into cannot be used"
			: "the screen saver could not be started", 1);
		return;
	}
	window->SetFlags(window->Flags() | B_QUIT_ON_WINDOW_CLOSE);
	window->Show();
}


std::string
ScreenSaverApp::ModuleToRun() const
{
	if (!fModule.empty())
		return fModule;
	const std::string chosen = SaverSettings::ChosenModule();
	return chosen.empty() ? SaverSettings::kDefaultModule : chosen;
}


void
ScreenSaverApp::Fail(const char* reason, int status)
{
	fprintf(stderr, "ScreenSaver: %s\n", reason);
	fExitStatus = status;
	PostMessage(B_QUIT_REQUESTED);
}
