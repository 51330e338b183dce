/*
 * These tests check which typed texts count as URLs, which handler each one reaches and with what
 * argument. Handlers that record their arguments are installed for the schemes, SearchURLs is
 * called on the window, and the test waits for the recording because the handler is a separate
 * program. Texts that only resemble a URL must come back with B_ERROR and leave the status alone.
 */
#include <string>
#include <vector>

#include "Colors.h"
#include "ShellWindow.h"
#include "support/EngineFixture.h"
#include "support/PinnedHandlers.h"

namespace {

const bigtime_t kPatience = 10000000;

PinnedHandlers* const handlers = PinnedHandlers::Install([](RecordingDesktop& desktop) {
	// Each handler is named after its scheme, so "ftp" is registered for "x-scheme-handler/ftp"
	// and the tables can use the scheme as the recorder's key.
	for (const char* scheme : {"http", "https", "ftp", "rtsp", "news", "telnet", "mailto"})
		desktop.AddHandler(scheme, "%u", {std::string("x-scheme-handler/") + scheme});
	desktop.AddHandler("beshare", "%u", {"application/x-vnd.Sugoi-BeShare"});
	desktop.AddHandler("playlist", "%u", {"audio/x-scpls"});
});

class UrlLauncherTest : public EngineFixture {};

TEST_F(UrlLauncherTest, TwelvePrefixesReachTheirSchemesHandler)
{
	StartWith();
	RecordingDesktop& recorder = PinnedHandlers::Desktop();
	struct Case {
		const char* command;
		const char* handler;
		const char* argument;
		const char* status;
	} cases[] = {
		{"url://Example.org/Path", "http", "Example.org/Path", "Launching URL: http"},
		{"URL://example.org", "http", "example.org", "Launching URL: http"},
		{"mailto:someone@example.org", "mailto", "mailto:someone@example.org",
			"Launching URL: email"},
		{"http://example.org/a", "http", "http://example.org/a", "Launching URL: http"},
		{"HTTP://Example.ORG/A", "http", "HTTP://Example.ORG/A", "Launching URL: http"},
		{"https://example.org", "https", "https://example.org", "Launching URL: https"},
		{"www.example.org", "http", "http://www.example.org", "Launching URL: http"},
		{"ftp://ftp.example.org/pub", "ftp", "ftp://ftp.example.org/pub", "Launching URL: ftp"},
		{"ftp.example.org", "ftp", "ftp://ftp.example.org", "Launching URL: ftp"},
		{"beshare://host/BESHARE://room", "beshare", "host/room", "Launching URL: beshare"},
		{"beshare://", "beshare", "", "Launching URL: beshare"},
		{"rtsp://media.example.org/s", "rtsp", "rtsp://media.example.org/s",
			"Launching URL: rtsp"},
		{"news://news.example.org", "news", "news://news.example.org", "Launching URL: news"},
		{"telnet://bbs.example.org", "telnet", "telnet://bbs.example.org",
			"Launching URL: telnet"},
		// The playlist application is a desktop program: it gets the stream as its argument.
		{"audio://stream.example.org", "playlist", "http://stream.example.org",
			"Launching URL: audiostream"},
		{"audio://http://stream.example.org", "playlist", "http://stream.example.org",
			"Launching URL: audiostream"},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.command);
		// Several cases share the "http" handler, so the count must be read before the search. The
		// case then expects exactly one call more.
		const size_t before = test.handler != nullptr ? recorder.Calls(test.handler).size() : 0;
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) { return shell->SearchURLs(test.command); }),
			B_OK);
		EXPECT_EQ(StatusText(window), test.status);
		EXPECT_TRUE(SameColor(StatusColor(window), test.handler != nullptr ? greenCol : redCol));
		if (test.handler == nullptr)
			continue;
		std::vector<RecordingDesktop::Call> calls
			= recorder.WaitForCalls(test.handler, before + 1, kPatience);
		ASSERT_EQ(calls.size(), before + 1);
		EXPECT_EQ(calls.back(), RecordingDesktop::Call{test.argument});
	}
}

TEST_F(UrlLauncherTest, OtherTextsAreNoUrls)
{
	StartWith();
	for (const char* command : {"wwwexample.org", "ftpserver", "ftp:/x", " http://example.org",
			"http:/example.org", "mail:x", "dir://", "file:///tmp", "https:/x", "audio:/x"}) {
		SCOPED_TRACE(command);
		OnWindow([&](ShellWindow* shell) {
			shell->DisplayStatus("untouched", yelCol, false);
			return B_OK;
		});
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) { return shell->SearchURLs(command); }),
			B_ERROR);
		EXPECT_EQ(StatusText(window), "untouched");
	}
}

TEST_F(UrlLauncherTest, HomeInUrlArrivesExpanded)
{
	StartWith();
	RecordingDesktop& recorder = PinnedHandlers::Desktop();
	const size_t before = recorder.Calls("http").size();
	Enter("http://example.org/~user");
	std::vector<RecordingDesktop::Call> calls
		= recorder.WaitForCalls("http", before + 1, kPatience);
	ASSERT_EQ(calls.size(), before + 1);
	EXPECT_EQ(calls.back(), RecordingDesktop::Call{"http://example.org/" + home + "user"});
	EXPECT_EQ(StatusText(window), "Launching URL: http");
}

}
