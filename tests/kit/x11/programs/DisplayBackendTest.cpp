// The backend factory; each case runs in a forked child, because the factory chooses once per
// process (and the parent has no threads to lose in the fork).
#include <gtest/gtest.h>

#include "../support/XServer.h"

#include <Backend.h>
#include <HeadlessBackend.h>
#include <String.h>
#include <X11Backend.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum Kind { kNone = 10, kHeadless = 11, kX11 = 12 };

// Chooses the backend with the given settings (null: unset), prints the error and exits with its
// kind.
[[noreturn]] void Choose(const char* backend, const char* display)
{
	backend != nullptr ? setenv("KIT_BACKEND", backend, 1) : unsetenv("KIT_BACKEND");
	display != nullptr ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
	BString error;
	Backend* chosen = display_backend(&error);
	std::fprintf(stderr, "[%s]\n", error.String());
	if (chosen != display_backend(nullptr))
		std::_Exit(1);
	if (dynamic_cast<HeadlessBackend*>(chosen) != nullptr)
		std::_Exit(kHeadless);
	if (dynamic_cast<X11Backend*>(chosen) != nullptr)
		std::_Exit(kX11);
	std::_Exit(chosen == nullptr ? kNone : 2);
}

}

TEST(DisplayBackendTest, ChoosesByTheSettingAndExplainsAMissingDisplay)
{
	GTEST_FLAG_SET(death_test_style, "fast");
	struct Case {
		const char* name;
		const char* backend;
		const char* display;
		int kind;
		const char* error;
	};
	const Case cases[] = {
		{"headless needs no display", "headless", nullptr, kHeadless, "\\[\\]"},
		{"no display set", nullptr, nullptr, kNone,
			"\\[cannot open display: DISPLAY is not set\\]"},
		{"x11 asked for, no display set", "x11", nullptr, kNone,
			"\\[cannot open display: DISPLAY is not set\\]"},
		{"display that is not there", nullptr, ":4242", kNone,
			"\\[cannot open display \":4242\"\\]"},
		{"unknown backend", "wayland", ":4242", kNone, "\\[unknown display backend \"wayland\""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EXIT(Choose(c.backend, c.display), testing::ExitedWithCode(c.kind), c.error);
	}
}

TEST(DisplayBackendTest, X11IsTheDefaultWhereADisplayOpens)
{
	if (!XServer::Installed("Xvfb"))
		GTEST_SKIP() << "Xvfb is needed";
	GTEST_FLAG_SET(death_test_style, "fast");
	XServer server(false);
	ASSERT_TRUE(server.Running());
	for (const char* backend : {static_cast<const char*>(nullptr), "x11"}) {
		SCOPED_TRACE(backend != nullptr ? backend : "unset");
		EXPECT_EXIT(Choose(backend, server.Name().c_str()), testing::ExitedWithCode(kX11),
			"\\[\\]");
	}
}
