/*
 * Shows one folder at a time and sends the entries the user picks to the target. SetDirectory is
 * the one way to another folder: it stores the path and calls Refresh, which reads and filters the
 * entries, hands them to the list, then updates the title, error text and buttons. Keys are first
 * seen by DispatchMessage; buttons, menu items and the list post messages that MessageReceived
 * turns into a move or a choice. Choices end in Choose, which sends the message and may hide the
 * window. Closing hides it too, so the same window can be shown again.
 */
#include "FilePanelWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include <Button.h>
#include <FindDirectory.h>
#include <InterfaceDefs.h>
#include <KeyCodes.h>
#include <MenuField.h>
#include <Message.h>
#include <MenuItem.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <String.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "DesktopBookmarks.h"
#include "FileListView.h"
#include "FilePanel.h"
#include "FolderListing.h"
#include "RefFilter.h"

namespace {

constexpr float kWidth = 560;
constexpr float kHeight = 420;
constexpr float kMargin = 8;
constexpr uint32 kOpen = 'fpop';
constexpr uint32 kCancel = 'fpcn';
constexpr uint32 kParent = 'fppr';
constexpr uint32 kFavorite = 'fpfv';
constexpr uint32 kHidden = 'fphd';
const rgb_color kProblemColour = {200, 0, 40, 255};


std::string
HomeFolder()
{
	BPath home;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		return home.Path();
	return "/";
}


// "~" stands for the home folder; a relative path is taken in the folder shown.
std::string
ExpandPath(std::string typed, const std::string& current)
{
	while (!typed.empty() && typed.back() == '\n')
		typed.pop_back();
	if (typed == "~" || typed.rfind("~/", 0) == 0)
		typed = HomeFolder() + typed.substr(1);
	// An empty text ends up as the current folder; in "/srv", "docs" gives "/srv/docs". "~name" is
	// not expanded and counts as relative too.
	if (typed.empty() || typed[0] != '/')
		typed = current + "/" + typed;
	entry_ref folded(typed.c_str());
	return folded.Path();
}

}


FilePanelWindow::FilePanelWindow(BMessenger target, const entry_ref* directory,
	uint32 nodeFlavors, bool multipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
	:
	BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), "Open", B_TITLED_WINDOW_LOOK,
		modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, B_ASYNCHRONOUS_CONTROLS),
	fTarget(target),
	fMessage(message != NULL ? new BMessage(*message) : new BMessage(B_REFS_RECEIVED)),
	fNodeFlavors(nodeFlavors != 0 ? nodeFlavors : uint32(B_FILE_NODE)),
	fMultiple(multipleSelection),
	fFilter(filter),
	fHideWhenDone(hideWhenDone),
	fShowHidden(false)
{
	SetSizeLimits(360, 10000, 240, 10000);
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	MoveTo(std::max(0.0f, (screen.Width() - kWidth) / 2),
		std::max(0.0f, (screen.Height() - kHeight) / 2));
	// The views must exist first: SetDirectory writes to the path field, the list and the buttons.
	BuildViews();
	SetDirectory(directory != NULL && directory->IsValid() ? directory->Path() : HomeFolder());
}


FilePanelWindow::~FilePanelWindow()
{
}


void
FilePanelWindow::BuildViews()
{
	BRect bounds = Bounds();
	BView* back = new BView(bounds, "FilePanelBack", B_FOLLOW_ALL, B_WILL_DRAW);
	back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	back->SetLowColor(back->ViewColor());
	AddChild(back);

	fParentButton = new BButton(BRect(kMargin, kMargin, kMargin + 59, kMargin + 22), "parent",
		"Parent", new BMessage(kParent));
	back->AddChild(fParentButton);
	fFavoritesMenu = new BPopUpMenu("Favorites", false, false);
	fFavoritesField = new BMenuField(BRect(bounds.right - kMargin - 110, kMargin + 1,
		bounds.right - kMargin, kMargin + 22), "favorites", NULL, fFavoritesMenu,
		B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	fFavoritesField->SetDivider(0);
	back->AddChild(fFavoritesField);
	// At the initial width, Parent ends at 67, the path spans 76 to 433 and the menu starts at
	// 441; only the path field stretches.
	fPathField = new BTextControl(BRect(kMargin + 68, kMargin + 1,
		bounds.right - kMargin - 118, kMargin + 22), "path", NULL, "", NULL,
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	fPathField->SetDivider(0);
	back->AddChild(fPathField);

	float listTop = kMargin + 50;
	float listBottom = bounds.bottom - 48;
	BRect listFrame(kMargin + 2, listTop, bounds.right - kMargin - 2 - B_V_SCROLL_BAR_WIDTH,
		listBottom);
	fList = new FileListView(listFrame, "files", B_FOLLOW_ALL);
	fList->SetMultipleSelection(fMultiple);
	BScrollView* scroller = new BScrollView("files_scroll", fList, B_FOLLOW_ALL, 0, false, true);
	back->AddChild(scroller);

	float titleTop = listTop - 20;
	// 26 matches the list's kNameLeft (4 + 16 + 6); change both together.
	fNameTitle = new BStringView(BRect(listFrame.left + 26, titleTop, listFrame.left + 200,
		titleTop + 16), "name_title", "Name");
	// The list must already have its frame here, as its columns follow from its width. The size
	// and date titles stick to the right edge because those columns do.
	fSizeTitle = new BStringView(BRect(listFrame.left + fList->SizeColumn(), titleTop,
		listFrame.left + fList->DateColumn() - 10, titleTop + 16), "size_title", "Size",
		B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	fSizeTitle->SetAlignment(B_ALIGN_RIGHT);
	fDateTitle = new BStringView(BRect(listFrame.left + fList->DateColumn(), titleTop,
		listFrame.right, titleTop + 16), "date_title", "Modified", B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	for (BStringView* title : {fNameTitle, fSizeTitle, fDateTitle})
		back->AddChild(title);

	fProblem = new BStringView(BRect(kMargin, bounds.bottom - 34, bounds.right - 200,
		bounds.bottom - 14), "problem", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	fProblem->SetHighColor(kProblemColour);
	back->AddChild(fProblem);
	fCancelButton = new BButton(BRect(bounds.right - kMargin - 180, bounds.bottom - 36,
		bounds.right - kMargin - 96, bounds.bottom - 12), "cancel", "Cancel",
		new BMessage(kCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fOpenButton = new BButton(BRect(bounds.right - kMargin - 84, bounds.bottom - 36,
		bounds.right - kMargin, bounds.bottom - 12), "open", "Open", new BMessage(kOpen),
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	back->AddChild(fCancelButton);
	back->AddChild(fOpenButton);
	SetDefaultButton(fOpenButton);
	fList->MakeFocus(true);
	BuildFavorites();
	UpdateOpenButton();
}


// Home, then the desktop's bookmarked folders, then the hidden-files switch.
void
FilePanelWindow::BuildFavorites()
{
	// RemoveItem gives the item back to the caller, so it is deleted here; NULL ends the loop.
	while (BMenuItem* item = fFavoritesMenu->RemoveItem((int32)0))
		delete item;
	auto add = [this](const char* label, const std::string& path) {
		BMessage* message = new BMessage(kFavorite);
		message->AddString("path", path.c_str());
		fFavoritesMenu->AddItem(new BMenuItem(label, message));
	};
	add("Home", HomeFolder());
	for (const DesktopBookmarks::Bookmark& bookmark : DesktopBookmarks::Read())
		add(bookmark.label.c_str(), bookmark.path);
	fFavoritesMenu->AddSeparatorItem();
	BMenuItem* hidden = new BMenuItem("Show Hidden Files", new BMessage(kHidden), 'H',
		B_CONTROL_KEY);
	hidden->SetMarked(fShowHidden);
	fFavoritesMenu->AddItem(hidden);
}


void
FilePanelWindow::Show()
{
	// Bookmarks may have changed since the panel was last seen.
	BuildFavorites();
	BWindow::Show();
	// When BFilePanel starts the window after a Hide, it is still hidden here and must not take
	// the focus.
	if (!IsHidden())
		Activate(true);
}


void
FilePanelWindow::SetMessage(const BMessage* message)
{
	fMessage.reset(message != NULL ? new BMessage(*message) : new BMessage(B_REFS_RECEIVED));
}


void
FilePanelWindow::SetDirectory(const std::string& folder)
{
	fDirectory = folder;
	fPathField->SetText(folder.c_str());
	Refresh();
}


void
FilePanelWindow::Refresh()
{
	FolderListing listing;
	// A failed read still goes on to SetEntries, so the old folder's entries do not stay under the
	// new path.
	bool readable = listing.Read(fDirectory.c_str(), fShowHidden) == B_OK;
	std::vector<FolderEntry> entries = listing.Entries();
	if (fFilter != NULL) {
		std::erase_if(entries, [this](const FolderEntry& entry) {
			std::string path = fDirectory + "/" + entry.name;
			entry_ref ref(path.c_str());
			struct stat info;
			// stat follows links, so the filter judges what a link points to; a link to nothing is
			// dropped. Folders pass through the filter as well, and one it refuses cannot be
			// entered from the list.
			return stat(path.c_str(), &info) != 0 || !fFilter->Filter(&ref, &info);
		});
	}
	fList->SetEntries(std::move(entries), fDirectory);
	// Comes after SetEntries, since the Open button is set from the list's new, empty selection.
	ShowListing(readable, listing.Error());
}


void
FilePanelWindow::ShowListing(bool readable, const std::string& error)
{
	BString problem;
	if (!readable)
		problem << "Cannot show this folder: " << error.c_str() << ".";
	fProblem->SetText(problem.String());
	fParentButton->SetEnabled(fDirectory != "/");
	BString title("Open: ");
	title << fDirectory.c_str();
	SetTitle(title.String());
	UpdateOpenButton();
}


void
FilePanelWindow::UpdateOpenButton()
{
	fOpenButton->SetEnabled(!fList->Selection().empty());
}


// Catches the panel's shortcuts before the focused view gets them, so they work from the path
// field and the list alike.
void
FilePanelWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	// Only hides, because BFilePanel keeps its pointer for the next Show; its destructor ends the
	// window by calling Quit directly.
	if (message->what == B_QUIT_REQUESTED) {
		Hide();
		return;
	}
	if (message->what == B_KEY_DOWN) {
		const char* bytes = message->GetString("bytes", "");
		uint32 held = (uint32)message->GetInt32("modifiers", 0);
		int32 raw = message->GetInt32("raw_char", 0);
		BView* focus = CurrentFocus();
		if ((held & B_CONTROL_KEY) != 0 && raw == 'h') {
			ToggleHidden();
			return;
		}
		if ((held & B_CONTROL_KEY) != 0 && raw == 'l') {
			fPathField->MakeFocus(true);
			fPathField->TextView()->SelectAll();
			return;
		}
		if ((held & B_COMMAND_KEY) != 0 && bytes[0] == B_UP_ARROW) {
			GoToParent();
			return;
		}
		if (bytes[0] == B_ESCAPE && bytes[1] == '\0') {
			Hide();
			return;
		}
		if (bytes[0] == B_ENTER && bytes[1] == '\0') {
			if (focus == fPathField->TextView()) {
				GoToTypedPath();
				return;
			}
			// Without this, Enter would press the default button, Open, which chooses a selected
			// folder when folders may be chosen. From the list, Enter has to enter it.
			if (focus == fList) {
				fList->KeyDown(bytes, 1);
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, target);
}


void
FilePanelWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case FileListView::kSelectionChanged:
			UpdateOpenButton();
			break;
		case FileListView::kInvoked:
			OpenSelection();
			break;
		case FileListView::kParentRequested:
		case kParent:
			GoToParent();
			break;
		case kOpen: {
			// The button chooses what is selected, folders too when they may be chosen.
			std::vector<int32> rows = fList->Selection();
			std::vector<std::string> paths;
			for (int32 row : rows) {
				const FolderEntry& entry = fList->Entries()[row];
				if (Chooseable(entry.isFolder))
					paths.push_back(fDirectory + "/" + entry.name);
			}
			// Nothing selected may be chosen: with only files allowed and one folder selected,
			// Open enters that folder instead.
			if (paths.empty())
				OpenSelection();
			else
				Choose(paths);
			break;
		}
		case kCancel:
			Hide();
			break;
		case kFavorite: {
			const char* path;
			if (message->FindString("path", &path) == B_OK)
				SetDirectory(path);
			break;
		}
		case kHidden:
			ToggleHidden();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}


// Enter or a double click: one folder opens in the panel; anything else is chosen.
void
FilePanelWindow::OpenSelection()
{
	std::vector<int32> rows = fList->Selection();
	if (rows.empty())
		return;
	if (rows.size() == 1 && fList->Entries()[rows[0]].isFolder) {
		// At the root the separator is already there: "/" and "srv" give "/srv", not "//srv", in
		// the path field and title.
		std::string folder = fDirectory == "/" ? "/" + fList->Entries()[rows[0]].name
			: fDirectory + "/" + fList->Entries()[rows[0]].name;
		SetDirectory(folder);
		return;
	}
	std::vector<std::string> paths;
	for (int32 row : rows) {
		const FolderEntry& entry = fList->Entries()[row];
		if (Chooseable(entry.isFolder))
			paths.push_back(fDirectory + "/" + entry.name);
	}
	if (!paths.empty())
		Choose(paths);
}


bool
FilePanelWindow::Chooseable(bool folder) const
{
	// With flavours 0x01 only files pass; with 0x05 both files and folders do.
	return (fNodeFlavors & (folder ? B_DIRECTORY_NODE : B_FILE_NODE)) != 0;
}


void
FilePanelWindow::GoToTypedPath()
{
	std::string path = ExpandPath(fPathField->Text(), fDirectory);
	struct stat info;
	// A path that cannot be examined leaves the shown folder and its list alone.
	if (stat(path.c_str(), &info) != 0) {
		BString problem;
		problem << "No such file or folder: " << path.c_str();
		fProblem->SetText(problem.String());
		return;
	}
	// A typed folder is entered even when folders may be chosen; a typed file is chosen at once if
	// files may be.
	if (S_ISDIR(info.st_mode)) {
		SetDirectory(path);
		fList->MakeFocus(true);
	} else if (Chooseable(false))
		Choose({path});
}


void
FilePanelWindow::GoToParent()
{
	if (fDirectory == "/")
		return;
	size_t slash = fDirectory.find_last_of('/');
	// "/srv/docs" splits at 4 into "/srv" and "docs"; "/srv" splits at 0, where the part before
	// the slash is empty, so the parent is set to "/".
	std::string parent = slash == 0 || slash == std::string::npos ? "/"
		: fDirectory.substr(0, slash);
	// Taken before SetDirectory, which overwrites fDirectory.
	std::string child = fDirectory.substr(slash + 1);
	SetDirectory(parent);
	// The folder just left stays selected, as file managers do.
	const std::vector<FolderEntry>& entries = fList->Entries();
	// If the folder is not listed, for example because hidden entries are off, nothing is
	// selected.
	for (size_t row = 0; row < entries.size(); row++) {
		if (entries[row].name == child) {
			fList->Select(static_cast<int32>(row));
			break;
		}
	}
}


void
FilePanelWindow::ToggleHidden()
{
	fShowHidden = !fShowHidden;
	// Reading again clears the selection; the menu is then rebuilt to update the check mark.
	Refresh();
	BuildFavorites();
}


void
FilePanelWindow::Choose(const std::vector<std::string>& paths)
{
	// A copy, so that the refs of this choice do not pile up in the message kept for the next.
	BMessage message(*fMessage);
	for (const std::string& path : paths) {
		entry_ref ref(path.c_str());
		message.AddRef("refs", &ref);
	}
	fTarget.SendMessage(&message);
	if (fHideWhenDone)
		Hide();
}
