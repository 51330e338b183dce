#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ExitReport.h"

namespace {

// Wait statuses as the system shell call really gives them, so the table is checked against the
// platform's encoding rather than against numbers of our own.
int
StatusOf(const char* shellCommand)
{
	return std::system(shellCommand);
}

TEST(ExitReportTest, WordsEachKindOfEndInTheTablesOrder)
{
	struct Case {
		const char* name;
		int status;
		bool shown;
		const char* text;
		bool error;
		bool endsOutput;
	};
	const Case cases[] = {
		{"success", StatusOf("true"), true, "Shell command executed, returned 0", false, false},
		{"failure code", StatusOf("exit 3"), true, "Shell command executed, returned 3", true,
			false},
		{"no such program", StatusOf("no-such-program-here 2>/dev/null"), true,
			"Error: program not found, exec failed.", true, true},
		{"no process at all", -1, true,
			"Error: got -1, couldn't create program process, fork failed.", true, true},
		{"killed by a signal", StatusOf("kill -TERM $$"), true,
			"Serious Error: program terminated because it received a signal that was not handled.",
			true, false},
		{"stopped", 0x137f, true, "Serious Error: program was stopped.", true, false},
		{"continued, which no row names", 0xffff, false, "", false, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ExitReport report(test.status);
		EXPECT_EQ(report.IsShown(), test.shown);
		EXPECT_STREQ(report.Text().String(), test.text);
		EXPECT_EQ(report.IsError(), test.error);
		EXPECT_EQ(report.EndsOutput(), test.endsOutput);
	}
}

}
