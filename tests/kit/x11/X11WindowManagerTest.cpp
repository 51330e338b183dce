#include "support/BackendFixture.h"

#include <AppDefs.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// These behaviours belong to the window manager: each test runs under openbox.
typedef BackendTest<true> X11WindowManagerTest;

// Tells whether a property's list of atoms contains one of them, whatever its position.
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
		// Compares the whole property, so it must hold this one window and nothing else.
		return WaitUntil([&] {
			return Server().Cardinals(DefaultRootWindow(X()), "_NET_ACTIVE_WINDOW")
				== std::vector<unsigned long>{xid};
		});
	}
};

namespace {

// Makes a filter for activation messages. The default is the opposite of the wanted state, so a
// message without the field matches neither Active(true) nor Active(false).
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
	std::vector<unsigned long> extents = FrameExtents(xid);
	ASSERT_EQ(extents.size(), 4u);
	// The extents come in the order left, right, top, bottom, so index 2 is the height above the
	// client area.
	EXPECT_GT(extents[2], 0u) << "openbox gives a titled window a title bar";
	int x = 0, y = 0;
	Window child;
	// The window manager puts the client window inside a frame of its own. Translating the
	// client's corner to the root window gives its place on screen, whatever the frame adds around
	// it.
	XTranslateCoordinates(X(), xid, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
	EXPECT_EQ(x, 200);
	EXPECT_EQ(y, 150);
	BRect frame;
	ASSERT_EQ(fBackend->GetWindowFrame(window, &frame), B_OK);
	// The backend must report the client area as well, without the decorations, and with inclusive
	// edges: 200 to 519 is 320 pixels.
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
		std::vector<unsigned long> extents = FrameExtents(xid);
		ASSERT_EQ(extents.size(), 4u);
		// With decorations the top extent holds the title bar; without them it must be exactly 0.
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
		return WaitUntil([&] {
			return Has(Server().Cardinals(xid, "_NET_WM_STATE"), above) == wanted;
		});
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
	// The first value of WM_STATE is the state itself, kept by the window manager, so this shows
	// that it really iconified the window.
	std::vector<unsigned long> state = Server().Cardinals(xid, "WM_STATE");
	ASSERT_FALSE(state.empty());
	EXPECT_EQ(state[0], static_cast<unsigned long>(IconicState));

	ASSERT_EQ(fBackend->Minimize(window, false), B_OK);
	std::unique_ptr<BMessage> restored = listener.Next(B_MINIMIZE, kEventWait);
	ASSERT_NE(restored, nullptr);
	// The defaults here and above are the opposite of what is expected, so a message without the
	// field fails in both directions.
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
	for (const Step& step :
		{Step{one, &first, &second}, Step{two, &second, &first}, Step{one, &first, &second}}) {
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
	ASSERT_EQ(fBackend->CreateWindow(BRect(10, 10, 109, 109), "all", ServerLook::kTitled,
		ServerFeel::kNormal, 0, kServerAllWorkspaces, &listener, &window), B_OK);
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
	ASSERT_EQ(fBackend->CreateWindow(BRect(10, 10, 109, 109), "second", ServerLook::kTitled,
		ServerFeel::kNormal, 0, 1 << 1, &listener, &window), B_OK);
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

TEST_F(X11WindowManagerTest, LooksGetTheirOwnFrames)
{
	// openbox draws a full frame, a title bar with a close button only (a toolbar), a border alone,
	// or nothing: _NET_FRAME_EXTENTS gives the title bar (top) and the border (left).
	struct Case {
		ServerLook look;
		bool title;
		bool minimizable;
		bool border;
	};
	const Case cases[] = {
		{ServerLook::kDocument, true, true, true},
		{ServerLook::kTitled, true, true, true},
		{ServerLook::kFloating, true, false, true},
		{ServerLook::kModal, false, true, true},
		{ServerLook::kBordered, false, true, true},
		{ServerLook::kNone, false, true, false},
	};
	Atom minimize = XInternAtom(X(), "_NET_WM_ACTION_MINIMIZE", False);
	// The windows stay open and are set side by side: 140 pixels wide, one every 165, leaves gaps
	// of 25 for the frames.
	int left = 20;
	for (const Case& c : cases) {
		SCOPED_TRACE(static_cast<int>(c.look));
		RecordingListener& listener = Listener();
		backend_window window = Open(BRect(left, 100, left + 139, 179), listener, "look", c.look);
		left += 165;
		Window xid = XOf(window);
		ASSERT_TRUE(WaitViewable(xid));
		std::vector<unsigned long> extents = FrameExtents(xid);
		ASSERT_EQ(extents.size(), 4u);
		// Compared with 1 and not 0, because a look with a border alone may have a line of one
		// pixel at the top, which is no title bar.
		EXPECT_EQ(extents[2] > 1, c.title);
		EXPECT_EQ(extents[0] > 0, c.border);
		// The window manager publishes what it allows for a window. No flag forbids minimizing
		// here, so a difference between rows comes from the look.
		EXPECT_EQ(Has(Server().Cardinals(xid, "_NET_WM_ALLOWED_ACTIONS"), minimize), c.minimizable);
	}
}

TEST_F(X11WindowManagerTest, FloatingAboveAllIsOnEveryWorkspace)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener, "feel", ServerLook::kTitled,
		ServerFeel::kFloatingAll);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	// openbox keeps a sticky window on desktop 0xffffffff, all of them.
	auto waitSticky = [&](bool wanted) {
		return WaitUntil([&] {
			return (Server().Cardinals(xid, "_NET_WM_DESKTOP")
				== std::vector<unsigned long>{0xffffffff}) == wanted;
		});
	};
	EXPECT_TRUE(waitSticky(true));
	ASSERT_EQ(fBackend->SetFeel(window, ServerFeel::kNormal), B_OK);
	EXPECT_TRUE(waitSticky(false));
}

TEST_F(X11WindowManagerTest, PingIsHandedToTheWindowAndAnswered)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	Atom protocols = XInternAtom(X(), "WM_PROTOCOLS", False);
	Atom ping = XInternAtom(X(), "_NET_WM_PING", False);
	Atom* announced = nullptr;
	int count = 0;
	ASSERT_TRUE(XGetWMProtocols(X(), xid, &announced, &count));
	EXPECT_NE(std::find(announced, announced + count, ping), announced + count);
	XFree(announced);

	// As the window manager asks: to the window; the answer goes to the root window.
	Window root = DefaultRootWindow(X());
	XSelectInput(X(), root, SubstructureNotifyMask);
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = xid;
	event.xclient.message_type = protocols;
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(ping);
	event.xclient.data.l[1] = 4242;
	event.xclient.data.l[2] = static_cast<long>(xid);
	XSendEvent(X(), xid, False, NoEventMask, &event);
	XSync(X(), False);
	std::unique_ptr<BMessage> asked = listener.Next(kServerPing, kEventWait);
	ASSERT_NE(asked, nullptr);
	EXPECT_EQ(asked->GetInt64("serial", 0), 4242);
	ASSERT_EQ(fBackend->AnswerPing(window, asked->GetInt64("serial", 0)), B_OK);
	bool answered = false;
	auto deadline = std::chrono::steady_clock::now() + kEventWait;
	while (!answered && std::chrono::steady_clock::now() < deadline) {
		XEvent reply;
		if (!XCheckTypedWindowEvent(X(), root, ClientMessage, &reply)) {
			std::this_thread::sleep_for(5ms);
			continue;
		}
		answered = reply.xclient.message_type == protocols
			&& static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == 4242
			&& static_cast<Window>(reply.xclient.data.l[2]) == xid;
	}
	XSelectInput(X(), root, NoEventMask);
	EXPECT_TRUE(answered);
}

TEST_F(X11ActivationTest, PressThatActivatesIsMarked)
{
	RecordingListener& first = Listener();
	backend_window front = Open(BRect(10, 10, 209, 109), first, "front");
	RecordingListener& second = Listener();
	backend_window back = Open(BRect(300, 10, 499, 109), second, "back");
	ASSERT_TRUE(WaitViewable(XOf(front)));
	ASSERT_TRUE(WaitViewable(XOf(back)));
	ASSERT_EQ(fBackend->Activate(front), B_OK);
	ASSERT_TRUE(WaitActiveWindow(XOf(front)));
	second.Clear();

	struct Case {
		const char* name;
		bool activating;
	};
	const Case cases[] = {
		{"the press that activates", true},
		{"a press on the active window", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(Server().FakeButton(400, 60, true));
		std::unique_ptr<BMessage> down = second.Next(B_MOUSE_DOWN, kEventWait);
		ASSERT_TRUE(Server().FakeButton(400, 60, false));
		ASSERT_NE(down, nullptr);
		EXPECT_EQ(down->GetBool("be:activating", false), c.activating);
		ASSERT_TRUE(WaitActiveWindow(XOf(back)));
		// The window manager learns when the user last worked in the window.
		EXPECT_EQ(Server().Cardinals(XOf(back), "_NET_WM_USER_TIME").size(), 1u);
	}
}

TEST_F(X11ActivationTest, DialogsAndGroupBelongToTheApplication)
{
	setenv("LC_ALL", "de_DE.UTF-8", 1);
	RecordingListener& ownerListener = Listener();
	backend_window owner = Open(BRect(10, 10, 209, 109), ownerListener, "owner");
	unsetenv("LC_ALL");
	Window ownerX = XOf(owner);
	ASSERT_TRUE(WaitViewable(ownerX));
	EXPECT_EQ(Server().Text(ownerX, "WM_LOCALE_NAME"), "de_DE.UTF-8");
	XWMHints* hints = XGetWMHints(X(), ownerX);
	ASSERT_NE(hints, nullptr);
	ASSERT_TRUE(hints->flags & WindowGroupHint);
	Window leader = hints->window_group;
	XFree(hints);
	EXPECT_EQ(Server().Cardinals(ownerX, "WM_CLIENT_LEADER"), std::vector<unsigned long>{leader});

	struct Case {
		const char* name;
		bool ownerActive;
	};
	const Case cases[] = {{"over the active window", true}, {"with none active: the group", false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.ownerActive) {
			ASSERT_EQ(fBackend->Activate(owner), B_OK);
			ASSERT_TRUE(WaitActiveWindow(ownerX));
		} else {
			ASSERT_EQ(fBackend->Hide(owner), B_OK);
			ASSERT_NE(ownerListener.Next(B_WINDOW_ACTIVATED, kEventWait,
				[](const BMessage& message) { return !message.GetBool("active", true); }), nullptr);
		}
		RecordingListener& listener = Listener();
		backend_window alert = Open(BRect(50, 50, 249, 129), listener, "alert", ServerLook::kModal,
			ServerFeel::kModalApp,
			kServerNotMinimizable | kServerNotZoomable | kServerNotResizable);
		Window transient = 0;
		ASSERT_TRUE(XGetTransientForHint(X(), XOf(alert), &transient));
		EXPECT_EQ(transient, c.ownerActive ? ownerX : leader);
		fBackend->DestroyWindow(alert);
	}
}

TEST_F(X11WindowManagerTest, UsableFrameKeepsTheTitleBarOnScreen)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 299, 199), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	std::vector<unsigned long> extents = FrameExtents(xid);
	ASSERT_EQ(extents.size(), 4u);
	// The area left for the client once its frame has to fit as well. With a title bar of 20
	// pixels and the screen starting at 0, the usable top is 20, so a window placed there keeps
	// its title bar visible.
	BRect usable = fBackend->UsableFrame(window);
	BRect screen = fBackend->ScreenFrame();
	EXPECT_EQ(usable.top, screen.top + extents[2]);
	EXPECT_EQ(usable.left, screen.left + extents[0]);
	// At the bottom it is the lower border that is taken off, index 3 of the extents.
	EXPECT_EQ(usable.bottom, screen.bottom - extents[3]);
}
