#include "AboutBox.h"

#include <Alert.h>
#include <Font.h>
#include <TextView.h>

#include "Colors.h"
#include "SettingsCheck.h"

namespace {

const char* const kName = "Tamblet";
constexpr float kNameSize = 18;
constexpr float kVersionSize = 16;
const char* const kNotice = "Copyright (c) tessel.\nDistributed under the MIT License.\n";

}


BString
AboutBox::BuildDate()
{
	// The compiler pads a one-digit day with a blank ("Jan  8 2007").
	BString date(__DATE__);
	date.ReplaceAll("  ", " ");
	return date;
}


BString
AboutBox::Text()
{
	BString text;
	// The build line names the system the program was built for, as the build found it.
	text << kName << " " << SettingsCheck::kVersion << "\n\nBuilt on " << BuildDate() << " for "
		<< TAMBLET_BUILD_PLATFORM << "\n\n" << kNotice;
	return text;
}


BAlert*
AboutBox::Build()
{
	BAlert* alert = new BAlert(kName, Text().String(), "Web", "Email", "OK", B_WIDTH_AS_USUAL,
		B_INFO_ALERT);
	alert->SetShortcut(kOK, B_ESCAPE);

	BTextView* view = alert->TextView();
	view->SetStylable(true);
	int32 nameEnd = BString(kName).Length() + 1;
	int32 versionEnd = nameEnd + BString(SettingsCheck::kVersion).Length();
	BFont font(be_plain_font);
	font.SetFace(B_BOLD_FACE);
	font.SetSize(kNameSize);
	view->SetFontAndColor(0, nameEnd, &font, B_FONT_ALL);
	font.SetSize(kVersionSize);
	view->SetFontAndColor(nameEnd, versionEnd, &font, B_FONT_ALL, &blueCol);
	return alert;
}
