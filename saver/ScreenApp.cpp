/*
 * Shows one alert with the name, version, licence and install folder, then ends the application.
 * All of it starts in the constructor: the alert blocks until it is dismissed, and the quit
 * message posted afterwards waits in the queue until the application runs its message loop.
 */
#include "ScreenApp.h"

#include <cstring>

#include <Alert.h>
#include <FindDirectory.h>
#include <Font.h>
#include <Path.h>
#include <TextView.h>

#include "SaverColors.h"

namespace {

const char* const kHeading = "Nocturo Screensaver";
const char* const kVersion = "\nversion 0.2 alpha\n\n";
const char* const kNotice = "Copyright (c) tessel.\nDistributed under the MIT licence.\n\n";

// The user's screen-saver folder, which the saver host searches first.
BString
InstallText()
{
	BPath data;
	// Stands in the text as written when the folder lookup fails; nothing expands the tilde.
	BString folder("~/.local/share");
	if (find_directory(B_USER_DATA_DIRECTORY, &data) == B_OK)
		folder = data.Path();
	BString text("To install, move me to\n\"");
	text << folder << "/kit/add-ons/Screen Savers\"\n\n";
	return text;
}

BFont
BoldPlainFont(float size)
{
	BFont font(be_plain_font);
	font.SetSize(size);
	font.SetFace(B_BOLD_FACE);
	return font;
}

} // namespace


ScreenApp::ScreenApp()
	:
	BApplication("application/x-vnd.tessel.nocturo")
{
	AboutRequested();
	PostMessage(B_QUIT_REQUESTED);
}


void
ScreenApp::AboutRequested()
{
	BString text;
	text << kHeading << kVersion << kNotice << InstallText();
	BAlert* alert = new BAlert("tessel", text.String(), "Gotcha!", NULL, NULL, B_WIDTH_AS_USUAL,
		B_INFO_ALERT);
	alert->SetShortcut(0, B_ESCAPE);

	BTextView* view = alert->TextView();
	// Without this, a font set for a range would apply to the whole text.
	view->SetStylable(true);
	// Style ranges are byte offsets that follow the order of the joined strings: the heading is 0
	// to 19, the version 19 to 39.
	const int32 headingEnd = static_cast<int32>(strlen(kHeading));
	const int32 versionEnd = headingEnd + static_cast<int32>(strlen(kVersion));
	const BFont heading = BoldPlainFont(18);
	view->SetFontAndColor(0, headingEnd, &heading);
	const BFont version = BoldPlainFont(16);
	view->SetFontAndColor(headingEnd, versionEnd, &version, B_FONT_ALL, &blueCol);
	alert->Go();
}
