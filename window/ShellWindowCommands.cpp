// The shell window's side of the command engine: the dispatch around the route, and the window's
// engine operations as adapters that build the context, ask the engine and apply its outcome.
#include "ShellWindow.h"

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <Message.h>
#include <MenuField.h>
#include <OS.h>
#include <Roster.h>

#include "Colors.h"
#include "Dispatcher.h"
#include "Launcher.h"
#include "Recognisers.h"
#include "TextWindow.h"
#include "UrlForms.h"
#include "WorkDirectory.h"
#include "YTextControl.h"

namespace {

// The application takes a millisecond or two to update the history of every window; polling at
// this rate lets the result show as soon as it is there, at no cost worth noting for so short a
// wait.
const bigtime_t kHistoryPollInterval = 1000;

}


void
ShellWindow::Execute(BMessage*)
{
	// The controls are disabled while a command runs; one sent all the same is dropped.
	if (fRunner.IsRunning())
		return;
	DisplayStatus("Working...", yelCol, false);
	const BString typed(fCommandInput->Text());
	if (typed.Length() == 0) {
		DisplayStatus("Error: No command given.", redCol, false);
		return;
	}
	fCommandInput->SetEnabled(false);
	fHistoryPopUp->SetEnabled(false);
	fOkButton->SetEnabled(false);

	const BString command = Dispatcher::Expanded(typed, fHomeDir);
	for (Dispatcher::Recogniser recognise : Dispatcher::kRoute) {
		if (Apply(recognise(Context(), command)) == B_OK)
			break;
	}
	// The outcome is on screen before the histories are written, which waits for the disk.
	UpdateIfNeeded();

	const BString remembered = Dispatcher::Remembered(typed, fHomeDir);
	fHistoryBusy = true;
	if (be_app->CountWindows() <= 1)
		UpdateHistory(remembered.String());
	else {
		BMessage update(kMsgUpdateHistory);
		update.AddString(kFieldNewCommand, remembered);
		// Without the application no window would clear the flag; this one at least remembers.
		if (be_app->PostMessage(&update) != B_OK)
			UpdateHistory(remembered.String());
	}
	WaitForHistoryUpdate();
	// A silent command that still runs ends the dispatch when it reports.
	if (!fRunner.IsRunning())
		FinishExecute();
}


void
ShellWindow::FinishExecute()
{
	if (fAutoClose)
		PostMessage(B_QUIT_REQUESTED);
	else
		fCommandInput->SelectAll();
	fOkButton->SetEnabled(true);
	fCommandInput->SetEnabled(true);
	fHistoryPopUp->SetEnabled(true);
}


void
ShellWindow::WaitForHistoryUpdate()
{
	// The application locks this window to update its history, so every level of the lock that
	// this thread holds is given up for the wait and taken back afterwards.
	int32 levels = 0;
	while (IsLocked()) {
		Unlock();
		levels++;
	}
	while (fHistoryBusy.load() && be_app_messenger.IsValid())
		snooze(kHistoryPollInterval);
	while (levels-- > 0)
		Lock();
}


CommandContext
ShellWindow::Context() const
{
	return CommandContext{fWorkDir, fHomeDir, fShowStdout, fAddAmper, fStdoutTitle};
}


status_t
ShellWindow::Apply(const Outcome& outcome)
{
	if (outcome.workDir)
		SetWorkDir(*outcome.workDir);
	if (const UrlLaunch* launch = std::get_if<UrlLaunch>(&outcome.action))
		LaunchURLs(launch->url, launch->scheme);
	else if (const FolderOpening* opening = std::get_if<FolderOpening>(&outcome.action))
		OpenTrackerFolder(opening->folder);
	else if (const DocumentOpening* document = std::get_if<DocumentOpening>(&outcome.action))
		Launcher::OpenDocument(document->path, fWorkDir);
	else if (const ShellRun* run = std::get_if<ShellRun>(&outcome.action))
		RunShellCommand(*run);
	if (outcome.status)
		ShowStatus(*outcome.status);
	return outcome.handled ? B_OK : B_ERROR;
}


void
ShellWindow::ShowStatus(const StatusLine& status)
{
	DisplayStatus(status.text.String(), status.colour, false);
}


void
ShellWindow::SetWorkDir(const BString& directory)
{
	fWorkDir = directory;
	UpdateShowWDir(fWDirTitle);
	entry_ref ref;
	if (BEntry(directory.String(), true).GetRef(&ref) == B_OK)
		be_roster->AddToRecentFolders(&ref);
}


// The output window runs the command and reports its status itself; the status line keeps
// "Working..." until then.
void
ShellWindow::RunShellCommand(const ShellRun& run)
{
	if (!run.output) {
		Apply(fRunner.Run(run, Context()));
		return;
	}
	fOutputWindow = new TextWin(BRect(10, 10, 10, 10), run.title.String(), this);
	BMessage start(kMsgShellProcess);
	start.AddString("command", run.line);
	start.AddString("workdir", fWorkDir);
	fOutputWindow->PostMessage(&start);
}


void
ShellWindow::ShellCommandEnded(BMessage* message)
{
	if (std::optional<Outcome> report = fRunner.CommandEnded(*message)) {
		Apply(*report);
		FinishExecute();
	}
}


status_t
ShellWindow::WorkDirCheckSet(BString path, bool set)
{
	const std::optional<BString> directory = WorkDirectory::Checked(fWorkDir, path);
	if (!directory)
		return B_ERROR;
	if (set)
		SetWorkDir(*directory);
	return B_OK;
}


status_t
ShellWindow::SearchCD(BString command)
{
	return Apply(Recognisers::SearchCD(Context(), command));
}


status_t
ShellWindow::SearchURLs(BString command)
{
	return Apply(Recognisers::SearchURLs(Context(), command));
}


status_t
ShellWindow::LaunchURLs(BString url, BString scheme)
{
	const status_t result = Launcher::LaunchUrl(UrlLaunch{url, scheme}, fWorkDir);
	ShowStatus(UrlForms::LaunchStatus(scheme, result));
	return result;
}


status_t
ShellWindow::SearchTrackerFolder(BString command)
{
	return Apply(Recognisers::SearchTrackerFolder(Context(), command));
}


status_t
ShellWindow::OpenTrackerFolder(BString folder)
{
	const std::optional<StatusLine> opened = Launcher::OpenFolder(folder, fWorkDir);
	if (!opened)
		return B_ERROR;
	ShowStatus(*opened);
	return B_OK;
}


status_t
ShellWindow::SearchFile(BString command)
{
	return Apply(Recognisers::SearchFile(Context(), command));
}


status_t
ShellWindow::ExecuteShellCommand(BString command)
{
	return Apply(Recognisers::ExecuteShellCommand(Context(), command));
}
