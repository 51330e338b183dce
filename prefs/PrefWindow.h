// Runs on its own window thread. The settings store it edits is shared with the shell window that
// opened it; every use of the store holds the store's lock.
#ifndef TAMBLET_PREF_WINDOW_H
#define TAMBLET_PREF_WINDOW_H

#include <memory>
#include <span>

#include <String.h>
#include <Window.h>

#include "SharedPreferences.h"

class BButton;
class BCheckBox;
class BMenuField;
class BPopUpMenu;
class BStringView;
class BTabView;
class BTextControl;
class BView;

// The tabbed window in which the user edits the options. Each change is sent to the application
// at once, which applies it to every shell window; only "Save" writes the options to the file.
class PrefWindow : public BWindow {
public:
	static constexpr float kWidth = 322;
	static constexpr float kHeight = 240;

	// Reloads the store from the settings file, builds the views from it and shows the window.
	PrefWindow(BRect frame, std::shared_ptr<SharedPreferences> prefs);
	~PrefWindow() override;

	void MessageReceived(BMessage* message) override;
	// Enter in the maximum field enters the typed number; anywhere else it presses "Save".
	void DispatchMessage(BMessage* message, BHandler* target) override;

	// Sends the typed maximum; once every shell window has it, stores every option and the tab,
	// writes the file and closes.
	virtual void SavePreferences();

private:
	struct Toggle;
	static std::span<const Toggle> Toggles();
	static const Toggle* FindToggle(uint32 what);

	void ReadOptions();
	int32 CountHistory() const;
	void BuildViews();
	BView* BuildCommandsPage(BRect frame);
	BView* BuildGeneralPage(BRect frame);
	BView* BuildAppearancePage(BRect frame);
	BPopUpMenu* BuildMaxHistoryMenu();
	BPopUpMenu* BuildWindowLookMenu();
	BCheckBox* AddCheckBox(BView* parent, BRect frame, const char* name, const char* label,
		uint32 what, bool on);

	void FlipOption(const Toggle& toggle);
	void ChooseMaximum(BMessage* message);
	void AddTypedMaximum();
	void ClearHistory();
	void UseAndClose();
	void StoreAndClose();
	void PostMaximum(int32 maximum);
	// The text control's number, read as strtol reads base 10.
	int32 TypedMaximum() const;

	std::shared_ptr<SharedPreferences> fPrefs;

	int32 fTabSelection;
	bool fAddAmper;
	bool fShowStdout;
	bool fStdoutTitle;
	bool fStayOnTop;
	bool fAutoClose;
	int32 fMaxHistory;
	bool fWDirTitle;
	bool fSaveWorkDir;
	BString fWindowLook;
	int32 fHistoryCount;

	BTabView* fTabView;
	BView* fCommandsPage;
	BView* fGeneralPage;
	BView* fAppearancePage;
	BButton* fUseButton;
	BButton* fSaveButton;
	BButton* fClearButton;
	BCheckBox* fAmperBox;
	BCheckBox* fStdoutBox;
	BCheckBox* fOutTitleBox;
	BCheckBox* fAutoCloseBox;
	BCheckBox* fSaveWorkDirBox;
	BCheckBox* fStayOnTopBox;
	BCheckBox* fWorkDirTitleBox;
	BTextControl* fMaxHistoryText;
	BPopUpMenu* fMaxHistoryMenu;
	BMenuField* fMaxHistoryField;
	BPopUpMenu* fWindowLookMenu;
	BMenuField* fWindowLookField;
	BStringView* fAmperStatView;
	BStringView* fClearHistView;
};

#endif
