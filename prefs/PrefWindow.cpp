#include "PrefWindow.h"

#include <algorithm>
#include <cstdlib>

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <OS.h>
#include <PopUpMenu.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "Colors.h"
#include "MessageCodes.h"
#include "SettingsKeys.h"
#include "ShellWindow.h"
#include "YCheckBox.h"

namespace {

constexpr float kFontLimit = 12;
constexpr int32 kMaxHistoryStep = 10;
constexpr int32 kMaxHistoryLast = 150;
const char* const kLooks[] = {"Standard", "Titled", "Mini-Tab", "Tabless", "Borderless"};
const char* const kAmperWarning = "Exit status of programs can't be displayed now!";
const char* const kChosenMaximumField = "max_hist_int32";

bool
ReadBool(const Preferences& prefs, const char* key, bool fallback)
{
	bool value;
	return prefs.FindBool(key, &value) == B_OK ? value : fallback;
}


// Caps the user's plain font without enlarging it: 14 becomes 12, while 10 stays 10.
BFont
ReducedPlainFont()
{
	BFont font(be_plain_font);
	if (font.Size() > kFontLimit)
		font.SetSize(kFontLimit);
	return font;
}


BView*
NewPage(BRect frame)
{
	BView* page = new BView(frame, NULL, B_FOLLOW_ALL, B_WILL_DRAW);
	page->SetViewColor(greyCol);
	return page;
}

}


// A check box's message, the window's copy of the option it flips, and the option.
struct PrefWindow::Toggle {
	uint32 what;
	bool PrefWindow::*copy;
	const ShellWindow::BoolOption* option;
};


PrefWindow::PrefWindow(BRect frame, std::shared_ptr<SharedPreferences> prefs)
	:
	BWindow(frame, "Tamblet Preferences", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_WILL_ACCEPT_FIRST_CLICK | B_ASYNCHRONOUS_CONTROLS),
	fPrefs(std::move(prefs)),
	fTabSelection(0),
	fAddAmper(false),
	fShowStdout(true),
	fStdoutTitle(true),
	fStayOnTop(false),
	fAutoClose(false),
	fMaxHistory(SettingsKeys::kDefaultMaxHistory),
	fWDirTitle(true),
	fSaveWorkDir(true),
	fWindowLook(SettingsKeys::kDefaultWindowLook),
	fHistoryCount(0)
{
	ReadOptions();
	BuildViews();
	fTabView->Select(fTabSelection);
	Show();
}


PrefWindow::~PrefWindow()
{
}


void
PrefWindow::ReadOptions()
{
	std::lock_guard<SharedPreferences> guard(*fPrefs);
	// The window starts from what is stored, not from what the opening window holds.
	fPrefs->Load();
	if (fPrefs->FindInt32(SettingsKeys::kPrefTab, &fTabSelection) != B_OK)
		fTabSelection = 0;
	for (const Toggle& toggle : Toggles())
		this->*toggle.copy = ReadBool(*fPrefs, toggle.option->key, toggle.option->missing);
	if (fPrefs->FindInt32(SettingsKeys::kMaxHistory, &fMaxHistory) != B_OK)
		fMaxHistory = SettingsKeys::kDefaultMaxHistory;
	if (fPrefs->FindString(SettingsKeys::kWindowLook, &fWindowLook) != B_OK)
		fWindowLook = SettingsKeys::kDefaultWindowLook;
	fHistoryCount = CountHistory();
}


// Called with the store locked.
int32
PrefWindow::CountHistory() const
{
	int32 count = 0;
	const char* command;
	while (fPrefs->FindString(SettingsKeys::kHistory, count, &command) == B_OK)
		count++;
	return count;
}


void
PrefWindow::BuildViews()
{
	BView* back = new BView(Bounds(), "PrefWinBack", B_FOLLOW_ALL, B_WILL_DRAW);
	back->SetViewColor(greyCol);
	back->SetLowColor(greyCol);
	BFont font = ReducedPlainFont();
	back->SetFont(&font);

	BRect tabFrame = Bounds().InsetByCopy(5, 5);
	tabFrame.bottom -= 35;
	fTabView = new BTabView(tabFrame, "tab_view", B_WIDTH_AS_USUAL);
	fTabView->SetViewColor(greyCol);
	BRect pageFrame = fTabView->Bounds().InsetByCopy(5, 5);
	pageFrame.bottom -= fTabView->TabHeight();

	fCommandsPage = BuildCommandsPage(pageFrame);
	fGeneralPage = BuildGeneralPage(pageFrame);
	fAppearancePage = BuildAppearancePage(pageFrame);
	const std::pair<BView*, const char*> pages[] = {
		{fCommandsPage, "Commands"}, {fGeneralPage, "General"}, {fAppearancePage, "Appearance"}};
	for (const auto& [page, label] : pages) {
		BTab* tab = new BTab();
		fTabView->AddTab(page, tab);
		tab->SetLabel(label);
	}

	float right = pageFrame.right;
	float bottom = pageFrame.bottom;
	fUseButton = new BButton(BRect(right - 210, bottom + 40, right - 110, bottom + 60), NULL,
		"Use", new BMessage(kMsgPrefUse));
	fSaveButton = new BButton(BRect(right - 100, bottom + 40, right + 7, bottom + 60), NULL,
		"Save", new BMessage(kMsgPrefSave));
	back->AddChild(fSaveButton);
	back->AddChild(fUseButton);
	back->AddChild(fTabView);
	AddChild(back);
	SetDefaultButton(fSaveButton);
}


BCheckBox*
PrefWindow::AddCheckBox(BView* parent, BRect frame, const char* name, const char* label,
	uint32 what, bool on)
{
	BCheckBox* box = new YCheckBox(frame, name, label, new BMessage(what),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	// SetValue() does not send the box's message, so showing the stored state does not flip the
	// option.
	box->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	parent->AddChild(box);
	return box;
}


BView*
PrefWindow::BuildCommandsPage(BRect frame)
{
	BView* page = NewPage(frame);
	BFont font = ReducedPlainFont();
	page->SetFont(&font);
	float r = frame.right;
	float b = frame.bottom;

	BBox* box = new BBox(BRect(0, 5, r - 5, b - 5), "shellcommbox");
	box->SetLabel("Shell commands");
	page->AddChild(box);
	fAmperBox = AddCheckBox(box, BRect(5, 15, r - 10, 35), "amperCB",
		"Automatically append \"&\" to shell commands.", kMsgPrefAddAmper, fAddAmper);
	fStdoutBox = AddCheckBox(box, BRect(5, 35, r - 10, 55), "stdout",
		"Show stdout and stderr (if any output) in window", kMsgPrefShowStdout, fShowStdout);
	fOutTitleBox = AddCheckBox(box, BRect(10, 55, r - 10, 75), "outtitle",
		"Stdout window title is the command", kMsgPrefOutTitle, fStdoutTitle);
	fOutTitleBox->SetEnabled(fShowStdout);
	fAmperStatView = new BStringView(BRect(5, b - 30, r - 10, b - 15), "amperStatView", "");
	fAmperStatView->SetAlignment(B_ALIGN_LEFT);
	box->AddChild(fAmperStatView);
	return page;
}


BView*
PrefWindow::BuildGeneralPage(BRect frame)
{
	BView* page = NewPage(frame);
	float r = frame.right;
	float b = frame.bottom;

	BBox* historyBox = new BBox(BRect(0, 5, r - 5, b - 65), "maxhistbox");
	historyBox->SetLabel("Command History list");
	page->AddChild(historyBox);
	BString maximum;
	maximum << fMaxHistory;
	fMaxHistoryText = new BTextControl(BRect(5, 20, 220, 30), "max_hist_text",
		"Enter maximum history items:", maximum.String(), new BMessage(kMsgPrefTypedMaximum));
	fMaxHistoryText->SetDivider(170);
	historyBox->AddChild(fMaxHistoryText);
	fMaxHistoryMenu = BuildMaxHistoryMenu();
	fMaxHistoryField = new BMenuField(BRect(r - 70, 18, r - 7, 25), NULL, NULL, fMaxHistoryMenu);
	fMaxHistoryField->SetDivider(0);
	historyBox->AddChild(fMaxHistoryField);
	historyBox->AddChild(new BBox(BRect(10, 53, r - 15, 54), "linebox"));
	fClearButton = new BButton(BRect(r / 2, 62, r - 13, 72), NULL, "Clear history NOW",
		new BMessage(kMsgPrefClearHistory));
	// The frame leaves the label no room; the button takes the height its font needs.
	float width, height;
	fClearButton->GetPreferredSize(&width, &height);
	fClearButton->ResizeTo(fClearButton->Bounds().Width(), height);
	historyBox->AddChild(fClearButton);
	BString count("Current items: ");
	count << fHistoryCount;
	fClearHistView = new BStringView(BRect(5, 67, r / 2 - 10, 85), "clearHistView",
		count.String());
	fClearHistView->SetAlignment(B_ALIGN_CENTER);
	fClearHistView->SetHighColor(redCol);
	historyBox->AddChild(fClearHistView);

	BBox* generalBox = new BBox(BRect(0, b - 60, r - 5, b - 5), "genbox");
	generalBox->SetLabel("General");
	page->AddChild(generalBox);
	fAutoCloseBox = AddCheckBox(generalBox, BRect(5, 15, r - 10, 35), "autocloseCB",
		"Automatically close window after process is done", kMsgPrefAutoClose, fAutoClose);
	fSaveWorkDirBox = AddCheckBox(generalBox, BRect(5, 33, r - 10, 53), "saveworkdirCB",
		"Remember last used work directory", kMsgPrefSaveWorkDir, fSaveWorkDir);
	return page;
}


BPopUpMenu*
PrefWindow::BuildMaxHistoryMenu()
{
	BString title;
	title << fMaxHistory;
	BPopUpMenu* menu = new BPopUpMenu(title.String(), true, true);
	for (int32 value = 0; value <= kMaxHistoryLast; value += kMaxHistoryStep) {
		BMessage* message = new BMessage(kMsgPrefChosenMaximum);
		message->AddInt32(kChosenMaximumField, value);
		BString label;
		label << value;
		menu->AddItem(new BMenuItem(label.String(), message));
	}
	return menu;
}


BView*
PrefWindow::BuildAppearancePage(BRect frame)
{
	BView* page = NewPage(frame);
	float r = frame.right;
	float b = frame.bottom;

	BBox* box = new BBox(BRect(0, 2, r - 5, b - 5), "guibox");
	box->SetLabel("Interface look & behaviour");
	page->AddChild(box);
	fWindowLookMenu = BuildWindowLookMenu();
	fWindowLookField = new BMenuField(BRect(5, 20, r - 7, 30), "WindowLook", "Main window look:",
		fWindowLookMenu);
	fWindowLookField->SetDivider(130);
	box->AddChild(fWindowLookField);
	fStayOnTopBox = AddCheckBox(box, BRect(5, 50, r - 7, 60), "stayTopCB",
		"Stay On Top (show main windows in all workspaces)", kMsgPrefStayOnTop, fStayOnTop);
	fWorkDirTitleBox = AddCheckBox(box, BRect(5, 70, r - 7, 80), "workdircb",
		"Show current work directory in window title", kMsgPrefWorkDirTitle, fWDirTitle);
	return page;
}


BPopUpMenu*
PrefWindow::BuildWindowLookMenu()
{
	BPopUpMenu* menu = new BPopUpMenu(fWindowLook.String(), true, true);
	for (const char* look : kLooks) {
		BMessage* message = new BMessage(kMsgPrefChosenLook);
		message->AddString(kFieldWindowLook, look);
		BMenuItem* item = new BMenuItem(look, message);
		menu->AddItem(item);
		// The radio mark shows the current look, as the field's label does.
		if (fWindowLook == look)
			item->SetMarked(true);
	}
	return menu;
}


// In the order "Save" stores them.
std::span<const PrefWindow::Toggle>
PrefWindow::Toggles()
{
	static const Toggle kToggles[] = {
		{kMsgPrefAddAmper, &PrefWindow::fAddAmper,
			ShellWindow::OptionOfUpdate(kMsgUpdateAddAmper)},
		{kMsgPrefShowStdout, &PrefWindow::fShowStdout,
			ShellWindow::OptionOfUpdate(kMsgUpdateShowStdout)},
		{kMsgPrefOutTitle, &PrefWindow::fStdoutTitle,
			ShellWindow::OptionOfUpdate(kMsgUpdateOutTitle)},
		{kMsgPrefStayOnTop, &PrefWindow::fStayOnTop,
			ShellWindow::OptionOfUpdate(kMsgUpdateStayOnTop)},
		{kMsgPrefAutoClose, &PrefWindow::fAutoClose,
			ShellWindow::OptionOfUpdate(kMsgUpdateAutoClose)},
		{kMsgPrefWorkDirTitle, &PrefWindow::fWDirTitle,
			ShellWindow::OptionOfUpdate(kMsgUpdateShowWorkDir)},
		{kMsgPrefSaveWorkDir, &PrefWindow::fSaveWorkDir,
			ShellWindow::OptionOfUpdate(kMsgUpdateSaveWorkDir)},
	};
	return kToggles;
}


const PrefWindow::Toggle*
PrefWindow::FindToggle(uint32 what)
{
	std::span<const Toggle> toggles = Toggles();
	auto found = std::find_if(toggles.begin(), toggles.end(),
		[what](const Toggle& toggle) { return toggle.what == what; });
	return found == toggles.end() ? NULL : &*found;
}


void
PrefWindow::MessageReceived(BMessage* message)
{
	if (const Toggle* toggle = FindToggle(message->what)) {
		FlipOption(*toggle);
		return;
	}
	switch (message->what) {
		case kMsgPrefChosenLook: {
			const char* look;
			if (message->FindString(kFieldWindowLook, &look) != B_OK)
				break;
			fWindowLook = look;
			BMessage update(kMsgUpdateWindowLook);
			update.AddString(kFieldWindowLook, look);
			be_app->PostMessage(&update);
			break;
		}
		case kMsgPrefChosenMaximum:
			ChooseMaximum(message);
			break;
		case kMsgPrefTypedMaximum:
			AddTypedMaximum();
			break;
		case kMsgPrefClearHistory:
			ClearHistory();
			break;
		case kMsgPrefSave:
			SavePreferences();
			break;
		case kMsgMaximumApplied:
			StoreAndClose();
			break;
		case kMsgPrefUse:
			UseAndClose();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}


// Enter in the maximum field would otherwise press the default button, saving and closing the
// window. It is handed straight to the text view instead, so the control can send 'hstt' and the
// typed value joins the menu.
void
PrefWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	BView* field = fMaxHistoryText->TextView();
	if (message->what == B_KEY_DOWN && CurrentFocus() == field) {
		const char* bytes = message->GetString("bytes", "");
		// Only a key that consists of the single Enter byte is taken; the rest go the usual way.
		if (bytes[0] == B_ENTER && bytes[1] == '\0') {
			field->KeyDown(bytes, 1);
			return;
		}
	}
	BWindow::DispatchMessage(message, target);
}


void
PrefWindow::FlipOption(const Toggle& toggle)
{
	bool on = !(this->*toggle.copy);
	this->*toggle.copy = on;
	BMessage update(toggle.option->update);
	update.AddBool(toggle.option->field, on);
	be_app->PostMessage(&update);
	if (toggle.what == kMsgPrefShowStdout)
		fOutTitleBox->SetEnabled(on);
	else if (toggle.what == kMsgPrefAddAmper)
		fAmperStatView->SetText(on ? kAmperWarning : "");
}


void
PrefWindow::ChooseMaximum(BMessage* message)
{
	if (message->FindInt32(kChosenMaximumField, &fMaxHistory) != B_OK)
		return;
	BString text;
	text << fMaxHistory;
	fMaxHistoryText->SetText(text.String());
}


void
PrefWindow::AddTypedMaximum()
{
	fMaxHistory = TypedMaximum();
	BMessage* message = new BMessage(kMsgPrefChosenMaximum);
	message->AddInt32(kChosenMaximumField, fMaxHistory);
	BMenuItem* item = new BMenuItem(fMaxHistoryText->Text(), message);
	fMaxHistoryMenu->AddItem(item);
	item->SetMarked(true);
}


void
PrefWindow::ClearHistory()
{
	// A maximum of 0 empties every window's history; the real maximum follows.
	PostMaximum(0);
	snooze(1000);
	// This is the maximum last chosen in the menu or entered with Enter; text still being typed
	// does not count yet.
	PostMaximum(fMaxHistory);
	fClearHistView->SetText("Cleared!");
}


void
PrefWindow::PostMaximum(int32 maximum)
{
	BMessage update(kMsgUpdateMaxHistory);
	update.AddInt32(kFieldMaxHistory, maximum);
	be_app->PostMessage(&update);
}


int32
PrefWindow::TypedMaximum() const
{
	// strtol stops at the first character that is not part of the number, so "25 items" gives 25
	// and text without a leading number gives 0.
	return static_cast<int32>(std::strtol(fMaxHistoryText->Text(), NULL, 10));
}


void
PrefWindow::UseAndClose()
{
	{
		std::lock_guard<SharedPreferences> guard(*fPrefs);
		fPrefs->SetInt32(SettingsKeys::kPrefTab, fTabView->Selection());
		fPrefs->Save();
	}
	Quit();
}


void
PrefWindow::SavePreferences()
{
	fMaxHistory = TypedMaximum();
	BMessage update(kMsgUpdateMaxHistory);
	update.AddInt32(kFieldMaxHistory, fMaxHistory);
	// Every shell window saves its own store as it applies the maximum. The application answers
	// once all have, and this store is saved after them, so the file keeps these options.
	if (BMessenger(be_app).SendMessage(&update, this) != B_OK)
		StoreAndClose();
}


void
PrefWindow::StoreAndClose()
{
	{
		std::lock_guard<SharedPreferences> guard(*fPrefs);
		fPrefs->SetInt32(SettingsKeys::kMaxHistory, fMaxHistory);
		for (const Toggle& toggle : Toggles())
			fPrefs->SetBool(toggle.option->key, this->*toggle.copy);
		fPrefs->SetString(SettingsKeys::kWindowLook, fWindowLook.String());
		fPrefs->SetInt32(SettingsKeys::kPrefTab, fTabView->Selection());
		fPrefs->Save();
	}
	Quit();
}
