#include "ShellWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <Roster.h>
#include <Screen.h>

#include "Colors.h"
#include "LaunchDirectory.h"
#include "ShellCommand.h"
#include "PrefWindow.h"
#include "SettingsKeys.h"
#include "StatusView.h"
#include "Tamblet.h"
#include "TopView.h"
#include "YMenu.h"
#include "YMenuBar.h"
#include "YTextControl.h"

namespace {

// 320 wide and 70 high, which agrees with the fixed kHeight.
const BRect kDefaultFrame(30, 30, 350, 100);
constexpr float kMinWidth = 200;
constexpr float kHeight = 70;
constexpr float kMinOnScreen = 50;

const char* const kMenuBarHelp = "Left-click and hold to move main window.";
const char* const kDragBarHelp = "Drop files here with held-down modifier keys.";
const char* const kOkButtonHelp = "Click or press ENTER to execute command.";
const char* const kHistoryHelp = "Command history menu - holds recent commands.\n"
	"Also accessible by Autocomplete and Up/Down Arrow keys.";
const char* const kStatusHelp = "Status messages are displayed here.\n\n"
	"Yellow - waiting for next action\nGreen - successful operation\nRed - critical error occured";
const char* const kCommandInputHelp = "Enter your command here:\n\n"
	"- Shell commands like in Terminal\n"
	"- URL's  [ mailto, ftp, http, https, www,\n  news, rtsp, telnet, audio, beshare ]\n"
	"- Directory path to open in a Tracker window\n"
	"- CD command to change work directory\n"
	"- Filename to open with preferred app";


// A folder name may hold line breaks and other control characters; a title shows them as escapes
// instead of breaking its line.
BString
VisibleText(const BString& text)
{
	BString visible;
	for (int32 index = 0; index < text.Length(); index++) {
		// The cast matters where char is signed: bytes of UTF-8 characters from 0x80 up would be
		// negative, pass the test for less than 0x20 and be escaped.
		const unsigned char c = static_cast<unsigned char>(text[index]);
		if (c == '\n')
			visible << "\\n";
		else if (c == '\t')
			visible << "\\t";
		else if (c < 0x20 || c == 0x7f) {
			// Holds a backslash, "x", two hex digits and the closing null; byte 0x1b gives \x1b.
			char escape[5];
			std::snprintf(escape, sizeof(escape), "\\x%02x", c);
			visible << escape;
		} else
			visible << char(c);
	}
	return visible;
}


bool
ReadBool(const BMessage& store, const char* key, bool missing)
{
	// Read only after FindBool succeeds; a key that is absent or of another type gives the
	// caller's default.
	bool value;
	return store.FindBool(key, &value) == B_OK ? value : missing;
}


BMenuItem*
NewItem(const char* label, uint32 what, char shortcut = 0, uint32 modifierKeys = 0)
{
	return new BMenuItem(label, new BMessage(what), shortcut, modifierKeys);
}


// Editing items go to whichever view holds the keyboard focus.
BMenuItem*
NewFocusItem(const char* label, uint32 what, char shortcut, BWindow* window)
{
	BMenuItem* item = NewItem(label, what, shortcut);
	// A null handler together with a looper means the looper's preferred handler, which for a
	// window is the focus view at the time the message arrives.
	item->SetTarget(NULL, window);
	return item;
}

}


const std::array<ShellWindow::BoolOption, 8> ShellWindow::kBoolOptions = {{
	{"autoclose", false, true, kMsgToggleAutoClose, kMsgUpdateAutoClose, "autoclose",
		&ShellWindow::fAutoClose, &ShellWindow::UpdateAutoClose},
	{"stayontop", false, true, kMsgToggleStayOnTop, kMsgUpdateStayOnTop, "stayontop",
		&ShellWindow::fStayOnTop, &ShellWindow::UpdateStayOnTop},
	{"showstdout", true, true, kMsgToggleShowStdout, kMsgUpdateShowStdout, "stdout",
		&ShellWindow::fShowStdout, &ShellWindow::UpdateShowOut},
	{"stdouttitle", true, true, 0, kMsgUpdateOutTitle, "stdouttitle",
		&ShellWindow::fStdoutTitle, &ShellWindow::UpdateOutTitle},
	{"wdirtitle", true, true, 0, kMsgUpdateShowWorkDir, "wdirtitle",
		&ShellWindow::fWDirTitle, &ShellWindow::UpdateShowWDir},
	{"bubblehelp", true, true, kMsgToggleBubbleHelp, 0, NULL,
		&ShellWindow::fBubbleHelp, &ShellWindow::SetBubbleHelp},
	{"saveworkdir", true, true, 0, kMsgUpdateSaveWorkDir, "saveworkdir",
		&ShellWindow::fSaveWorkDir, &ShellWindow::UpdateSaveWDir},
	// Only the preferences window stores it.
	{"addamper", false, false, 0, kMsgUpdateAddAmper, "upamper",
		&ShellWindow::fAddAmper, &ShellWindow::UpdateAddAmper},
}};


namespace {

const ShellWindow::BoolOption*
FindOption(uint32 ShellWindow::BoolOption::*code, uint32 what)
{
	if (what == 0)
		return NULL;
	auto found = std::find_if(ShellWindow::kBoolOptions.begin(), ShellWindow::kBoolOptions.end(),
		[&](const ShellWindow::BoolOption& option) { return option.*code == what; });
	return found == ShellWindow::kBoolOptions.end() ? NULL : &*found;
}

}


const ShellWindow::BoolOption*
ShellWindow::OptionOfMenuItem(uint32 what)
{
	return FindOption(&BoolOption::menuItem, what);
}


const ShellWindow::BoolOption*
ShellWindow::OptionOfUpdate(uint32 what)
{
	return FindOption(&BoolOption::update, what);
}


ShellWindow::ShellWindow(BRect frame, uint32 number, BString homeDir,
	std::shared_ptr<SharedPreferences> prefs)
	:
	BWindow(frame, "Tamblet", B_DOCUMENT_WINDOW, B_NOT_V_RESIZABLE | B_ASYNCHRONOUS_CONTROLS,
		B_CURRENT_WORKSPACE),
	fTopView(NULL),
	fCommandInput(NULL),
	fOkButton(NULL),
	fStatusView(NULL),
	fOutputWindow(NULL),
	fSharedPrefs(prefs != nullptr ? std::move(prefs) : std::make_shared<SharedPreferences>()),
	fPrefs(*fSharedPrefs),
	fMenuBar(NULL),
	fOpenFilesItem(NULL),
	fAutoCloseItem(NULL),
	fStayOnTopItem(NULL),
	fShowStdoutItem(NULL),
	fBubbleHelpItem(NULL),
	fHistoryMenu(NULL),
	fHistoryPopUp(NULL),
	fAutoClose(false),
	fStayOnTop(false),
	fAddAmper(false),
	fShowStdout(true),
	fStdoutTitle(true),
	fBubbleHelp(true),
	fMaxHistory(SettingsKeys::kDefaultMaxHistory),
	fWindowLook(SettingsKeys::kDefaultWindowLook),
	fHomeDir(homeDir),
	fWDirTitle(true),
	fSaveWorkDir(true),
	fWindowNumber(number),
	fHistoryBusy(false),
	fRunner(BMessenger(this))
{
	PlaceWindow(frame);
	ReadOptions();
	SetUpWorkDir();
	if (fPrefs.FindString(SettingsKeys::kWindowLook, &fWindowLook) != B_OK)
		fWindowLook = SettingsKeys::kDefaultWindowLook;
	SetTheWinType(fWindowLook.String());
	BuildMenuBar();
	BuildDragBar();
	BuildStatusLine();
	fCommandInput->SelectAll();
	fCommandInput->MakeFocus(true);
	SetBubbleHelp(fBubbleHelp);
	// A long history would keep the window from the screen while it is read: the first frame
	// goes out first. The lock, kept over the start of the window's thread, lets no one see
	// the window before its history is in.
	Lock();
	Show();
	UpdateIfNeeded();
	LoadHistory();
	Unlock();
}


ShellWindow::~ShellWindow()
{
}


void
ShellWindow::PlaceWindow(BRect frame)
{
	float minWidth, maxWidth, minHeight, maxHeight;
	GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	// Equal minimum and maximum heights fix the height, while the width keeps the upper limit it
	// had.
	SetSizeLimits(kMinWidth, maxWidth, kHeight, kHeight);

	// A stored frame may come from a larger screen. On one 1279 wide, a left edge of 1500 leads to
	// kDefaultFrame and 1200 is kept; a right edge of 49 is refused and 50 is accepted.
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// Beyond the left or top edge so little of the window would show that it could not be
	// grabbed, and its menu bar not reached.
	if (screen.Width() < frame.left || screen.Height() < frame.top
		|| frame.right < kMinOnScreen || frame.top < 0)
		frame = kDefaultFrame;
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
}


void
ShellWindow::ReadOptions()
{
	if (fPrefs.FindString(SettingsKeys::kLastCommand, &fLastCommand) != B_OK)
		fLastCommand = TambletApp::kWebPage;
	if (fPrefs.FindInt32(SettingsKeys::kMaxHistory, &fMaxHistory) != B_OK)
		fMaxHistory = SettingsKeys::kDefaultMaxHistory;
	for (const BoolOption& option : kBoolOptions)
		this->*option.value = ReadBool(fPrefs, option.key, option.missing);
}


void
ShellWindow::SetUpWorkDir()
{
	BString candidate;
	if (fSaveWorkDir) {
		if (fPrefs.FindString(SettingsKeys::kLastWorkDir, &candidate) != B_OK)
			candidate = fHomeDir;
	} else
		candidate = LaunchDirectory::Current();
	fWorkDir = candidate;
	if (WorkDirCheckSet(candidate, true) != B_OK) {
		std::fprintf(stderr, "Last used workdir invalid, resetting to homedir.\n");
		WorkDirCheckSet(fHomeDir, true);
	}
}


void
ShellWindow::BuildMenuBar()
{
	BRect bounds = Bounds();
	// Must exist before the menus are built, since each YMenu is given the bar.
	fMenuBar = new YMenuBar(BRect(0, 0, bounds.right, 18), "menu_bar",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false);
	fMenuBar->AddItem(BuildFileMenu());
	fMenuBar->AddItem(BuildEditMenu());
	fMenuBar->AddItem(BuildOptionsMenu());
	fMenuBar->AddItem(BuildWindowMenu());
	// Items that have no target of their own send to this window once the bar is attached to it.
	AddChild(fMenuBar);
}


BMenu*
ShellWindow::BuildFileMenu()
{
	BMenu* menu = new YMenu("File", fMenuBar, B_ITEMS_IN_COLUMN);
	fOpenFilesItem = NewItem("Open Files..", kMsgOpenFilePanel, 'O');
	menu->AddItem(fOpenFilesItem);
	menu->AddItem(NewItem("Tracker Find..", kMsgTrackerFind, 'F'));
	menu->AddSeparatorItem();
	BMenuItem* about = NewItem("About Tamblet", B_ABOUT_REQUESTED, 'A', B_SHIFT_KEY);
	about->SetTarget(be_app);
	menu->AddItem(about);
	menu->AddSeparatorItem();
	menu->AddItem(NewItem("Quit app", kMsgQuitApp, 'Q'));
	return menu;
}


BMenu*
ShellWindow::BuildEditMenu()
{
	BMenu* menu = new YMenu("Edit", fMenuBar, B_ITEMS_IN_COLUMN);
	menu->AddItem(NewFocusItem("Undo Text", B_UNDO, 'Z', this));
	menu->AddSeparatorItem();
	menu->AddItem(NewFocusItem("Cut", B_CUT, 'X', this));
	menu->AddItem(NewFocusItem("Copy", B_COPY, 'C', this));
	menu->AddItem(NewFocusItem("Paste", B_PASTE, 'V', this));
	menu->AddSeparatorItem();
	menu->AddItem(NewFocusItem("Select All", B_SELECT_ALL, 'A', this));
	return menu;
}


BMenu*
ShellWindow::BuildOptionsMenu()
{
	BMenu* menu = new YMenu("Options", fMenuBar, B_ITEMS_IN_COLUMN);
	fAutoCloseItem = NewItem("Auto Close", kMsgToggleAutoClose, 'W', B_SHIFT_KEY);
	fStayOnTopItem = NewItem("Stay On Top", kMsgToggleStayOnTop, 'T');
	fShowStdoutItem = NewItem("Show stdout", kMsgToggleShowStdout, 'S');
	fBubbleHelpItem = NewItem("Bubble Help", kMsgToggleBubbleHelp, 'B', B_SHIFT_KEY);
	fAutoCloseItem->SetMarked(fAutoClose);
	fStayOnTopItem->SetMarked(fStayOnTop);
	fShowStdoutItem->SetMarked(fShowStdout);
	menu->AddItem(fAutoCloseItem);
	menu->AddItem(fStayOnTopItem);
	menu->AddItem(fShowStdoutItem);
	menu->AddItem(fBubbleHelpItem);
	menu->AddSeparatorItem();
	menu->AddItem(NewItem("Preferences...", kMsgOpenPrefWindow, 'P'));
	return menu;
}


BMenu*
ShellWindow::BuildWindowMenu()
{
	BMenu* menu = new YMenu("Window", fMenuBar, B_ITEMS_IN_COLUMN);
	menu->AddItem(NewItem("New win", kMsgNewWindow, 'N'));
	menu->AddItem(NewItem("Zoom", kMsgZoom, 'Y'));
	menu->AddItem(NewItem("Minimize", kMsgMinimize, 'M'));
	menu->AddSeparatorItem();
	menu->AddItem(NewItem("Close", B_QUIT_REQUESTED, 'W'));
	return menu;
}


void
ShellWindow::BuildDragBar()
{
	BRect bounds = Bounds();
	float width = bounds.right;
	float height = bounds.bottom;
	fTopView = new TopView(BRect(0, 19, width, height - 14.5f), "TambletView");

	fOkButton = new BButton(BRect(width - 31, 4, width - 4, height - 37.5f), "OK-B", "OK",
		new BMessage(kMsgExecute), B_FOLLOW_RIGHT, B_WILL_DRAW | B_NAVIGABLE);
	BFont fixed(be_fixed_font);
	fixed.SetSize(12);
	fOkButton->SetFont(&fixed, B_FONT_ALL);
	fTopView->AddChild(fOkButton);
	fOkButton->MakeDefault(true);

	fCommandInput = new YTextControl(BRect(28, 5, width - 40, 28), "CommandInput", NULL,
		fLastCommand.String(), NULL, B_FOLLOW_LEFT_RIGHT,
		B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS, true, true);
	fTopView->AddChild(fCommandInput);

	fHistoryMenu = new BMenu(" ", B_ITEMS_IN_COLUMN);
	fHistoryPopUp = new BMenuField(BRect(5, 5, 22, 25), "HistoryPopUp", NULL, fHistoryMenu, true,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE | B_NAVIGABLE_JUMP);
	fTopView->AddChild(fHistoryPopUp);
	fHistoryMenu->SetFont(be_plain_font, B_FONT_ALL);
	AddChild(fTopView);
}


void
ShellWindow::LoadHistory()
{
	const char* command;
	for (int32 index = 0; fPrefs.FindString(SettingsKeys::kHistory, index, &command) == B_OK;
		index++) {
		if (command[0] == '\0')
			continue;
		fCommandInput->AddAutoText(new BString(command));
		fHistoryMenu->AddItem(NewHistoryItem(command));
	}
	if (BMenuItem* first = fHistoryMenu->ItemAt(0))
		first->SetShortcut('L', B_COMMAND_KEY);
}


BMenuItem*
ShellWindow::NewHistoryItem(const char* command) const
{
	BMessage* message = new BMessage(kMsgHistoryItem);
	message->AddString(kFieldHistory, command);
	return new BMenuItem(command, message);
}


void
ShellWindow::BuildStatusLine()
{
	BRect bounds = Bounds();
	fStatusView = new StatusView(BRect(0, bounds.bottom - 13, bounds.right, bounds.bottom),
		"statusView", yelCol);
	AddChild(fStatusView);
	fStatusView->NewText(" ...");
}


void
ShellWindow::MessageReceived(BMessage* message)
{
	if (const BoolOption* option = OptionOfMenuItem(message->what)) {
		ToggleOption(*option);
		return;
	}
	switch (message->what) {
		case kMsgExecute:
			Execute(message);
			break;
		case kMsgHistoryItem: {
			const char* command;
			if (message->FindString(kFieldHistory, &command) == B_OK) {
				fCommandInput->SetText(command);
				fCommandInput->MakeFocus(true);
			}
			break;
		}
		case B_SIMPLE_DATA:
			AddFileRefs(message);
			break;
		case kMsgStatusReport:
			ReportStatus(message);
			break;
		case ShellRunner::kMsgShellEnded:
			ShellCommandEnded(message);
			break;
		case kMsgOpenFilePanel:
			RequestFilePanel();
			break;
		case kMsgOpenPrefWindow:
			OpenPrefWin();
			break;
		case kMsgTrackerFind:
			FindInTracker(message);
			break;
		case kMsgNewWindow:
			be_app->PostMessage(kMsgNewWindow);
			break;
		case kMsgQuitApp:
			be_app->PostMessage(B_QUIT_REQUESTED);
			break;
		case kMsgZoom:
			Zoom();
			break;
		case kMsgMinimize:
			MinimizeFromMenu();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}


void
ShellWindow::ReportStatus(BMessage* message)
{
	const char* text;
	if (message->FindString(kFieldStatusText, &text) != B_OK) {
		DisplayStatus(" Warning: received invalid status message", redCol, true);
		return;
	}
	rgb_color colour = fStatusView->CurrentColor();
	bool isError;
	if (message->FindBool(kFieldIsError, &isError) == B_OK)
		colour = isError ? redCol : greenCol;
	bool append = false;
	message->FindBool(kFieldAppend, &append);
	DisplayStatus(text, colour, append);
}


void
ShellWindow::RequestFilePanel()
{
	entry_ref workDir;
	BEntry(fWorkDir.String(), true).GetRef(&workDir);
	BMessage request(kMsgOpenFilePanel);
	request.AddRef(kFieldWorkDir, &workDir);
	be_app->PostMessage(&request);
	// Later requests come straight from the item: the panel keeps the folder it was left in.
	fOpenFilesItem->SetTarget(NULL, be_app);
}


// The file manager takes the find request; the roster starts it first when it is not running, as
// the platform's file manager always runs.
void
ShellWindow::FindInTracker(BMessage* message)
{
	BMessage find(message->what);
	// B_ALREADY_RUNNING counts as success, because the roster then delivers the message to the
	// running program.
	status_t result = be_roster->Launch(TambletApp::kTrackerSignature, &find);
	if (result != B_OK && result != B_ALREADY_RUNNING)
		std::fprintf(stderr, "Tracker Find: Tracker could not be started (error %d).\n",
			static_cast<int>(result));
}


void
ShellWindow::MinimizeFromMenu()
{
	// A floating window would stay above the others while minimised.
	if (Feel() == B_FLOATING_ALL_WINDOW_FEEL)
		UpdateStayOnTop(false);
	// UpdateStayOnTop has also cleared the flag and the mark, so the window comes back as a normal
	// one.
	Minimize(true);
}


// The menu changes the option in this window only, and saves this window's store.
void
ShellWindow::ToggleOption(const BoolOption& option)
{
	const bool on = !(this->*option.value);
	(this->*option.apply)(on);
	std::lock_guard<SharedPreferences> guard(fPrefs);
	fPrefs.SetBool(option.key, on);
	fPrefs.Save();
}


bool
ShellWindow::QuitRequested()
{
	SaveState();
	fRunner.End();
	if (CountShellWindows() == 1)
		be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


void
ShellWindow::SaveState()
{
	std::lock_guard<SharedPreferences> guard(fPrefs);
	fPrefs.SetRect(SettingsKeys::kFrame, Frame());
	for (const BoolOption& option : kBoolOptions) {
		if (option.storedOnClose)
			fPrefs.SetBool(option.key, this->*option.value);
	}
	fPrefs.SetInt32(SettingsKeys::kMaxHistory, fMaxHistory);
	if (fSaveWorkDir)
		fPrefs.SetString(SettingsKeys::kLastWorkDir, fWorkDir.String());
	fPrefs.Save();
}


int32
ShellWindow::CountShellWindows() const
{
	int32 count = 0;
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
		// The application's list also holds other windows, such as the preferences window, which
		// must not keep the application running.
		if (dynamic_cast<ShellWindow*>(window) != NULL)
			count++;
	}
	return count;
}


void
ShellWindow::AddFileRefs(BMessage* message)
{
	DisplayStatus("Processing Files...", yelCol, false);
	// These are the keys held now, as the message is handled. Shift shortens paths to names, left
	// Control appends the list and Command puts it in front; with neither of these two it replaces
	// the field's text. Left Control wins over Command.
	uint32 keys = modifiers();
	bool shift = (keys & B_SHIFT_KEY) != 0;
	bool leftControl = (keys & B_LEFT_CONTROL_KEY) != 0;
	bool command = (keys & B_COMMAND_KEY) != 0;

	entry_ref ref;
	const char* result;
	if (message->FindRef("refs", &ref) == B_OK) {
		BString folder;
		BString list = FileRefList(message, shift, &folder);
		if (leftControl)
			fCommandInput->AppendText(BString(" ") << list);
		else if (command)
			fCommandInput->PrependText(BString(list) << " ");
		else
			fCommandInput->SetText(list);
		// Bare names from a Shift drop resolve only in their own folder, so that folder becomes
		// the work directory. The field has been filled already and stays so even if the change
		// fails.
		result = WorkDirCheckSet(folder, true) == B_OK ? "File refs added, workdir changed."
			: "File refs added, but path is invalid as workdir.";
	} else if (message->FindRef("dirref", &ref) == B_OK) {
		// A "dirref" changes only the work directory and leaves the command field alone.
		result = WorkDirCheckSet(ref.Path(), true) == B_OK ? "Work directory changed."
			: "Path is invalid, cancelling.";
	} else {
		DisplayStatus("Error: data is no file or dir ref.", redCol, false);
		return;
	}
	DisplayStatus(result, yelCol, false);
}


// The names of every entry under "refs" in double quotes, escaped so that the shell reads each
// name exactly, blank-separated; folder gets the last entry's parent with a trailing "/".
BString
ShellWindow::FileRefList(BMessage* message, bool leafNames, BString* folder) const
{
	BString list;
	entry_ref ref;
	for (int32 index = 0; message->FindRef("refs", index, &ref) == B_OK; index++) {
		if (index > 0)
			list << " ";
		list << ShellCommand::DoubleQuoted(leafNames ? ref.name : ref.Path());
		*folder = ref.Path();
		// The last match is needed because a folder may share the entry's name: "/boot/home/home"
		// is cut at 11 to "/boot/home/", while the first match would leave "/boot/".
		folder->Truncate(folder->FindLast(ref.name));
	}
	return list;
}


void
ShellWindow::DisplayStatus(const char* text, rgb_color colour, bool append)
{
	if (append)
		fStatusView->AppendText(text);
	else
		fStatusView->NewText(text);
	fStatusView->NewCol(colour);
}


void
ShellWindow::SetTheWinType(const char* look)
{
	BString name(look);
	if (name == "Titled")
		SetType(B_TITLED_WINDOW);
	else if (name == "Mini-Tab")
		SetLook(B_FLOATING_WINDOW_LOOK);
	else if (name == "Tabless")
		SetLook(B_MODAL_WINDOW_LOOK);
	else if (name == "Borderless")
		SetLook(B_BORDERED_WINDOW_LOOK);
	else
		SetType(B_DOCUMENT_WINDOW);
	// Comes last because SetType sets the feel along with the look and would undo a floating feel
	// set before it.
	if (fStayOnTop)
		SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
}


void
ShellWindow::SetBubbleHelp(bool on)
{
	fBubbleHelp = on;
	fBubbleHelpItem->SetMarked(on);
	TambletApp* app = dynamic_cast<TambletApp*>(be_app);
	if (app == NULL)
		return;
	// One table serves both directions, so a view added here gets its text when help goes on and
	// null when it goes off.
	const std::pair<BView*, const char*> helps[] = {
		{fMenuBar, kMenuBarHelp},
		{fTopView, kDragBarHelp},
		{fOkButton, kOkButtonHelp},
		{fHistoryPopUp, kHistoryHelp},
		{fStatusView, kStatusHelp},
		{fCommandInput, kCommandInputHelp},
	};
	for (const auto& [view, text] : helps)
		app->SetBubbleHelp(view, on ? text : NULL);
}


void
ShellWindow::UpdateAddAmper(bool addAmper)
{
	// Nothing in the menus shows this option, so there is no mark to keep in step.
	fAddAmper = addAmper;
}


void
ShellWindow::UpdateShowOut(bool showStdout)
{
	fShowStdout = showStdout;
	fShowStdoutItem->SetMarked(showStdout);
}


void
ShellWindow::UpdateOutTitle(bool stdoutTitle)
{
	fStdoutTitle = stdoutTitle;
}


void
ShellWindow::UpdateStayOnTop(bool stayOnTop)
{
	fStayOnTop = stayOnTop;
	fStayOnTopItem->SetMarked(stayOnTop);
	// Changes the feel alone, so the look chosen by SetTheWinType stays.
	SetFeel(stayOnTop ? B_FLOATING_ALL_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL);
}


void
ShellWindow::UpdateAutoClose(bool autoClose)
{
	fAutoClose = autoClose;
	fAutoCloseItem->SetMarked(autoClose);
}


void
ShellWindow::UpdateShowWDir(bool workDirTitle)
{
	fWDirTitle = workDirTitle;
	// The title is rebuilt from scratch each time, for example "Tamblet  [2]  /boot/home", or
	// without the path when the option is off.
	BString title("Tamblet");
	title << "  [" << fWindowNumber << "]";
	if (fWDirTitle)
		title << "  " << VisibleText(fWorkDir);
	SetTitle(title.String());
}


void
ShellWindow::UpdateSaveWDir(bool saveWorkDir)
{
	fSaveWorkDir = saveWorkDir;
}


void
ShellWindow::OpenPrefWin()
{
	// One preferences window serves the whole application: if one is open, it is brought to the
	// front and no second one is made.
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
		if (dynamic_cast<PrefWindow*>(window) != NULL) {
			window->Activate(true);
			return;
		}
	}
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// Half of the space left over goes on each side, which centres the window on the main screen.
	float left = (screen.right - PrefWindow::kWidth) * 0.5f;
	float top = (screen.bottom - PrefWindow::kHeight) * 0.5f;
	// Passes the shared pointer and not fPrefs, since a plain reference would not keep the
	// preferences alive.
	new PrefWindow(BRect(left, top, left + PrefWindow::kWidth, top + PrefWindow::kHeight),
		fSharedPrefs);
}
