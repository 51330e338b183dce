#include "ShellWindow.h"

#include <Application.h>
#include <Button.h>
#include <Message.h>
#include <MenuField.h>
#include <OS.h>

#include "Colors.h"
#include "YTextControl.h"

namespace {

// The application takes a millisecond or two to update the history of every window; polling at
// this rate lets the result show as soon as it is there, at no cost worth noting for so short a wait.
const bigtime_t kHistoryPollInterval = 1000;

}


void
ShellWindow::Execute(BMessage*)
{
	// The controls are disabled while a command runs; one sent all the same is dropped.
	if (fCommand != nullptr)
		return;
	DisplayStatus("Working...", yelCol, false);
	BString command(fCommandInput->Text());
	if (command.Length() == 0) {
		DisplayStatus("Error: No command given.", redCol, false);
		return;
	}
	fCommandInput->SetEnabled(false);
	fHistoryPopUp->SetEnabled(false);
	fOkButton->SetEnabled(false);

	const bool tildeExpanded = command.FindFirst("~") >= 0;
	if (tildeExpanded)
		command.ReplaceAll("~", fHomeDir.String());

	if (SearchCD(command) != B_OK && SearchURLs(command) != B_OK
		&& SearchTrackerFolder(command) != B_OK && SearchFile(command) != B_OK)
		ExecuteShellCommand(command);
	// The outcome is on screen before the histories are written, which waits for the disk.
	UpdateIfNeeded();

	if (tildeExpanded)
		command.ReplaceAll(fHomeDir.String(), "~");

	fHistoryBusy = true;
	if (be_app->CountWindows() <= 1)
		UpdateHistory(command.String());
	else {
		BMessage update('uphi');
		update.AddString("newcommand", command);
		// Without the application no window would clear the flag; this one at least remembers.
		if (be_app->PostMessage(&update) != B_OK)
			UpdateHistory(command.String());
	}
	WaitForHistoryUpdate();
	// A silent command that still runs ends the dispatch when it reports.
	if (fCommand == nullptr)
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
