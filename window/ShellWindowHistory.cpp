#include "ShellWindow.h"

#include <cstring>

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>

#include "SettingsKeys.h"
#include "YTextControl.h"

namespace {

const char kRecallKey = 'L';

}


void
ShellWindow::UpdateHistory(const char* command)
{
	fHistoryBusy = true;
	// Equal texts are removed wherever they stand, so the list never holds one twice.
	for (int32 index = 0; index < fHistoryMenu->CountItems();) {
		if (strcmp(fHistoryMenu->ItemAt(index)->Label(), command) == 0) {
			delete fHistoryMenu->RemoveItem(index);
			fCommandInput->RemoveAutoItem(index);
		} else
			index++;
	}
	if (command[0] != '\0') {
		fCommandInput->AddAutoText(new BString(command), 0);
		if (BMenuItem* previous = fHistoryMenu->ItemAt(0))
			previous->SetShortcut(0, 0);
		BMenuItem* item = NewHistoryItem(command);
		item->SetShortcut(kRecallKey, B_COMMAND_KEY);
		fHistoryMenu->AddItem(item, 0);
	}
	TrimHistory();

	std::lock_guard<SharedPreferences> guard(fPrefs);
	fPrefs.SetString(SettingsKeys::kLastCommand, command);
	if (fSaveWorkDir)
		fPrefs.SetString(SettingsKeys::kLastWorkDir, fWorkDir.String());
	StoreHistory();
	fPrefs.Save();
	fHistoryBusy = false;
}


void
ShellWindow::UpdateMaxHist(int32 maximum)
{
	fMaxHistory = maximum;
	TrimHistory();
	std::lock_guard<SharedPreferences> guard(fPrefs);
	StoreHistory();
	fPrefs.SetInt32(SettingsKeys::kMaxHistory, maximum);
	fPrefs.Save();
}


void
ShellWindow::TrimHistory()
{
	for (int32 last = fHistoryMenu->CountItems() - 1; last >= 0 && last >= fMaxHistory; last--) {
		delete fHistoryMenu->RemoveItem(last);
		fCommandInput->RemoveAutoItem(last);
	}
}


void
ShellWindow::StoreHistory()
{
	// Called with fPrefs locked.
	fPrefs.RemoveName(SettingsKeys::kHistory);
	for (int32 index = 0; index < fHistoryMenu->CountItems(); index++)
		fPrefs.AddString(SettingsKeys::kHistory, fHistoryMenu->ItemAt(index)->Label());
}
