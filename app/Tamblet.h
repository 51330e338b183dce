// Runs on the main thread, which runs its loop; it calls into a shell window only with that
// window locked. SetBubbleHelp is called from any thread.
#ifndef TAMBLET_TAMBLET_H
#define TAMBLET_TAMBLET_H

#include <functional>
#include <mutex>

#include <Alert.h>
#include <Application.h>
#include <Messenger.h>
#include <String.h>

#include "Preferences.h"
#include "SharedPreferences.h"

class BFilePanel;
class BubbleHelper;
class BView;
class BWindow;
class ShellWindow;

// The application: opens, numbers and places the shell windows, hands documents from other
// programs to one of them, and keeps every window's options and history in step.
class TambletApp : public BApplication {
public:
	static constexpr const char* kSignature = "application/x-vnd.tessel.Tamblet";
	// The maker's web page (the command of a first start and the About box's "Web") and e-mail.
	static constexpr const char* kWebPage = "http://www.tessel.org/tamblet";
	static constexpr const char* kEmail = "mailto:tamblet@tessel.org";
	static constexpr const char* kTrackerSignature = "application/x-vnd.Be-TRAK";

	// Shows the start-up alert the settings call for and opens window 1.
	TambletApp();
	// Marks the run as ended in the settings file.
	~TambletApp() override;

	// Ends the help bubbles before the windows, the bubble's among them, are closed.
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	void RefsReceived(BMessage* message) override;
	// Shows the About box and waits for it; "Web" and "Email" launch through the shell window
	// that was active when it opened.
	void AboutRequested() override;

	// The one way views register (a text) or remove (NULL) their help texts.
	virtual void SetBubbleHelp(BView* view, const char* text);
	// Shows an alert with one button and returns once it is closed.
	virtual void ThrowAlert(const char* text, const char* button, alert_type type);

	ShellWindow* NewShellWindow();
	// The first active shell window, else whatever window stands first.
	BWindow* ActiveShellWin();

private:
	void FindHomeDir();
	void ShowStartupAlert();
	BRect NextWindowFrame();
	ShellWindow* LastShellWindowHere(int32* count);
	// Calls with each shell window locked.
	void ForEachShellWindow(const std::function<void(ShellWindow*)>& call);
	bool Broadcast(BMessage* message);
	void LaunchThrough(const BMessenger& window, const char* url, const char* scheme);
	void ShowFilePanel(BMessage* request);
	void TakeFilePanelChoice(BMessage* choice);

	BFilePanel* fFilePanel;
	// The shell window that asked for the panel last: it takes the choice.
	BMessenger fPanelRequester;
	bool fPanelCreated;
	std::mutex fBubbleHelperLock;
	BubbleHelper* fBubbleHelper;
	BString fHomeDir;
	uint32 fWindowCount;
	// The settings file is read once at start: the first window takes the record as loaded
	// (before the start-up check drops "winsize" from a file of another version), and the
	// application's store keeps only the fields it reads.
	std::shared_ptr<SharedPreferences> fFirstWindowPrefs;
	Preferences fPrefs;
};

#endif
