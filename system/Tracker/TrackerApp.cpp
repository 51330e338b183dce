#include "TrackerApp.h"

#include <cstring>
#include <unistd.h>

#include <Alert.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Roster.h>

#include "AddOnHost.h"
#include "DesktopOpener.h"
#include "FileSearch.h"

namespace {

const char* const kSignature = "application/x-vnd.Be-TRAK";

} // namespace

TrackerApp::TrackerApp()
	:
	BApplication(kSignature),
	fStartedWithWork(false),
	fFailed(false),
	fAddOnsRunning(0)
{
}

void TrackerApp::ArgvReceived(int32 argc, char** argv)
{
	if (IsLaunching())
		fStartedWithWork = true;
	if (argc >= 2 && strcmp(argv[1], "--add-on") == 0) {
		thread_id thread;
		if (AddOnHost::Start(argc - 2, argv + 2, BMessenger(this), &thread) == B_OK)
			fAddOnsRunning++;
		else
			fFailed = true;
		return;
	}
	for (int32 i = 1; i < argc; i++)
		Open(argv[i]);
}

void TrackerApp::RefsReceived(BMessage* message)
{
	if (IsLaunching())
		fStartedWithWork = true;
	entry_ref ref;
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
		Open(ref.Path());
}

void TrackerApp::MessageReceived(BMessage* message)
{
	if (message->what == AddOnHost::kAddOnDone) {
		AddOnDone(message);
		return;
	}
	if (message->what == kFindMessage) {
		if (IsLaunching())
			fStartedWithWork = true;
		FindFiles();
		return;
	}
	BApplication::MessageReceived(message);
}

// Started for work, it ends when the work is done; started for nothing, it stays to serve
// messages by signature unless another one already does.
void TrackerApp::ReadyToRun()
{
	if (!fStartedWithWork && !ServesTheSignature())
		PostMessage(B_QUIT_REQUESTED);
	QuitWhenDone();
}

void TrackerApp::AddOnDone(BMessage* message)
{
	int32 thread = -1;
	// The thread has posted its last message and is ending.
	if (message->FindInt32("thread", &thread) == B_OK)
		wait_for_thread(thread, NULL);
	fAddOnsRunning--;
	QuitWhenDone();
}

void TrackerApp::QuitWhenDone()
{
	if (fStartedWithWork && fAddOnsRunning == 0)
		PostMessage(B_QUIT_REQUESTED);
}

// Without a search program the user who asked is told so in an alert, not only on standard
// error, which nobody sees when a menu started the search.
void TrackerApp::FindFiles()
{
	status_t status = FileSearch::Open();
	if (status == B_OK)
		return;
	fFailed = true;
	if (status == B_ENTRY_NOT_FOUND) {
		BAlert* alert = new BAlert("Tracker", kNoSearchProgramText, "OK", NULL, NULL,
			B_WIDTH_AS_USUAL, B_WARNING_ALERT);
		alert->SetShortcut(0, B_ESCAPE);
		alert->Go();
	}
}

void TrackerApp::Open(const char* path)
{
	if (DesktopOpener::Open(path) != B_OK)
		fFailed = true;
}

bool TrackerApp::ServesTheSignature() const
{
	return be_roster->TeamFor(kSignature) == getpid();
}
