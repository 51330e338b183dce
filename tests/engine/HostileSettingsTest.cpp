#include <cmath>
#include <limits>
#include <string>

#include "Preferences.h"
#include "ShellWindow.h"
#include "support/EngineFixture.h"

namespace {

const BRect kDefaultFrame(30, 30, 350, 100);

class HostileSettingsTest : public EngineFixture {
};

// Whatever the file holds, the program starts to a window that takes and runs a command.
TEST_F(HostileSettingsTest, EveryFileStartsToAUsableWindow)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	const std::string tenMegabytes(10 * 1024 * 1024, 'x');
	const struct {
		const char* name;
		std::function<void(Preferences&)> fill;
		bool defaultFrame;
	} cases[] = {
		{"NaN frame", [&](Preferences& p) { p.SetRect("winsize", BRect(nan, nan, nan, nan)); },
			true},
		{"infinite frame", [&](Preferences& p) { p.SetRect("winsize", BRect(0, 0, infinity, 70)); },
			true},
		{"inverted frame", [](Preferences& p) { p.SetRect("winsize", BRect(350, 100, 30, 30)); },
			true},
		{"32768 wide", [](Preferences& p) { p.SetRect("winsize", BRect(0, 0, 32768, 70)); }, true},
		{"1e9 high", [](Preferences& p) { p.SetRect("winsize", BRect(0, 0, 320, 1e9f)); }, true},
		{"1e38", [](Preferences& p) { p.SetRect("winsize", BRect(1e38f, 1e38f, 1e38f, 1e38f)); },
			true},
		{"negative", [](Preferences& p) { p.SetRect("winsize", BRect(-288, -65, 32, 5)); }, true},
		{"10 MB last command",
			[&](Preferences& p) { p.SetString("lastcommand", tenMegabytes.c_str()); }, false},
		{"100,000 history entries", [](Preferences& p) {
				for (int i = 0; i < 100000; i++)
					p.AddString("history", (std::string("echo ") + std::to_string(i)).c_str());
			},
			false},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		testing::internal::CaptureStderr();
		StartWith(test.fill);
		testing::internal::GetCapturedStderr();
		ASSERT_NE(window, nullptr);
		if (test.defaultFrame) {
			EXPECT_EQ(FrameOf(window), kDefaultFrame);
		}
		EXPECT_LE(HistoryLabels(window).size(), 50u);
		EXPECT_LE(CommandText(window).Length(), 32768);
		Enter("true");
		EXPECT_EQ(StatusText(window), "Shell command executed, returned 0");
		ASSERT_TRUE(QuitProgram());
		std::unique_ptr<Preferences> saved = ReadSettings();
		BRect frame;
		ASSERT_EQ(saved->FindRect("winsize", &frame), B_OK);
		EXPECT_TRUE(std::isfinite(frame.left) && frame.left <= frame.right)
			<< "no bad frame written back";
	}
}

}
