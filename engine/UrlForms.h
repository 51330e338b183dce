// Pure functions of constant tables: call them on any thread.
#ifndef TAMBLET_URL_FORMS_H
#define TAMBLET_URL_FORMS_H

#include <optional>

#include <String.h>
#include <SupportDefs.h>

#include "Outcome.h"

// The twelve URL forms a command may begin with, the scheme each stands for, and what each
// scheme's launch is called. A scheme is a short lower-case word: "http", "email", "audiostream".
class UrlForms {
public:
	// The URL and scheme of a command that begins with one of the forms' prefixes (in any letter
	// case, the first matching form deciding), brought into the form its application expects;
	// nothing for any other command.
	static std::optional<UrlLaunch> Recognise(const BString& command);
	// The content type whose preferred application takes URLs of the scheme; an unknown scheme
	// is taken as "http".
	static const char* TypeOfScheme(const BString& scheme);
	// A stream is handed over in a start-up message where its application takes one; URLs of
	// every other scheme go as the one argument.
	static bool TakesStartMessage(const BString& scheme);
	// The status line after a launch with the result, B_OK and B_ALREADY_RUNNING meaning it went.
	static StatusLine LaunchStatus(const BString& scheme, status_t result);
};

#endif
