// Runs on its own window thread. BFilePanel calls the setters from another thread with this
// window locked.
#ifndef KIT_FILE_PANEL_WINDOW_H
#define KIT_FILE_PANEL_WINDOW_H

#include <memory>
#include <string>

#include <EntryRef.h>
#include <Messenger.h>
#include <Window.h>

class BButton;
class BMenuField;
class BPopUpMenu;
class BRefFilter;
class BStringView;
class BTextControl;
class FileListView;

// The file panel's window: a path field with the parent and favourite folders above the list of
// the current folder, the reason when that folder cannot be read, and "Cancel" and "Open".
class FilePanelWindow : public BWindow {
public:
	FilePanelWindow(BMessenger target, const entry_ref* directory, uint32 nodeFlavors,
		bool multipleSelection, BMessage* message, BRefFilter* filter, bool modal,
		bool hideWhenDone);
	~FilePanelWindow() override;

	void MessageReceived(BMessage* message) override;
	// Enter belongs to the view with the focus when that is the list or the path field. The
	// close box hides the panel; the window quits with the application or its owner.
	void DispatchMessage(BMessage* message, BHandler* target) override;
	void Show() override;

	void SetTarget(BMessenger target) { fTarget = target; }
	void SetMessage(const BMessage* message);
	void SetHideWhenDone(bool hide) { fHideWhenDone = hide; }
	bool HidesWhenDone() const { return fHideWhenDone; }
	// Reads the folder and shows it; the path stays current even when it cannot be read.
	void SetDirectory(const std::string& folder);
	const std::string& Directory() const { return fDirectory; }
	void Refresh();

private:
	void BuildViews();
	void BuildFavorites();
	void ShowListing(bool readable, const std::string& error);
	void UpdateOpenButton();
	void OpenSelection();
	void GoToTypedPath();
	void GoToParent();
	void ToggleHidden();
	void Choose(const std::vector<std::string>& paths);
	bool Chooseable(bool folder) const;

	BMessenger fTarget;
	std::unique_ptr<BMessage> fMessage;
	uint32 fNodeFlavors;
	bool fMultiple;
	BRefFilter* fFilter;
	bool fHideWhenDone;
	bool fShowHidden;
	std::string fDirectory;

	BTextControl* fPathField;
	BButton* fParentButton;
	BPopUpMenu* fFavoritesMenu;
	BMenuField* fFavoritesField;
	BStringView* fNameTitle;
	BStringView* fSizeTitle;
	BStringView* fDateTitle;
	FileListView* fList;
	BStringView* fProblem;
	BButton* fOpenButton;
	BButton* fCancelButton;
};

#endif
