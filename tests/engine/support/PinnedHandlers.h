// Set up once, on the test program's main thread, before its first test; read from tests.
#ifndef TESTS_ENGINE_SUPPORT_PINNED_HANDLERS_H
#define TESTS_ENGINE_SUPPORT_PINNED_HANDLERS_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kit/app/support/RecordingDesktop.h"

// Recording desktop handlers for a whole test program. GLib reads the desktop's associations
// once per process and keeps them, so a program's handlers are made before its first test, the
// associations are read at once, and they stay until the program ends, whatever HOME and XDG
// folders each test's desktop sets meanwhile.
class PinnedHandlers : public testing::Environment {
public:
	typedef std::function<void(RecordingDesktop& desktop)> Setup;

	// Registers the handlers with the test program; call it at namespace scope.
	static PinnedHandlers* Install(Setup setup);
	static RecordingDesktop& Desktop();

	void SetUp() override;
	void TearDown() override;

private:
	explicit PinnedHandlers(Setup setup);

	Setup fSetup;
	std::unique_ptr<RecordingDesktop> fDesktop;
};

#endif
