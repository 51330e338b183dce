// A fixture for X11 backend tests: one private X server per test program, a fresh backend per test.
// Runs on the test's main thread.
#ifndef TESTS_X11_BACKEND_FIXTURE_H
#define TESTS_X11_BACKEND_FIXTURE_H

// GoogleTest goes before Xlib, whose macros (None, Bool, Status) would clash with it.
#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "XServer.h"

#include <X11Backend.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include <String.h>

using namespace std::chrono_literals;

// How long a test waits for anything the X server or the backend does.
inline constexpr auto kEventWait = 3000ms;

template<bool WindowManager>
class BackendTest : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		if (!XServer::Installed("Xvfb") || (WindowManager && !XServer::Installed("openbox")))
			return;
		sServer = new XServer(WindowManager);
	}

	static void TearDownTestSuite()
	{
		delete sServer;
		sServer = nullptr;
	}

	void SetUp() override
	{
		if (sServer == nullptr || !sServer->Running()) {
			GTEST_SKIP() << (WindowManager ? "Xvfb and openbox are needed" : "Xvfb is needed");
		}
		BString error;
		fBackend.reset(X11Backend::Open(sServer->Name().c_str(), &error));
		ASSERT_NE(fBackend, nullptr) << error.String();
	}

	void TearDown() override { fBackend.reset(); }

	XServer& Server() { return *sServer; }
	Display* X() { return sServer->Connection(); }

	// Opens a window and shows it unless asked not to; its X window once the server made it.
	backend_window Open(const BRect& frame, RecordingListener& listener, const char* title = "test",
		ServerLook look = ServerLook::kTitled, ServerFeel feel = ServerFeel::kNormal,
		uint32 flags = 0, bool show = true)
	{
		backend_window window = 0;
		EXPECT_EQ(fBackend->CreateWindow(frame, title, look, feel, flags, 1, &listener, &window),
			B_OK);
		if (show) {
			EXPECT_EQ(fBackend->Show(window), B_OK);
		}
		EXPECT_TRUE(fBackend->Sync(3000000));
		return window;
	}

	// A listener that outlives every window of the test: the backend may call it until TearDown.
	RecordingListener& Listener() { return fListeners.emplace_back(); }

	Window XOf(backend_window window) { return fBackend->XWindowOf(window); }

	// Asks the condition every few milliseconds until it holds or kEventWait has passed.
	static bool WaitUntil(const std::function<bool()>& condition)
	{
		auto deadline = std::chrono::steady_clock::now() + kEventWait;
		while (std::chrono::steady_clock::now() < deadline) {
			if (condition())
				return true;
			std::this_thread::sleep_for(5ms);
		}
		return false;
	}

	bool WaitViewable(Window xid)
	{
		return WaitUntil([&] {
			XWindowAttributes attributes;
			return XGetWindowAttributes(X(), xid, &attributes)
				&& attributes.map_state == IsViewable;
		});
	}

	// The frame the window manager put around the window (left, right, top, bottom), once it
	// has announced it; empty when it did not in time.
	std::vector<unsigned long> FrameExtents(Window xid)
	{
		std::vector<unsigned long> extents;
		WaitUntil([&] {
			extents = Server().Cardinals(xid, "_NET_FRAME_EXTENTS");
			return extents.size() == 4;
		});
		return extents;
	}

	// Waits until the screen pixel at a root position has the colour (0xRRGGBB).
	bool WaitPixel(int x, int y, unsigned long colour)
	{
		return WaitUntil([&] { return Server().ScreenPixel(x, y) == colour; });
	}

	std::list<RecordingListener> fListeners;
	std::unique_ptr<X11Backend> fBackend;

private:
	static inline XServer* sServer = nullptr;
};

#endif
