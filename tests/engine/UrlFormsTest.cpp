#include <gtest/gtest.h>

#include <string>

#include <Errors.h>

#include "Colors.h"
#include "UrlForms.h"

namespace {

TEST(UrlFormsTest, EachFormGivesItsSchemeAndTheUrlItsApplicationExpects)
{
	const struct {
		const char* command;
		const char* url;
		const char* scheme;
	} cases[] = {
		{"url://Example.org/Path", "Example.org/Path", "http"},
		{"URL://example.org", "example.org", "http"},
		{"url://", "", "http"},
		{"mailto:someone@example.org", "mailto:someone@example.org", "email"},
		{"MailTo:x", "MailTo:x", "email"},
		{"http://example.org/a", "http://example.org/a", "http"},
		{"HTTP://Example.ORG/A", "HTTP://Example.ORG/A", "http"},
		{"https://example.org", "https://example.org", "https"},
		{"www.example.org", "http://www.example.org", "http"},
		{"WWW.Example.org", "http://WWW.Example.org", "http"},
		{"ftp://ftp.example.org/pub", "ftp://ftp.example.org/pub", "ftp"},
		{"ftp.example.org", "ftp://ftp.example.org", "ftp"},
		{"beshare://host/BESHARE://room", "host/room", "beshare"},
		{"beshare://", "", "beshare"},
		{"rtsp://media.example.org/s", "rtsp://media.example.org/s", "rtsp"},
		{"news://news.example.org", "news://news.example.org", "news"},
		{"telnet://bbs.example.org", "telnet://bbs.example.org", "telnet"},
		{"audio://stream.example.org", "http://stream.example.org", "audiostream"},
		{"audio://HTTP://stream.example.org", "HTTP://stream.example.org", "audiostream"},
		{"audio://", "http://", "audiostream"},
		// Only the beginning decides; the rest is handed over as typed, blanks and all.
		{"http://a b; rm -rf x", "http://a b; rm -rf x", "http"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		const std::optional<UrlLaunch> launch = UrlForms::Recognise(test.command);
		ASSERT_TRUE(launch.has_value());
		EXPECT_STREQ(launch->url.String(), test.url);
		EXPECT_STREQ(launch->scheme.String(), test.scheme);
	}
}

TEST(UrlFormsTest, OtherTextsAreNoUrls)
{
	for (const char* command : {"", "wwwexample.org", "ftpserver", "ftp:/x", " http://example.org",
			"http:/example.org", "mail:x", "dir://", "file:///tmp", "https:/x", "audio:/x",
			"url:/x", "www", "ls http://example.org"}) {
		SCOPED_TRACE(command);
		EXPECT_FALSE(UrlForms::Recognise(command).has_value());
	}
}

TEST(UrlFormsTest, SchemesSelectTheirTypeAndWayOfHandingOver)
{
	const struct {
		const char* scheme;
		const char* type;
		bool startMessage;
	} cases[] = {
		{"http", "application/x-vnd.Be.URL.http", false},
		{"https", "application/x-vnd.Be.URL.https", false},
		{"ftp", "application/x-vnd.Be.URL.ftp", false},
		{"email", "text/x-email", false},
		{"beshare", "application/x-vnd.Sugoi-BeShare", false},
		{"rtsp", "application/x-vnd.Be.URL.rtsp", false},
		{"news", "application/x-vnd.Be.URL.news", false},
		{"telnet", "application/URL: telnet", false},
		{"audiostream", "audio/x-scpls", true},
		{"gopher", "application/x-vnd.Be.URL.http", false},
		{"HTTPS", "application/x-vnd.Be.URL.http", false},
		{"", "application/x-vnd.Be.URL.http", false},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.scheme);
		EXPECT_STREQ(UrlForms::TypeOfScheme(test.scheme), test.type);
		EXPECT_EQ(UrlForms::TakesStartMessage(test.scheme), test.startMessage);
	}
}

TEST(UrlFormsTest, LaunchResultsHaveTheirWording)
{
	const char* const unknown = "UNKNOWN ERROR. There could be a problem with the desktop's MIME "
		"associations.";
	const struct {
		const char* scheme;
		status_t result;
		std::string text;
		rgb_color colour;
	} cases[] = {
		{"http", B_OK, "Launching URL: http", greenCol},
		{"email", B_ALREADY_RUNNING, "Launching URL: email", greenCol},
		{"beshare", B_BAD_VALUE, "Error launching beshare URL: B_BAD_VALUE (the preferred app "
			"only accepts command-line arguments, no messages. Try a shell command instead.)",
			redCol},
		{"email", B_LAUNCH_FAILED,
			"Error launching email URL: B_LAUNCH_FAILED (the preferred app failed to launch)",
			redCol},
		{"ftp", B_LAUNCH_FAILED_NO_PREFERRED_APP,
			std::string("Error launching ftp URL: ") + unknown, redCol},
		{"gopher", B_ERROR, std::string("Error launching gopher URL: ") + unknown, redCol},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.text);
		const StatusLine status = UrlForms::LaunchStatus(test.scheme, test.result);
		EXPECT_EQ(status.text.String(), test.text);
		EXPECT_TRUE(status.colour == test.colour);
	}
}

}
