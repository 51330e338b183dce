// The roster's desktop half: types that no kit application has go to the desktop's preferred
// application through GIO, and recent entries go to the desktop's recently-used list. Each
// launch runs in kit_test_roster_launch, a process of its own, because GIO reads the desktop's
// folders once per process.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include <Errors.h>
#include <Roster.h>

#include "RecentlyUsed.h"

#include "kit/app/support/AppTestSupport.h"
#include "kit/app/support/RecordingDesktop.h"

namespace {

// Ten seconds, since bigtime_t counts microseconds.
const bigtime_t kPatience = 10000000;

// The fixture's desktop belongs to one test. Handlers have to be added before Launch(), because
// the process it starts looks them up while it runs.
class RosterDesktopTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLauncher = TestProgram("kit_test_roster_launch");
		ASSERT_EQ(access(fLauncher.c_str(), X_OK), 0) << fLauncher << " is missing";
	}

	// The roster's result in a fresh process.
	status_t Launch(const std::vector<std::string>& arguments)
	{
		std::string output;
		// A non-zero exit is recorded as a failure without returning, so the output is still
		// examined below.
		EXPECT_EQ(RunProgram(fLauncher, arguments, &output, kPatience), 0);
		// "result -1" gives -1: strtol starts after the seven characters of the prefix and stops
		// at the first character that is not a digit, such as the line's end.
		const std::string prefix = "result ";
		if (output.compare(0, prefix.size(), prefix) != 0) {
			ADD_FAILURE() << "no result in \"" << output << "\"";
			// Only a filler for the caller, as the failure has already been recorded.
			return B_ERROR;
		}
		return static_cast<status_t>(strtol(output.c_str() + prefix.size(), NULL, 10));
	}

	bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

	RecordingDesktop fDesktop;
	std::string fLauncher;
};

TEST_F(RosterDesktopTest, UrlTypesReachTheirSchemeHandlerWithTheUrlAsOneArgument)
{
	// Each handler is named after its scheme, so the cases can find its calls by that name.
	for (const char* scheme : {"http", "https", "ftp", "rtsp", "news", "telnet", "mailto"})
		fDesktop.AddHandler(scheme, "%u", {std::string("x-scheme-handler/") + scheme});
	fDesktop.AddHandler("playlist", "%u", {"audio/x-scpls"});
	fDesktop.AddHandler("beshare", "%u", {"application/x-vnd.Sugoi-BeShare"});
	// This file appears only if a shell gets to run one of the touch commands embedded in the
	// second URL.
	const std::string trap = fDesktop.Root() + "/ran";
	struct Case {
		const char* type;
		const char* handler;
		std::string url;
	};
	// The rows also cover spelling and form: "TEXT/X-EMAIL" has to find the same handler as
	// "text/x-email", and the bare host name in the last row has to arrive unchanged although it
	// is no full URL.
	const Case cases[] = {
		{"application/x-vnd.Be.URL.http", "http", "http://example.org/a?b=c&d"},
		{"application/x-vnd.Be.URL.http", "http",
			"http://x/$(touch " + trap + ")`touch " + trap + "` a \"b\" 'c'"},
		{"application/x-vnd.Be.URL.https", "https", "https://example.org/"},
		{"application/x-vnd.Be.URL.ftp", "ftp", "ftp://ftp.example.org/pub"},
		{"application/x-vnd.Be.URL.rtsp", "rtsp", "rtsp://media.example.org/stream"},
		{"application/x-vnd.Be.URL.news", "news", "news://news.example.org/comp.sys.be"},
		{"application/x-vnd.Be.URL.telnet", "telnet", "telnet://bbs.example.org"},
		{"application/URL: telnet", "telnet", "telnet://other.example.org"},
		{"text/x-email", "mailto", "mailto:someone@example.org?subject=hi there"},
		{"TEXT/X-EMAIL", "mailto", "mailto:upper@example.org"},
		{"audio/x-scpls", "playlist", "http://radio.example.org/listen.pls"},
		{"application/x-vnd.Sugoi-BeShare", "beshare", "beshare.example.org"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.url);
		// Several cases share a handler, so calls are counted from where the case began. The
		// second http case starts with before = 1 and waits for two calls.
		const size_t before = fDesktop.Calls(c.handler).size();
		ASSERT_EQ(Launch({"args", c.type, c.url}), B_OK);
		// A successful launch does not mean that the handler has already recorded its call, hence
		// the wait.
		const auto calls = fDesktop.WaitForCalls(c.handler, before + 1, kPatience);
		ASSERT_EQ(calls.size(), before + 1);
		// The call is compared as a whole list with one element, so a URL split at its blanks
		// would not match.
		EXPECT_EQ(calls.back(), RecordingDesktop::Call{c.url});
	}
	// Looked at only after the handlers have run, when a command in the URL would have had its
	// chance.
	EXPECT_FALSE(Exists(trap));
}

TEST_F(RosterDesktopTest, LaunchResultsTellWhyNothingStarted)
{
	// The file exists and has its execute bits, so it passes a check for an executable; running it
	// fails because the interpreter in its first line does not exist.
	const std::string badInterpreter = fDesktop.Root() + "/bad-interpreter";
	RecordingDesktop::WriteFile(badInterpreter, "#!/nonexistent/interpreter\n", 0755);
	fDesktop.AddHandler("http", "%u", {"x-scheme-handler/http"});
	fDesktop.AddHandler("playlist", "%u", {"audio/x-scpls"});
	fDesktop.AddHandlerRunning("missing", fDesktop.Root() + "/no-such-program",
		{"x-scheme-handler/ftp"});
	fDesktop.AddHandlerRunning("broken", badInterpreter, {"x-scheme-handler/news"});
	struct Case {
		const char* name;
		std::vector<std::string> launch;
		// The value of GIO_LAUNCH_DESKTOP for this launch alone, or NULL to leave the variable
		// unset.
		const char* launcherProgram;
		status_t expected;
	};
	// The two "refs" rows fix the order of the checks: with a handler the message itself is
	// refused as B_BAD_VALUE, without one the missing handler is what gets reported.
	const Case cases[] = {
		{"no handler for the scheme", {"args", "application/x-vnd.Be.URL.rtsp", "rtsp://x"},
			NULL, B_LAUNCH_FAILED_NO_PREFERRED_APP},
		{"no handler for the type", {"args", "application/x-vnd.kit-test.nobody", "x"}, NULL,
			B_LAUNCH_FAILED_NO_PREFERRED_APP},
		// GIO does not offer a handler whose program is missing.
		{"the handler's program is missing", {"args", "application/x-vnd.Be.URL.ftp", "ftp://x"},
			NULL, B_LAUNCH_FAILED_NO_PREFERRED_APP},
		// GIO starts it through its launcher process, which fails only later.
		{"the handler's interpreter is missing", {"args", "application/x-vnd.Be.URL.news",
			"news://x"}, NULL, B_OK},
		{"GIO cannot start anything", {"args", "application/x-vnd.Be.URL.http", "http://x"},
			"/nonexistent/gio-launch-desktop", B_LAUNCH_FAILED},
		{"a start-up message for a handler", {"refs", "audio/x-scpls", "http://radio/x.pls"},
			NULL, B_BAD_VALUE},
		{"a start-up message without a handler", {"refs", "audio/x-mpegurl", "http://x"}, NULL,
			B_LAUNCH_FAILED_NO_PREFERRED_APP},
		{"a document that does not exist", {"document", fDesktop.Root() + "/absent.txt"}, NULL,
			B_ENTRY_NOT_FOUND},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.launcherProgram != NULL)
			setenv("GIO_LAUNCH_DESKTOP", c.launcherProgram, 1);
		EXPECT_EQ(Launch(c.launch), c.expected);
		// The launched process inherits this environment, so the setting of one case must not
		// reach the next.
		unsetenv("GIO_LAUNCH_DESKTOP");
	}
	// These two handlers are properly installed, so an empty record shows that the failed launches
	// really started nothing.
	EXPECT_TRUE(fDesktop.Calls("http").empty());
	EXPECT_TRUE(fDesktop.Calls("playlist").empty());
}

TEST_F(RosterDesktopTest, ArgumentMessagesAndDocumentsReachTheHandlerAsArguments)
{
	// In a desktop entry %U stands for a list of URLs and %f for a single file path, so the
	// handlers differ in the form of argument they ask for.
	fDesktop.AddHandler("browser", "%U", {"text/html"});
	fDesktop.AddHandler("editor", "%f", {"text/plain"});
	fDesktop.AddHandler("files", "%f", {"inode/directory"});
	// The blanks, the dollar sign and the backquotes would all be changed or split if the path
	// went through a shell.
	const std::string document = fDesktop.Root() + "/notes with $ and `quotes`.txt";
	RecordingDesktop::WriteFile(document, "some words\n");
	const std::string folder = fDesktop.Root() + "/a folder";
	mkdir(folder.c_str(), 0700);
	struct Case {
		const char* name;
		std::vector<std::string> launch;
		const char* handler;
		RecordingDesktop::Call received;
	};
	const Case cases[] = {
		{"argv after the program's name", {"argv", "text/html", "http://example.org/a b.html"},
			"browser", {"http://example.org/a b.html"}},
		{"a text document", {"document", document}, "editor", {document}},
		{"a folder", {"document", folder}, "files", {folder}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_EQ(Launch(c.launch), B_OK);
		const auto calls = fDesktop.WaitForCalls(c.handler, 1, kPatience);
		// Each handler serves one case here, so the count can be absolute instead of relative to
		// an earlier one.
		ASSERT_EQ(calls.size(), 1u);
		EXPECT_EQ(calls[0], c.received);
	}
}

// These tests call be_roster within the test process itself, and then read the list file back from
// the disk.
class RecentEntriesTest : public testing::Test {
protected:
	std::string ListPath() const { return fDesktop.Root() + "/data/recently-used.xbel"; }

	std::string Uri(const std::string& path) const
	{
		char* uri = g_filename_to_uri(path.c_str(), NULL, NULL);
		std::string result = uri;
		g_free(uri);
		return result;
	}

	RecordingDesktop fDesktop;
};

TEST_F(RecentEntriesTest, DocumentsAndFoldersLandInTheDesktopsList)
{
	const std::string document = fDesktop.Root() + "/read me.txt";
	RecordingDesktop::WriteFile(document, "text\n");
	const std::string folder = fDesktop.Root() + "/home";
	const entry_ref documentRef(document.c_str());
	const entry_ref folderRef(folder.c_str());
	be_roster->AddToRecentDocuments(&documentRef);
	be_roster->AddToRecentFolders(&folderRef);
	// The file is loaded next, so entries still waiting to be written have to be out first.
	RecentlyUsed::Flush();

	GBookmarkFile* list = g_bookmark_file_new();
	ASSERT_TRUE(g_bookmark_file_load_from_file(list, ListPath().c_str(), NULL));
	struct Case {
		std::string path;
		const char* type;
	};
	const Case cases[] = {{document, "text/plain"}, {folder, "inode/directory"}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		const std::string uri = Uri(c.path);
		ASSERT_TRUE(g_bookmark_file_has_item(list, uri.c_str()));
		char* type = g_bookmark_file_get_mime_type(list, uri.c_str(), NULL);
		EXPECT_STREQ(type, c.type);
		// GLib hands over a copy of the type that the caller has to free.
		g_free(type);
		// A private bookmark is meant only for the applications registered with it, whereas these
		// are for the whole desktop.
		EXPECT_FALSE(g_bookmark_file_get_is_private(list, uri.c_str(), NULL));
		EXPECT_TRUE(g_bookmark_file_has_application(list, uri.c_str(),
			"test_kit_app_RosterDesktopTest", NULL));
	}
	g_bookmark_file_free(list);
}

TEST_F(RecentEntriesTest, WhatCannotBeRecordedLeavesTheListAsItWas)
{
	struct Case {
		const char* name;
		// What the list file holds beforehand, or NULL for no file.
		const char* before;
		std::string entry;
	};
	// The second entry does exist, so the damaged list is the only thing that stands in the way of
	// recording it.
	const Case cases[] = {
		{"a missing entry and no list", NULL, fDesktop.Root() + "/absent"},
		{"a list that does not parse", "<xbel version=\"1.0\"><bookmark", fDesktop.Root()},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Removes the list of the previous case, so that NULL really means starting without one.
		unlink(ListPath().c_str());
		if (c.before != NULL)
			RecordingDesktop::WriteFile(ListPath(), c.before);
		const entry_ref ref(c.entry.c_str());
		be_roster->AddToRecentDocuments(&ref);
		be_roster->AddToRecentFolders(&ref);
		RecentlyUsed::Flush();
		// Where no list existed none may be created. Otherwise the file has to read back as the
		// one line it was given; before contains no line break, so one element is enough.
		if (c.before == NULL)
			EXPECT_FALSE(access(ListPath().c_str(), F_OK) == 0);
		else
			EXPECT_EQ(ReadLines(ListPath()), std::vector<std::string>{c.before});
	}
}

} // namespace
