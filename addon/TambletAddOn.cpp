/*
 * Shows an alert from the constructor, opens the installed help page if the first button is
 * pressed, and queues the quit that ends the later Run.
 */
#include "TambletAddOn.h"

#include <Alert.h>
#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Roster.h>

const char* const kAddOnSignature = "application/x-vnd.tessel.Tamblet.add-on";

namespace {

const char* const kHelpText = "Tracker add-on for Tamblet.\n\nTo install, please move it to\n"
	"\"" TAMBLET_ADDON_DIR "\"\n\n"
	"This add-on can't be used without the installed main Tamblet application.\n";

// The page installed with the program, in place of the platform's own documentation.
const char* const kHelpPage = "file://" TAMBLET_DOC_DIR "/add-on.html";

void OpenHelpPage()
{
	BMessage argv(B_ARGV_RECEIVED);
	// The first string fills the program-name place, so the page is the second.
	argv.AddString("argv", "app");
	argv.AddString("argv", kHelpPage);
	argv.AddInt32("argc", 2);
	be_roster->Launch("text/html", &argv);
}

} // namespace

TambletAddOn::TambletAddOn()
	:
	BApplication(kAddOnSignature)
{
	BAlert* alert = new BAlert("Tamblet add-on", kHelpText, "Help", "OK", NULL,
		B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->SetShortcut(1, B_ESCAPE);
	if (alert->Go() == 0)
		OpenHelpPage();
	// Queued before the loop starts, so Run handles it and returns.
	PostMessage(B_QUIT_REQUESTED);
}
