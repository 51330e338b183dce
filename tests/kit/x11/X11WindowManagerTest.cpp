#include "support/BackendFixture.h"

#include <AppDefs.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// These behaviours belong to the window manager: each test runs under openbox.
typedef BackendTest<true> X11WindowManagerTest;

bool Has(const std::vector<unsigned long>& values, unsigned long value)
{
	return std::find(values.begin(), values.end(), value) != values.end();
}

}

class X11ActivationTest : public X11WindowManagerTest {
protected:
	// The window manager announces the active window a moment after it moved the focus.
	bool WaitActiveWindow(Window xid)
	{
		auto deadline = std::chrono::steady_clock::now() + kEventWait;
		while (std::chrono::steady_clock::now() < deadline) {
			if (Server().Cardinals(DefaultRootWindow(X()), "_NET_ACTIVE_WINDOW") == std::vector<unsigned long>{xid})
				return true;
			std::this_thread::sleep_for(5ms);
		}
		return false;
	}
};

namespace {

auto Active(bool state)
{
	return [state](const BMessage& message) { return message.GetBool("active", !state) == state; };
}

}

TEST_F(X11WindowManagerTest, ClientAreaLandsWhereAskedInsideTheFrame)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(200, 150, 519, 219), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	auto deadline = std::chrono::steady_clock::now() + kEventWait;
	std::vector<unsigned long> extents;
	while (extents.size() != 4 && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(10ms);
		extents = Server().Cardinals(xid, "_NET_FRAME_EXTENTS");
	}
	ASSERT_EQ(extents.size(), 4u);
	EXPECT_GT(extents[2], 0u) << "openbox gives a titled window a title bar";
	int x = 0, y = 0;
	Window child;
	XTranslateCoordinates(X(), xid, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
	EXPECT_EQ(x, 200);
	EXPECT_EQ(y, 150);
	BRect frame;
	ASSERT_EQ(fBackend->GetWindowFrame(window, &frame), B_OK);
	EXPECT_EQ(frame, BRect(200, 150, 519, 219));
}

TEST_F(X11WindowManagerTest, LooksWithoutBorderGetNoDecorations)
{
	struct Case {
		ServerLook look;
		bool decorated;
	};
	const Case cases[] = {{ServerLook::kTitled, true}, {ServerLook::kNone, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(static_cast<int>(c.look));
		RecordingListener& listener = Listener();
		backend_window window = Open(BRect(300, 300, 399, 399), listener, "look", c.look);
		Window xid = XOf(window);
		ASSERT_TRUE(WaitViewable(xid));
		std::vector<unsigned long> extents;
		auto deadline = std::chrono::steady_clock::now() + kEventWait;
		while (extents.size() != 4 && std::chrono::steady_clock::now() < deadline) {
			std::this_thread::sleep_for(10ms);
			extents = Server().Cardinals(xid, "_NET_FRAME_EXTENTS");
		}
		ASSERT_EQ(extents.size(), 4u);
		EXPECT_EQ(extents[2] > 0, c.decorated);
		fBackend->DestroyWindow(window);
	}
}

TEST_F(X11WindowManagerTest, AlwaysOnTopFollowsTheFeel)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener, "feel", ServerLook::kTitled,
		ServerFeel::kFloatingAll);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	Atom above = XInternAtom(X(), "_NET_WM_STATE_ABOVE", False);
	auto waitState = [&](bool wanted) {
		auto deadline = std::chrono::steady_clock::now() + kEventWait;
		while (std::chrono::steady_clock::now() < deadline) {
			if (Has(Server().Cardinals(xid, "_NET_WM_STATE"), above) == wanted)
				return true;
			std::this_thread::sleep_for(10ms);
		}
		return false;
	};
	EXPECT_TRUE(waitState(true));
	// Changed while mapped, the window manager has to be asked.
	ASSERT_EQ(fBackend->SetFeel(window, ServerFeel::kNormal), B_OK);
	EXPECT_TRUE(waitState(false));
	ASSERT_EQ(fBackend->SetFeel(window, ServerFeel::kFloatingAll), B_OK);
	EXPECT_TRUE(waitState(true));
}

TEST_F(X11WindowManagerTest, MinimizeAndRestoreAreReported)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));

	ASSERT_EQ(fBackend->Minimize(window, true), B_OK);
	std::unique_ptr<BMessage> minimized = listener.Next(B_MINIMIZE, kEventWait);
	ASSERT_NE(minimized, nullptr);
	EXPECT_TRUE(minimized->GetBool("minimize", false));
	std::vector<unsigned long> state = Server().Cardinals(xid, "WM_STATE");
	ASSERT_FALSE(state.empty());
	EXPECT_EQ(state[0], static_cast<unsigned long>(IconicState));

	ASSERT_EQ(fBackend->Minimize(window, false), B_OK);
	std::unique_ptr<BMessage> restored = listener.Next(B_MINIMIZE, kEventWait);
	ASSERT_NE(restored, nullptr);
	EXPECT_FALSE(restored->GetBool("minimize", true));
	EXPECT_TRUE(WaitViewable(xid));
}

TEST_F(X11ActivationTest, ActivationGoesThroughTheWindowManager)
{
	RecordingListener& first = Listener();
	RecordingListener& second = Listener();
	backend_window one = Open(BRect(10, 10, 109, 109), first);
	backend_window two = Open(BRect(300, 10, 399, 109), second);
	ASSERT_TRUE(WaitViewable(XOf(one)));
	ASSERT_TRUE(WaitViewable(XOf(two)));
	// openbox focuses each new window; let that settle before asking for anything.
	ASSERT_TRUE(WaitActiveWindow(XOf(two)));
	ASSERT_TRUE(fBackend->Sync(3000000));
	first.Clear();
	second.Clear();
	struct Step {
		backend_window window;
		RecordingListener* activated;
		RecordingListener* deactivated;
	};
	for (const Step& step : {Step{one, &first, &second}, Step{two, &second, &first}, Step{one, &first, &second}}) {
		SCOPED_TRACE(step.window);
		ASSERT_EQ(fBackend->Activate(step.window), B_OK);
		EXPECT_NE(step.activated->Next(B_WINDOW_ACTIVATED, kEventWait, Active(true)), nullptr);
		EXPECT_NE(step.deactivated->Next(B_WINDOW_ACTIVATED, kEventWait, Active(false)), nullptr);
		EXPECT_TRUE(WaitActiveWindow(XOf(step.window)));
	}
}

TEST_F(X11WindowManagerTest, WorkspacesComeFromTheWindowManager)
{
	EXPECT_GE(fBackend->CountWorkspaces(), 1);
	EXPECT_EQ(fBackend->CurrentWorkspace(), 0);
	RecordingListener& listener = Listener();
	backend_window window = 0;
	ASSERT_EQ(fBackend->CreateWindow(BRect(10, 10, 109, 109), "all", ServerLook::kTitled, ServerFeel::kNormal, 0,
		kServerAllWorkspaces, &listener, &window), B_OK);
	ASSERT_EQ(fBackend->Show(window), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_DESKTOP"), std::vector<unsigned long>{0xffffffff});
}

TEST_F(X11WindowManagerTest, SwitchingWorkspacesIsReportedToWindowsThere)
{
	ASSERT_GE(fBackend->CountWorkspaces(), 2) << "openbox starts with four desktops";
	RecordingListener& listener = Listener();
	backend_window window = 0;
	ASSERT_EQ(fBackend->CreateWindow(BRect(10, 10, 109, 109), "second", ServerLook::kTitled, ServerFeel::kNormal, 0,
		1 << 1, &listener, &window), B_OK);
	ASSERT_EQ(fBackend->Show(window), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	struct Case {
		int32 workspace;
		bool active;
	};
	for (const Case& c : {Case{1, true}, Case{0, false}}) {
		SCOPED_TRACE(c.workspace);
		ASSERT_EQ(fBackend->ActivateWorkspace(c.workspace), B_OK);
		std::unique_ptr<BMessage> switched = listener.Next(B_WORKSPACE_ACTIVATED, kEventWait);
		ASSERT_NE(switched, nullptr);
		EXPECT_EQ(switched->GetInt32("workspace", -1), c.workspace);
		EXPECT_EQ(switched->GetBool("active", !c.active), c.active);
		EXPECT_EQ(fBackend->CurrentWorkspace(), c.workspace);
	}
}
