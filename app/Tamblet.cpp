#include "Tamblet.h"

#include <cstdio>
#include <utility>

#include <AppDefs.h>
#include <Entry.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <InterfaceDefs.h>
#include <Path.h>
#include <Window.h>

#include "AboutBox.h"
#include "BubbleHelper.h"
#include "MessageCodes.h"
#include "SettingsCheck.h"
#include "SettingsKeys.h"
#include "ShellWindow.h"

namespace {

const BRect kDefaultFrame(30, 30, 350, 100);
// A new window steps this far right and down from the last one.
constexpr float kCascade = 15;


// What the application reads of its store before the run ends: the run markers and the first
// window's frame. At its end it reloads the whole file.
BMessage
ApplicationFields(const BMessage& record)
{
	BMessage fields(record.what);
	for (const char* name : {SettingsKeys::kEnded, SettingsKeys::kVersion, SettingsKeys::kFrame}) {
		type_code type;
		bool fixedSize;
		const void* data;
		ssize_t size;
		if (record.GetInfo(name, &type, &fixedSize) != B_OK)
			continue;
		for (int32 index = 0; record.FindData(name, type, index, &data, &size) == B_OK; index++)
			fields.AddData(name, type, data, size, fixedSize);
	}
	return fields;
}

}


TambletApp::TambletApp()
	:
	BApplication(kSignature),
	fFilePanel(NULL),
	fPanelCreated(false),
	fBubbleHelper(NULL),
	fWindowCount(0),
	fFirstWindowPrefs(std::make_shared<SharedPreferences>()),
	fPrefs(ApplicationFields(*fFirstWindowPrefs))
{
	FindHomeDir();
	ShowStartupAlert();
	NewShellWindow();
}


TambletApp::~TambletApp()
{
	SettingsCheck::WriteEndMarkers(&fPrefs);
	if (fPanelCreated)
		delete fFilePanel;
	delete fBubbleHelper;
}


bool
TambletApp::QuitRequested()
{
	{
		std::lock_guard<std::mutex> guard(fBubbleHelperLock);
		delete fBubbleHelper;
		fBubbleHelper = NULL;
	}
	return BApplication::QuitRequested();
}


void
TambletApp::FindHomeDir()
{
	BPath home;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK) {
		fHomeDir = home.Path();
		return;
	}
	fHomeDir = "/boot/home";
	std::fprintf(stderr, "Error detecting user homedir path, setting to /boot/home .\n");
}


void
TambletApp::ShowStartupAlert()
{
	switch (SettingsCheck::AtStartup(&fPrefs)) {
		case StartupAlert::kWelcome:
			ThrowAlert(SettingsCheck::kWelcomeText, SettingsCheck::kWelcomeButton, B_IDEA_ALERT);
			break;
		case StartupAlert::kVersion:
			ThrowAlert(SettingsCheck::VersionText().c_str(), SettingsCheck::kVersionButton,
				B_WARNING_ALERT);
			break;
		case StartupAlert::kNone:
			break;
	}
}


void
TambletApp::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgNewWindow:
		case B_SILENT_RELAUNCH:
			NewShellWindow();
			break;
		case kMsgOpenFilePanel:
			ShowFilePanel(message);
			break;
		case kMsgFilePanelChoice:
			TakeFilePanelChoice(message);
			break;
		default:
			if (!Broadcast(message))
				BApplication::MessageReceived(message);
	}
}


namespace {

BString
StringField(BMessage* message, const char* name)
{
	const char* value;
	return BString(message->FindString(name, &value) == B_OK ? value : "");
}


bool
BoolField(BMessage* message, const char* name)
{
	bool value = false;
	message->FindBool(name, &value);
	return value;
}

}


// Each option message changes its one option in every shell window. False for a message that is
// none of them.
bool
TambletApp::Broadcast(BMessage* message)
{
	if (const ShellWindow::BoolOption* option = ShellWindow::OptionOfUpdate(message->what)) {
		bool on = BoolField(message, option->field);
		ForEachShellWindow([&](ShellWindow* w) { (w->*option->apply)(on); });
		return true;
	}
	switch (message->what) {
		case kMsgUpdateHistory: {
			BString command = StringField(message, kFieldNewCommand);
			ForEachShellWindow([&](ShellWindow* w) { w->UpdateHistory(command.String()); });
			return true;
		}
		case kMsgUpdateMaxHistory: {
			int32 maximum = 0;
			message->FindInt32(kFieldMaxHistory, &maximum);
			ForEachShellWindow([&](ShellWindow* w) { w->UpdateMaxHist(maximum); });
			// The preferences window saves its store only after every window saved its own.
			if (message->ReturnAddress().IsValid())
				message->SendReply(kMsgMaximumApplied);
			return true;
		}
		case kMsgUpdateWindowLook: {
			BString look = StringField(message, kFieldWindowLook);
			ForEachShellWindow([&](ShellWindow* w) { w->SetTheWinType(look.String()); });
			return true;
		}
		default:
			return false;
	}
}


void
TambletApp::ForEachShellWindow(const std::function<void(ShellWindow*)>& call)
{
	for (int32 index = 0; index < CountWindows(); index++) {
		ShellWindow* window = dynamic_cast<ShellWindow*>(WindowAt(index));
		if (window == NULL || !window->Lock())
			continue;
		call(window);
		window->Unlock();
	}
}


void
TambletApp::RefsReceived(BMessage* message)
{
	int32 count = 0;
	ShellWindow* receiver = LastShellWindowHere(&count);
	if (count != 1)
		receiver = NewShellWindow();
	if (!receiver->Lock())
		return;
	receiver->AddFileRefs(message);
	receiver->Unlock();
	receiver->Activate(true);
}


// The last shell window of the current workspace, and how many there are.
ShellWindow*
TambletApp::LastShellWindowHere(int32* count)
{
	ShellWindow* last = NULL;
	*count = 0;
	uint32 here = 1u << current_workspace();
	for (int32 index = 0; BWindow* window = WindowAt(index); index++) {
		ShellWindow* shell = dynamic_cast<ShellWindow*>(window);
		if (shell != NULL && (shell->Workspaces() & here) != 0) {
			last = shell;
			(*count)++;
		}
	}
	return last;
}


ShellWindow*
TambletApp::NewShellWindow()
{
	fWindowCount++;
	return new ShellWindow(NextWindowFrame(), fWindowCount, fHomeDir,
		std::move(fFirstWindowPrefs));
}


BRect
TambletApp::NextWindowFrame()
{
	if (CountWindows() == 0) {
		BRect frame;
		return fPrefs.FindRect(SettingsKeys::kFrame, &frame) == B_OK ? frame : kDefaultFrame;
	}
	int32 count = 0;
	BWindow* reference = LastShellWindowHere(&count);
	if (reference == NULL)
		reference = WindowAt(0);
	BRect frame = reference->Frame();
	frame.OffsetBy(kCascade, kCascade);
	return frame;
}


BWindow*
TambletApp::ActiveShellWin()
{
	for (int32 index = 0; BWindow* window = WindowAt(index); index++) {
		if (dynamic_cast<ShellWindow*>(window) != NULL && window->IsActive())
			return window;
	}
	return WindowAt(0);
}


// The panel is made at the first request, in the work directory of the window that asked; later
// requests show it where the user left it.
void
TambletApp::ShowFilePanel(BMessage* request)
{
	if (BWindow* asking = ActiveShellWin(); dynamic_cast<ShellWindow*>(asking) != NULL)
		fPanelRequester = BMessenger(asking);
	if (!fPanelCreated) {
		fPanelCreated = true;
		entry_ref workDir;
		request->FindRef(kFieldWorkDir, &workDir);
		BMessage choice(kMsgFilePanelChoice);
		fFilePanel = new BFilePanel(B_OPEN_PANEL, NULL, &workDir,
			B_FILE_NODE | B_DIRECTORY_NODE, true, &choice, NULL, false, true);
	}
	fFilePanel->Show();
}


// The choice goes to the shell window that asked for the panel: while the panel is in front no
// shell window is active, and the window the desktop activates once it hides need not be the one
// that asked. Without that window, the active shell window; never a window of another kind.
void
TambletApp::TakeFilePanelChoice(BMessage* choice)
{
	BMessenger receiver = fPanelRequester;
	if (!receiver.LockTarget()) {
		receiver = BMessenger(ActiveShellWin());
		if (!receiver.LockTarget())
			return;
	}
	BLooper* looper = NULL;
	receiver.Target(&looper);
	if (ShellWindow* shell = dynamic_cast<ShellWindow*>(looper))
		shell->AddFileRefs(choice);
	looper->Unlock();
}


void
TambletApp::AboutRequested()
{
	// A messenger, not the window: the window may close while the alert is open.
	BMessenger window(ActiveShellWin());
	switch (AboutBox::Build()->Go()) {
		case AboutBox::kWeb:
			LaunchThrough(window, kWebPage, "http");
			break;
		case AboutBox::kEmail:
			LaunchThrough(window, kEmail, "email");
			break;
	}
}


// The launch reports in the window's status line; it needs a shell window that is still open.
void
TambletApp::LaunchThrough(const BMessenger& window, const char* url, const char* scheme)
{
	if (!window.LockTarget())
		return;
	BLooper* looper = NULL;
	window.Target(&looper);
	if (ShellWindow* shell = dynamic_cast<ShellWindow*>(looper))
		shell->LaunchURLs(url, scheme);
	looper->Unlock();
}


void
TambletApp::SetBubbleHelp(BView* view, const char* text)
{
	std::lock_guard<std::mutex> guard(fBubbleHelperLock);
	if (fBubbleHelper == NULL && text != NULL)
		fBubbleHelper = new BubbleHelper();
	if (fBubbleHelper != NULL)
		fBubbleHelper->SetHelp(view, text);
}


void
TambletApp::ThrowAlert(const char* text, const char* button, alert_type type)
{
	BAlert* alert = new BAlert("alert", text, button, NULL, NULL, B_WIDTH_FROM_LABEL, type);
	alert->Go();
}
