#include "UrlForms.h"

#include <cstring>

#include <Errors.h>

#include "Colors.h"

namespace {

// What a recognised prefix does to the command before it is handed over.
enum class UrlEdit {
	kNone,
	kRemovePrefix,
	kPrependHttp,
	kPrependFtp,
	kRemoveEveryBeshare,
	kAudioStream
};

struct UrlForm {
	const char* prefix;
	UrlEdit edit;
	const char* scheme;
};

// Tested in this order; "https://" must not be taken for "http://", nor "ftp://" for "ftp.".
const UrlForm kUrlForms[] = {
	{"url://", UrlEdit::kRemovePrefix, "http"},
	{"mailto:", UrlEdit::kNone, "email"},
	{"http://", UrlEdit::kNone, "http"},
	{"https://", UrlEdit::kNone, "https"},
	{"www.", UrlEdit::kPrependHttp, "http"},
	{"ftp://", UrlEdit::kNone, "ftp"},
	{"ftp.", UrlEdit::kPrependFtp, "ftp"},
	{"beshare://", UrlEdit::kRemoveEveryBeshare, "beshare"},
	{"rtsp://", UrlEdit::kNone, "rtsp"},
	{"news://", UrlEdit::kNone, "news"},
	{"telnet://", UrlEdit::kNone, "telnet"},
	{"audio://", UrlEdit::kAudioStream, "audiostream"},
};

struct SchemeType {
	const char* scheme;
	const char* type;
};

const SchemeType kSchemeTypes[] = {
	{"http", "application/x-vnd.Be.URL.http"},
	{"https", "application/x-vnd.Be.URL.https"},
	{"ftp", "application/x-vnd.Be.URL.ftp"},
	{"email", "text/x-email"},
	{"beshare", "application/x-vnd.Sugoi-BeShare"},
	{"rtsp", "application/x-vnd.Be.URL.rtsp"},
	{"news", "application/x-vnd.Be.URL.news"},
	{"telnet", "application/URL: telnet"},
	{"audiostream", "audio/x-scpls"},
};

const char* const kAudioStreamScheme = "audiostream";

bool
StartsWithIgnoringCase(const BString& text, const char* prefix)
{
	return text.ICompare(prefix, strlen(prefix)) == 0;
}

BString
EditedUrl(BString command, const UrlForm& form)
{
	switch (form.edit) {
		case UrlEdit::kNone:
			break;
		case UrlEdit::kRemovePrefix:
			command.Remove(0, strlen(form.prefix));
			break;
		case UrlEdit::kPrependHttp:
			command.Prepend("http://");
			break;
		case UrlEdit::kPrependFtp:
			command.Prepend("ftp://");
			break;
		case UrlEdit::kRemoveEveryBeshare:
			command.IReplaceAll(form.prefix, "");
			break;
		case UrlEdit::kAudioStream:
			command.Remove(0, strlen(form.prefix));
			if (!StartsWithIgnoringCase(command, "http://"))
				command.Prepend("http://");
			break;
	}
	return command;
}

const char*
LaunchFailureReason(status_t result)
{
	switch (result) {
		case B_BAD_VALUE:
			return "B_BAD_VALUE (the preferred app only accepts command-line arguments, no "
				"messages. Try a shell command instead.)";
		case B_LAUNCH_FAILED:
			return "B_LAUNCH_FAILED (the preferred app failed to launch)";
		default:
			return "UNKNOWN ERROR. There could be a problem with the desktop's MIME associations.";
	}
}

}


std::optional<UrlLaunch>
UrlForms::Recognise(const BString& command)
{
	for (const UrlForm& form : kUrlForms) {
		if (StartsWithIgnoringCase(command, form.prefix))
			return UrlLaunch{EditedUrl(command, form), form.scheme};
	}
	return std::nullopt;
}


const char*
UrlForms::TypeOfScheme(const BString& scheme)
{
	for (const SchemeType& entry : kSchemeTypes) {
		if (scheme == entry.scheme)
			return entry.type;
	}
	return kSchemeTypes[0].type;
}


bool
UrlForms::TakesStartMessage(const BString& scheme)
{
	return scheme == kAudioStreamScheme;
}


StatusLine
UrlForms::LaunchStatus(const BString& scheme, status_t result)
{
	if (result == B_OK || result == B_ALREADY_RUNNING)
		return {BString("Launching URL: ").Append(scheme), greenCol};
	BString error("Error launching ");
	error << scheme << " URL: " << LaunchFailureReason(result);
	return {error, redCol};
}
