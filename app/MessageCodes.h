// Constants only.
#ifndef TAMBLET_MESSAGE_CODES_H
#define TAMBLET_MESSAGE_CODES_H

#include <SupportDefs.h>

// The codes of the messages that the application, the shell windows, the preferences window and
// the output windows send one another, and of the menu items and buttons that reach them. The
// on-off options' messages and fields are tied to their options in ShellWindow::kBoolOptions; the
// shell runner's end message is its own (ShellRunner::kMsgShellEnded).
enum : uint32 {
	// To the application.
	kMsgNewWindow = 'nwin',
	// "workdir" (entry_ref): where a shell window's first request opens the panel.
	kMsgOpenFilePanel = 'opfp',
	// The file panel's choice, "refs" as the panel adds them.
	kMsgFilePanelChoice = 'fpmg',
	// A command for the history of every shell window, under kFieldNewCommand.
	kMsgUpdateHistory = 'uphi',
	// A history maximum for every shell window, under kFieldMaxHistory; a sender that asks for
	// a reply gets kMsgMaximumApplied once every window has it.
	kMsgUpdateMaxHistory = 'umax',
	kMsgMaximumApplied = 'umxd',
	// A window look for every shell window, under kFieldWindowLook.
	kMsgUpdateWindowLook = 'upwl',
	kMsgUpdateAddAmper = 'upaa',
	kMsgUpdateShowStdout = 'upso',
	kMsgUpdateOutTitle = 'uoti',
	kMsgUpdateStayOnTop = 'upst',
	kMsgUpdateAutoClose = 'upac',
	kMsgUpdateShowWorkDir = 'uwdt',
	kMsgUpdateSaveWorkDir = 'usad',

	// To a shell window.
	kMsgExecute = 'doit',
	// A history item's message, the command under kFieldHistory.
	kMsgHistoryItem = 'hisi',
	// An output window's status report: kFieldStatusText, and kFieldIsError and kFieldAppend
	// (bool), each of which may be absent.
	kMsgStatusReport = 'repo',
	kMsgOpenPrefWindow = 'opwi',
	kMsgQuitApp = 'quia',
	kMsgZoom = 'zoom',
	kMsgMinimize = 'mini',
	kMsgToggleAutoClose = 'aucl',
	kMsgToggleStayOnTop = 'stot',
	kMsgToggleShowStdout = 'sout',
	kMsgToggleBubbleHelp = 'bubh',
	// The find request handed to the file manager.
	kMsgTrackerFind = 'Tfnd',

	// To an output window.
	kMsgShellProcess = 'shpr',
	kMsgShowFile = 'shfi',

	// Within the preferences window: its buttons, menus and text control.
	kMsgPrefUse = 'prcl',
	kMsgPrefSave = 'prok',
	kMsgPrefClearHistory = 'cnow',
	kMsgPrefTypedMaximum = 'hstt',
	// A maximum chosen from the menu, under "max_hist_int32".
	kMsgPrefChosenMaximum = 'prmh',
	// A look chosen from the menu, under kFieldWindowLook.
	kMsgPrefChosenLook = 'wlsl',
	// Its check boxes.
	kMsgPrefAddAmper = 'amcp',
	kMsgPrefShowStdout = 'socb',
	kMsgPrefOutTitle = 'otit',
	kMsgPrefAutoClose = 'accb',
	kMsgPrefSaveWorkDir = 'sadi',
	kMsgPrefStayOnTop = 'stcb',
	kMsgPrefWorkDirTitle = 'wdti',
};

constexpr const char* kFieldNewCommand = "newcommand";
constexpr const char* kFieldMaxHistory = "maxhistory";
constexpr const char* kFieldWindowLook = "windowlook";
constexpr const char* kFieldWorkDir = "workdir";
constexpr const char* kFieldHistory = "history";
constexpr const char* kFieldStatusText = "stattext";
constexpr const char* kFieldIsError = "iserror";
constexpr const char* kFieldAppend = "append";

#endif
