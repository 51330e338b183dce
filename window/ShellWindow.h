// Runs on its own window thread; the application calls the update operations, AddFileRefs and
// SetTheWinType from its thread with this window locked. fHistoryBusy is the one field two threads
// touch unlocked.
#ifndef TAMBLET_SHELL_WINDOW_H
#define TAMBLET_SHELL_WINDOW_H

#include <array>
#include <atomic>
#include <memory>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <Window.h>

#include "MessageCodes.h"
#include "SharedPreferences.h"
#include "ShellRunner.h"

class BButton;
class BMenu;
class BMenuField;
class BMenuItem;
class BMessage;
class StatusView;
class TextWin;
class TopView;
class YMenuBar;
class YTextControl;

// A command window: a menu bar, a drag bar with the history pop-up, the command input and the OK
// button, and a status line. Each window keeps its own copy of the settings and its own work
// directory; the application keeps the windows' options and histories in step.
class ShellWindow : public BWindow {
public:
	// An on-off option of the shell windows and everything that names it: the settings key, the
	// value its readers take when the key is missing, whether a closing window stores it, the
	// Options menu item that toggles it in one window (0: none), the message and bool field in
	// which a change reaches the application for every window (0: none), the window's field and
	// the update operation that sets it.
	struct BoolOption {
		const char* key;
		bool missing;
		bool storedOnClose;
		uint32 menuItem;
		uint32 update;
		const char* field;
		bool ShellWindow::*value;
		void (ShellWindow::*apply)(bool);
	};
	// In the order a closing window stores them.
	static const std::array<BoolOption, 8> kBoolOptions;
	// The option a menu item's or an update message's code is for; NULL when none is.
	static const BoolOption* OptionOfMenuItem(uint32 what);
	static const BoolOption* OptionOfUpdate(uint32 what);

	// The window starts from prefs, a store loaded from the settings file, or loads its own.
	ShellWindow(BRect frame, uint32 number, BString homeDir,
		std::shared_ptr<SharedPreferences> prefs = nullptr);
	~ShellWindow() override;

	void MessageReceived(BMessage* message) override;
	// Saves the window's state and ends a silent command that still runs; when this is the last
	// shell window the application quits too.
	bool QuitRequested() override;

	// Turns "refs" into quoted paths in the command input and makes the last one's folder the
	// work directory; a "dirref" only changes the work directory.
	virtual void AddFileRefs(BMessage* message);
	// Replaces (or with append, extends) the status text, then sets the status colour.
	virtual void DisplayStatus(const char* text, rgb_color colour, bool append);
	// Dispatches the command input's text to the recognisers, in order, and records it in the
	// histories of every window.
	virtual void Execute(BMessage* message);
	virtual void SetTheWinType(const char* look);
	virtual void SetBubbleHelp(bool on);
	virtual void UpdateHistory(const char* command);
	virtual void UpdateMaxHist(int32 maximum);
	virtual void UpdateAddAmper(bool addAmper);
	virtual void UpdateShowOut(bool showStdout);
	virtual void UpdateOutTitle(bool stdoutTitle);
	virtual void UpdateStayOnTop(bool stayOnTop);
	virtual void UpdateAutoClose(bool autoClose);
	virtual void UpdateShowWDir(bool workDirTitle);
	virtual void UpdateSaveWDir(bool saveWorkDir);
	virtual void OpenPrefWin();

	// The command engine's operations: each asks the engine (the recogniser of the same name,
	// the launcher, the work directory's check) and applies what it tells to the window.
	// Recognisers take their own copy of the command, after "~" expansion, and give B_OK when
	// they handled it (status shown), anything else to pass it on.
	// A relative path is taken against the work directory; with set, an existing directory
	// becomes the work directory.
	status_t WorkDirCheckSet(BString path, bool set);
	status_t SearchCD(BString command);
	status_t SearchURLs(BString command);
	// Launches the preferred application of the scheme's type and reports the result in the
	// status line; the launch's own result is returned.
	status_t LaunchURLs(BString url, BString scheme);
	status_t SearchTrackerFolder(BString command);
	// Starts system/Tracker with the folder as its one argument, no shell in between.
	status_t OpenTrackerFolder(BString folder);
	status_t SearchFile(BString command);
	// Takes whatever reaches it: runs it silently on a thread of its own or in an output window.
	status_t ExecuteShellCommand(BString command);

	// A history item: the command as label, 'hisi' carrying it under "history".
	BMenuItem* NewHistoryItem(const char* command) const;

	const BString& WorkDir() const { return fWorkDir; }
	const BString& HomeDir() const { return fHomeDir; }
	uint32 WindowNumber() const { return fWindowNumber; }
	// The options that show nowhere in the window itself.
	bool AddAmper() const { return fAddAmper; }
	bool StdoutTitle() const { return fStdoutTitle; }
	bool SaveWorkDir() const { return fSaveWorkDir; }

private:
	void PlaceWindow(BRect frame);
	void ReadOptions();
	void SetUpWorkDir();
	void BuildMenuBar();
	BMenu* BuildFileMenu();
	BMenu* BuildEditMenu();
	BMenu* BuildOptionsMenu();
	BMenu* BuildWindowMenu();
	void BuildDragBar();
	void LoadHistory();
	void BuildStatusLine();
	void ReportStatus(BMessage* message);
	void RequestFilePanel();
	void FindInTracker(BMessage* message);
	void MinimizeFromMenu();
	void ToggleOption(const BoolOption& option);
	BString FileRefList(BMessage* message, bool leafNames, BString* folder) const;
	void SaveState();
	int32 CountShellWindows() const;

	// The history's two lists, kept in step by the engine: trim to fMaxHistory, write "history".
	void TrimHistory();
	void StoreHistory();
	// Waits with the window unlocked until UpdateHistory has run on this window.
	void WaitForHistoryUpdate();
	// The dispatch's last steps: close the window or select the input, and enable the controls.
	void FinishExecute();

	// What the engine reads of the window, and how its outcomes reach the views: the work
	// directory first, then the action, then the status; B_OK when the command was handled.
	CommandContext Context() const;
	status_t Apply(const Outcome& outcome);
	void RunShellCommand(const ShellRun& run);
	void ShowStatus(const StatusLine& status);
	// Takes a directory that was checked just now: the title and the recent folders follow.
	void SetWorkDir(const BString& directory);
	// A silent command that ran longer than a moment has ended; the dispatch ends with it.
	void ShellCommandEnded(BMessage* message);

	TopView* fTopView;
	YTextControl* fCommandInput;
	BButton* fOkButton;
	StatusView* fStatusView;
	// The output window opened last; it closes by itself, so it is only used right after opening.
	TextWin* fOutputWindow;
	// Shared with the preferences window opened from this window; use fPrefs with it locked
	// once that window may exist (after construction).
	std::shared_ptr<SharedPreferences> fSharedPrefs;
	SharedPreferences& fPrefs;
	YMenuBar* fMenuBar;
	BMenuItem* fOpenFilesItem;
	BMenuItem* fAutoCloseItem;
	BMenuItem* fStayOnTopItem;
	BMenuItem* fShowStdoutItem;
	BMenuItem* fBubbleHelpItem;
	BMenu* fHistoryMenu;
	BMenuField* fHistoryPopUp;
	BString fLastCommand;
	bool fAutoClose;
	bool fStayOnTop;
	bool fAddAmper;
	bool fShowStdout;
	bool fStdoutTitle;
	bool fBubbleHelp;
	int32 fMaxHistory;
	BString fWindowLook;
	BString fHomeDir;
	BString fWorkDir;
	bool fWDirTitle;
	bool fSaveWorkDir;
	uint32 fWindowNumber;
	std::atomic<bool> fHistoryBusy;
	// Keeps a silent command that runs longer than a moment until it reports, with the controls
	// disabled; closing the window ends it.
	ShellRunner fRunner;
};

#endif
