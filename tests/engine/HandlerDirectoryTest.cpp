/*
 * The test checks in which directory a launched handler starts, for a URL and for a document. The
 * handler is a script that appends its current directory to a log, and Started waits for the log
 * to grow and hands back its newest line. The program's own directory is compared before and
 * after, since only the child may be moved.
 */
#include <unistd.h>

#include <fstream>
#include <string>

#include "ShellWindow.h"
#include "support/EngineFixture.h"
#include "support/PinnedHandlers.h"

namespace {

// A handler that tells where it was started.
PinnedHandlers* const handlers = PinnedHandlers::Install([](RecordingDesktop& desktop) {
	const std::string script = desktop.Root() + "/where";
	// The log is found through $0, next to the script, because the current directory is the very
	// thing being measured.
	RecordingDesktop::WriteFile(script,
		"#!/bin/sh\npwd >> \"$(dirname \"$0\")/where.log\"\n", 0755);
	desktop.AddHandlerRunning("where", script, {"x-scheme-handler/http", "text/plain"});
});

class HandlerDirectoryTest : public EngineFixture {
protected:
	// Waits up to five seconds for "count" lines in total, as the log only grows. On a timeout it
	// returns the last line read, or an empty string if there was none.
	std::string Started(size_t count)
	{
		const std::string log = PinnedHandlers::Desktop().Root() + "/where.log";
		std::string last;
		desktop->WaitFor([&] {
			std::ifstream in(log);
			size_t lines = 0;
			for (std::string line; std::getline(in, line); lines++)
				last = line;
			return lines >= count;
		}, 5000000);
		return last;
	}
};

TEST_F(HandlerDirectoryTest, HandlersAndDocumentsStartInTheWorkDirectory)
{
	const std::string base = MakeFolder("work here");
	MakeFile("work here/notes.txt");
	// Taken before the program starts, so a change of directory during startup would show as well.
	char before[4096];
	ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
	StartWith([&](Preferences& settings) { settings.SetString("lastworkdir", base.c_str()); });
	const struct {
		const char* command;
		const char* status;
	} cases[] = {
		{"http://example.org", "Launching URL: http"},
		{"notes.txt", "Launching file with preferred app."},
	};
	size_t started = 0;
	for (const auto& test : cases) {
		SCOPED_TRACE(test.command);
		Enter(test.command);
		EXPECT_EQ(StatusText(window), test.status);
		EXPECT_EQ(Started(++started), base);
		char after[4096];
		ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
		EXPECT_STREQ(after, before) << "the program itself stays where it was";
	}
}

}
