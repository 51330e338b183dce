/*
 * These tests cover launches that fail and the red status each one leaves. The first calls
 * LaunchURLs directly with a chosen scheme and separates a type without an application from an
 * application that cannot start. The second enters a URL like a user, to see that a failed launch
 * is final and the text is not passed on to the folder search.
 */
#include <string>
#include <unistd.h>

#include "AppRegistry.h"
#include "Colors.h"
#include "ShellWindow.h"
#include "support/EngineFixture.h"
#include "support/PinnedHandlers.h"

namespace {

// Only the playlist type has a desktop application here.
PinnedHandlers* const handlers = PinnedHandlers::Install([](RecordingDesktop& desktop) {
	// The http, mailto and gopher types stay without a handler, which is what the cases below
	// depend on.
	desktop.AddHandler("playlist", "%u", {"audio/x-scpls"});
});

class UrlLaunchResultTest : public EngineFixture {};

TEST_F(UrlLaunchResultTest, EachResultHasItsReason)
{
	StartWith();
	// A registered application whose executable cannot be started.
	const std::string broken = home + "/broken-beshare";
	// The execute bits are set, so the launch fails on the content of the file and not on its
	// permissions. The record must exist before the "beshare" case, which would otherwise have no
	// application to try.
	RecordingDesktop::WriteFile(broken, "\x7f" "garbage, no program\n", 0755);
	ASSERT_EQ(AppRegistry::Record("application/x-vnd.Sugoi-BeShare", broken, 0), B_OK);

	struct Case {
		const char* url;
		const char* scheme;
		status_t result;
		const char* status;
	} cases[] = {
		{"http://example.org", "http", B_LAUNCH_FAILED_NO_PREFERRED_APP,
			"Error launching http URL: UNKNOWN ERROR. There could be a problem with the "
			"desktop's MIME associations."},
		{"mailto:a@example.org", "email", B_LAUNCH_FAILED_NO_PREFERRED_APP,
			"Error launching email URL: UNKNOWN ERROR. There could be a problem with the "
			"desktop's MIME associations."},
		{"host/room", "beshare", B_LAUNCH_FAILED,
			"Error launching beshare URL: B_LAUNCH_FAILED (the preferred app failed to launch)"},
		{"gopher://x", "gopher", B_LAUNCH_FAILED_NO_PREFERRED_APP,
			"Error launching gopher URL: UNKNOWN ERROR. There could be a problem with the "
			"desktop's MIME associations."},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.scheme);
		EXPECT_EQ(OnWindow([&](ShellWindow* shell) {
			return shell->LaunchURLs(test.url, test.scheme);
		}), test.result);
		EXPECT_EQ(StatusText(window), test.status);
		EXPECT_TRUE(SameColor(StatusColor(window), redCol));
	}
}

TEST_F(UrlLaunchResultTest, FailedLaunchStillEndsTheDispatch)
{
	StartWith();
	Enter("www.example.org");
	EXPECT_EQ(StatusText(window), "Error launching http URL: UNKNOWN ERROR. There could be a "
		"problem with the desktop's MIME associations.");
	EXPECT_EQ(TrackerCalls().size(), 0u) << "a URL is never tried as a folder or file";
}

}
