// Built and shown on the application's thread; the alert then runs on its own thread.
#ifndef TAMBLET_ABOUT_BOX_H
#define TAMBLET_ABOUT_BOX_H

#include <String.h>

class BAlert;

// The About alert: the program's name and version in large type, the build, and buttons to the
// maker's web page and e-mail address.
class AboutBox {
public:
	enum Button {
		kWeb = 0,
		kEmail = 1,
		kOK = 2
	};

	// The whole text; its first line is the name, a blank and the version.
	static BString Text();
	// The day the program was built, as "Jan 18 2007".
	static BString BuildDate();
	// The alert, styled and ready for Go; Escape presses "OK".
	static BAlert* Build();
};

#endif
