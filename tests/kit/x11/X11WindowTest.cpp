#include "support/BackendFixture.h"

#include <AppDefs.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

typedef BackendTest<false> X11WindowTest;

// Rows are packed without padding, so callers pass width * 4 as the bytes per row, for example 400
// for 100 pixels. The cast makes the multiplication run in size_t.
std::vector<uint32> Filled(int width, int height, uint32 colour)
{
	return std::vector<uint32>(static_cast<size_t>(width) * height, colour);
}

// Sends what a window manager sends when the user clicks the close button: a WM_PROTOCOLS message
// whose first item is the WM_DELETE_WINDOW atom.
void SendDeleteWindow(Display* display, Window window)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	// With an empty event mask the server delivers the event to the client that created the
	// window, whatever events that client selected.
	XSendEvent(display, window, False, NoEventMask, &event);
	// Xlib buffers requests; without the flush the message could sit here while the test waits on
	// the listener.
	XFlush(display);
}

}

TEST_F(X11WindowTest, WindowCarriesItsNameClassPidAndProtocols)
{
	RecordingListener& listener = Listener();
	const char* title = "Tamblet 1 \xe2\x80\x93 caf\xc3\xa9";
	backend_window window = Open(BRect(100, 120, 419, 189), listener, title, ServerLook::kTitled,
		ServerFeel::kNormal, 0, false);
	Window xid = XOf(window);
	ASSERT_NE(xid, 0u);

	EXPECT_EQ(Server().Text(xid, "_NET_WM_NAME"), title);
	EXPECT_EQ(Server().Text(xid, "WM_NAME"), title);
	std::string program = "test_kit_x11_X11WindowTest";
	std::string expectedClass = program + '\0' + "Test_kit_x11_X11WindowTest" + '\0';
	EXPECT_EQ(Server().Text(xid, "WM_CLASS"), expectedClass);
	EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_PID"),
		std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
	char host[256] = {};
	gethostname(host, sizeof(host) - 1);
	EXPECT_EQ(Server().Text(xid, "WM_CLIENT_MACHINE"), host);
	std::vector<unsigned long> protocols = Server().Cardinals(xid, "WM_PROTOCOLS");
	EXPECT_NE(std::find(protocols.begin(), protocols.end(),
		XInternAtom(X(), "WM_DELETE_WINDOW", False)), protocols.end());
	EXPECT_EQ(Server().Cardinals(xid, "XdndAware"), std::vector<unsigned long>{5});

	ASSERT_EQ(fBackend->SetTitle(window, "renamed"), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_EQ(Server().Text(xid, "_NET_WM_NAME"), "renamed");
}

TEST_F(X11WindowTest, NormalHintsCarryPositionAndSizeLimits)
{
	struct Case {
		const char* name;
		uint32 flags;
		int minWidth, minHeight, maxWidth, maxHeight;
	};
	const Case cases[] = {
		{"limits as set", 0, 201, 51, 801, 71},
		{"not resizable pins the size", kServerNotResizable, 320, 70, 320, 70},
		{"not horizontally resizable pins the width", kServerNotHResizable, 320, 51, 320, 71},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		RecordingListener& listener = Listener();
		backend_window window = Open(BRect(100, 120, 419, 189), listener, "hints",
			ServerLook::kTitled, ServerFeel::kNormal, c.flags, false);
		ASSERT_EQ(fBackend->SetSizeLimits(window, 200, 800, 50, 70), B_OK);
		ASSERT_TRUE(fBackend->Sync(3000000));
		XSizeHints hints{};
		long supplied = 0;
		ASSERT_TRUE(XGetWMNormalHints(X(), XOf(window), &hints, &supplied));
		EXPECT_TRUE(hints.flags & USPosition);
		EXPECT_EQ(hints.x, 100);
		EXPECT_EQ(hints.y, 120);
		EXPECT_EQ(hints.win_gravity, StaticGravity);
		EXPECT_EQ(hints.min_width, c.minWidth);
		EXPECT_EQ(hints.min_height, c.minHeight);
		EXPECT_EQ(hints.max_width, c.maxWidth);
		EXPECT_EQ(hints.max_height, c.maxHeight);
		fBackend->DestroyWindow(window);
	}
}

TEST_F(X11WindowTest, LooksBecomeWindowTypesAndMotifDecorations)
{
	// Motif decoration bits: border 2, resize handle 4, title 8, window menu 16, minimise 32,
	// maximise 64.
	struct Case {
		ServerLook look;
		ServerFeel feel;
		uint32 flags;
		const char* type;
		unsigned long decorations;
	};
	const Case cases[] = {
		{ServerLook::kDocument, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_NORMAL",
			2 | 4 | 8 | 16 | 32 | 64},
		{ServerLook::kTitled, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_NORMAL",
			2 | 8 | 16 | 32 | 64},
		{ServerLook::kTitled, ServerFeel::kNormal, kServerNotMinimizable | kServerNotZoomable,
			"_NET_WM_WINDOW_TYPE_NORMAL", 2 | 8 | 16},
		{ServerLook::kFloating, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_TOOLBAR", 2 | 8},
		{ServerLook::kModal, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_NORMAL", 2},
		{ServerLook::kModal, ServerFeel::kModalApp, 0, "_NET_WM_WINDOW_TYPE_DIALOG", 2},
		{ServerLook::kBordered, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_NORMAL", 2},
		{ServerLook::kNone, ServerFeel::kNormal, 0, "_NET_WM_WINDOW_TYPE_NORMAL", 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(static_cast<int>(c.look));
		RecordingListener& listener = Listener();
		backend_window window = Open(BRect(0, 0, 99, 99), listener, "look", c.look, c.feel, c.flags,
			false);
		Window xid = XOf(window);
		EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_WINDOW_TYPE"),
			std::vector<unsigned long>{XInternAtom(X(), c.type, False)});
		std::vector<unsigned long> motif = Server().Cardinals(xid, "_MOTIF_WM_HINTS");
		ASSERT_EQ(motif.size(), 5u);
		EXPECT_EQ(motif[2], c.decorations);
		fBackend->DestroyWindow(window);
	}
}

TEST_F(X11WindowTest, FeelAndWorkspacesAreSetBeforeMapping)
{
	RecordingListener& listener = Listener();
	backend_window window = 0;
	ASSERT_EQ(fBackend->CreateWindow(BRect(0, 0, 99, 99), "bubble", ServerLook::kBordered,
		ServerFeel::kFloatingAll, kServerAvoidFocus, kServerAllWorkspaces, &listener, &window),
		B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	Window xid = XOf(window);
	std::vector<unsigned long> states = Server().Cardinals(xid, "_NET_WM_STATE");
	auto has = [&](const char* name) {
		return std::find(states.begin(), states.end(), XInternAtom(X(), name, False))
			!= states.end();
	};
	EXPECT_TRUE(has("_NET_WM_STATE_ABOVE"));
	EXPECT_TRUE(has("_NET_WM_STATE_STICKY"));
	EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_DESKTOP"), std::vector<unsigned long>{0xffffffff});
	XWMHints* hints = XGetWMHints(X(), xid);
	ASSERT_NE(hints, nullptr);
	EXPECT_FALSE(hints->input);
	XFree(hints);

	ASSERT_EQ(fBackend->SetFeel(window, ServerFeel::kNormal), B_OK);
	ASSERT_EQ(fBackend->SetWorkspaces(window, 1 << 2), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	states = Server().Cardinals(xid, "_NET_WM_STATE");
	EXPECT_FALSE(has("_NET_WM_STATE_ABOVE"));
	EXPECT_FALSE(has("_NET_WM_STATE_STICKY"));
	EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_DESKTOP"), std::vector<unsigned long>{2});
}

TEST_F(X11WindowTest, WindowLandsOnItsFrameAndReportsMovesAndResizes)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 120, 419, 189), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	int x = 0, y = 0;
	Window child;
	// Translating the window's origin to the root gives its place on the screen. The x and y
	// attributes would be relative to the parent, which need not be the root.
	XTranslateCoordinates(X(), xid, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
	EXPECT_EQ(x, 100);
	EXPECT_EQ(y, 120);

	ASSERT_EQ(fBackend->MoveWindow(window, BPoint(300, 200)), B_OK);
	std::unique_ptr<BMessage> moved = listener.Next(B_WINDOW_MOVED, kEventWait);
	ASSERT_NE(moved, nullptr);
	BPoint where;
	ASSERT_EQ(moved->FindPoint("where", &where), B_OK);
	EXPECT_EQ(where, BPoint(300, 200));

	// Sizes are one less than the pixel count, so this asks for 400 by 100 pixels. With the corner
	// at 300, 200 the frame ends at 300 + 399 = 699 and 200 + 99 = 299.
	ASSERT_EQ(fBackend->ResizeWindow(window, 399, 99), B_OK);
	std::unique_ptr<BMessage> resized = listener.Next(B_WINDOW_RESIZED, kEventWait);
	ASSERT_NE(resized, nullptr);
	float width = 0, height = 0;
	ASSERT_EQ(resized->FindFloat("width", &width), B_OK);
	ASSERT_EQ(resized->FindFloat("height", &height), B_OK);
	EXPECT_EQ(width, 399);
	EXPECT_EQ(height, 99);
	BRect frame;
	ASSERT_EQ(fBackend->GetWindowFrame(window, &frame), B_OK);
	EXPECT_EQ(frame, BRect(300, 200, 699, 299));

	// A window moved by someone else (a window manager, a user tool) reports it too.
	XMoveWindow(X(), xid, 50, 60);
	XFlush(X());
	moved = listener.Next(B_WINDOW_MOVED, kEventWait);
	ASSERT_NE(moved, nullptr);
	ASSERT_EQ(moved->FindPoint("where", &where), B_OK);
	EXPECT_EQ(where, BPoint(50, 60));
	// The frame the backend reports has to follow moves it did not ask for, not just its own
	// MoveWindow calls.
	ASSERT_EQ(fBackend->GetWindowFrame(window, &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(50, 60));
}

TEST_F(X11WindowTest, PresentedDirtyRectanglesReachTheScreen)
{
	// Runs the same checks over both ways of getting pixels to the server. The variable has to be
	// set before Open, and it is removed right after so that it does not leak into later tests.
	for (bool shared : {true, false}) {
		SCOPED_TRACE(shared ? "shared memory" : "plain XPutImage");
		if (shared)
			unsetenv("KIT_X11_NO_SHM");
		else
			setenv("KIT_X11_NO_SHM", "1", 1);
		BString error;
		// Open runs before reset lets go of the old backend, so for a moment both are connected to
		// the server.
		fBackend.reset(X11Backend::Open(Server().Name().c_str(), &error));
		unsetenv("KIT_X11_NO_SHM");
		ASSERT_NE(fBackend, nullptr);
		// Makes sure the wanted path is really in use; otherwise a silent fallback would test
		// XPutImage twice.
		EXPECT_EQ(fBackend->SharedMemory(), shared);

		RecordingListener& listener = Listener();
		backend_window window = Open(BRect(10, 10, 329, 79), listener);
		ASSERT_TRUE(WaitViewable(XOf(window)));
		std::vector<uint32> red = Filled(320, 70, 0xffff0000);
		BRect all(0, 0, 319, 69);
		ASSERT_EQ(fBackend->Present(window, red.data(), 320 * 4, 320, 70, &all, 1), B_OK);
		// This is the bottom right pixel of the window, so it also proves that the last row and
		// column were sent. Screen pixels are compared without the alpha byte.
		EXPECT_TRUE(WaitPixel(10 + 319, 10 + 69, 0xff0000));

		// Only the dirty rectangle changes, edges included; the caller may reuse its buffer at
		// once.
		std::vector<uint32> blue = Filled(320, 70, 0xff0000ff);
		BRect dirty(50, 10, 59, 19);
		ASSERT_EQ(fBackend->Present(window, blue.data(), 320 * 4, 320, 70, &dirty, 1), B_OK);
		// Turns the caller's buffer green straight after Present. If the backend still read from
		// it later, green would reach the screen instead of the blue expected next.
		std::fill(blue.begin(), blue.end(), 0xff00ff00);
		EXPECT_TRUE(WaitPixel(10 + 59, 10 + 19, 0x0000ff));
		// The dirty rectangle covers 50 to 59 by 10 to 19 in the window, which is 60 to 69 by 20
		// to 29 on the screen. The first check is its top left corner; the next three are the
		// pixels just right of, below and left of it, which must still be red.
		EXPECT_EQ(Server().ScreenPixel(10 + 50, 10 + 10), 0x0000ffu);
		EXPECT_EQ(Server().ScreenPixel(10 + 60, 10 + 19), 0xff0000u);
		EXPECT_EQ(Server().ScreenPixel(10 + 59, 10 + 20), 0xff0000u);
		EXPECT_EQ(Server().ScreenPixel(10 + 49, 10 + 10), 0xff0000u);
	}
}

TEST_F(X11WindowTest, PixelsAreConvertedForA16BitScreen)
{
	XServer deep16(false, 16);
	ASSERT_TRUE(deep16.Running());
	BString error;
	std::unique_ptr<X11Backend> backend(X11Backend::Open(deep16.Name().c_str(), &error));
	ASSERT_NE(backend, nullptr) << error.String();
	RecordingListener& listener = Listener();
	backend_window window = 0;
	ASSERT_EQ(backend->CreateWindow(BRect(0, 0, 9, 9), "565", ServerLook::kTitled,
		ServerFeel::kNormal, 0, 1, &listener, &window), B_OK);
	ASSERT_EQ(backend->Show(window), B_OK);
	struct Case {
		uint32 argb;
		unsigned long rgb565;
	};
	const Case cases[] = {
		{0xffff0000, 0xf800}, {0xff00ff00, 0x07e0}, {0xff0000ff, 0x001f}, {0xff808080, 0x8410},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.argb);
		std::vector<uint32> pixels = Filled(10, 10, c.argb);
		BRect all(0, 0, 9, 9);
		ASSERT_EQ(backend->Present(window, pixels.data(), 40, 10, 10, &all, 1), B_OK);
		ASSERT_TRUE(backend->Sync(3000000));
		unsigned long pixel = 0;
		auto deadline = std::chrono::steady_clock::now() + kEventWait;
		while (pixel != c.rgb565 && std::chrono::steady_clock::now() < deadline) {
			XImage* image = XGetImage(deep16.Connection(), DefaultRootWindow(deep16.Connection()),
				5, 5, 1, 1, AllPlanes, ZPixmap);
			pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
			if (image != nullptr)
				XDestroyImage(image);
		}
		EXPECT_EQ(pixel, c.rgb565);
	}
	backend.reset();
}

TEST_F(X11WindowTest, HiddenWindowIsUnmappedAndShownAgain)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	ASSERT_EQ(fBackend->Hide(window), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(X(), xid, &attributes));
	// IsUnmapped says that the window itself was unmapped; IsUnviewable would mean that only an
	// ancestor was. The same X window must come back on Show.
	EXPECT_EQ(attributes.map_state, IsUnmapped);
	ASSERT_EQ(fBackend->Show(window), B_OK);
	EXPECT_TRUE(WaitViewable(xid));
}

TEST_F(X11WindowTest, ExposedAreasArePaintedAgainFromTheLastPixels)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	std::vector<uint32> green = Filled(100, 100, 0xff00c000);
	BRect all(0, 0, 99, 99);
	ASSERT_EQ(fBackend->Present(window, green.data(), 400, 100, 100, &all, 1), B_OK);
	ASSERT_TRUE(WaitPixel(60, 60, 0x00c000));
	// Drops messages from the first mapping, so that the last check sees only what the exposure
	// below causes.
	listener.Clear();

	// Scribble over the window from another client, then expose it as an uncovered window would be.
	GC gc = XCreateGC(X(), xid, 0, nullptr);
	XSetForeground(X(), gc, 0xffffff);
	XFillRectangle(X(), xid, gc, 0, 0, 100, 100);
	XFreeGC(X(), gc);
	XSync(X(), False);
	// Proves that the white really covered the window; without it the green found later could
	// simply be the old picture.
	ASSERT_EQ(Server().ScreenPixel(60, 60), 0xffffffu);
	// The last argument asks the server for Expose events on the cleared area. It spans 20 to 79
	// in the window, and screen point 60, 60 is window point 50, 50, well inside.
	XClearArea(X(), xid, 20, 20, 60, 60, True);
	XFlush(X());
	EXPECT_TRUE(WaitPixel(60, 60, 0x00c000));
	// The backend repaints from the pixels it kept and does not ask the listener to draw. Absence
	// can only be checked for a limited time, here 100 ms.
	EXPECT_EQ(listener.Next(kServerWindowExposed, 100ms), nullptr);
}

TEST_F(X11WindowTest, CloseButtonRequestsQuit)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	SendDeleteWindow(X(), XOf(window));
	EXPECT_NE(listener.Next(B_QUIT_REQUESTED, kEventWait), nullptr);
}

TEST_F(X11WindowTest, ActivationWithoutWindowManagerMovesTheFocus)
{
	RecordingListener& first = Listener();
	RecordingListener& second = Listener();
	backend_window one = Open(BRect(10, 10, 109, 109), first);
	backend_window two = Open(BRect(200, 10, 299, 109), second);
	ASSERT_TRUE(WaitViewable(XOf(one)));
	ASSERT_TRUE(WaitViewable(XOf(two)));
	auto active = [](bool state) {
		return [state](const BMessage& message) {
			return message.GetBool("active", !state) == state;
		};
	};

	ASSERT_EQ(fBackend->Activate(one), B_OK);
	EXPECT_NE(first.Next(B_WINDOW_ACTIVATED, kEventWait, active(true)), nullptr);
	Window focus;
	int revert;
	XGetInputFocus(X(), &focus, &revert);
	EXPECT_EQ(focus, XOf(one));

	ASSERT_EQ(fBackend->Activate(two), B_OK);
	EXPECT_NE(second.Next(B_WINDOW_ACTIVATED, kEventWait, active(true)), nullptr);
	EXPECT_NE(first.Next(B_WINDOW_ACTIVATED, kEventWait, active(false)), nullptr);
}

TEST_F(X11WindowTest, DestroyedWindowIsGoneAndSilent)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(10, 10, 109, 109), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	ASSERT_EQ(fBackend->DestroyWindow(window), B_OK);
	// Empties the listener after the window is gone, so only a message caused by the late close
	// request could be found.
	listener.Clear();
	SendDeleteWindow(X(), xid);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_EQ(listener.Next(B_QUIT_REQUESTED, 100ms), nullptr);
	// The old handle must be refused with an error, also when it is destroyed a second time.
	EXPECT_EQ(fBackend->Show(window), B_BAD_VALUE);
	EXPECT_EQ(fBackend->DestroyWindow(window), B_BAD_VALUE);
	XWindowAttributes attributes;
	EXPECT_FALSE(XGetWindowAttributes(X(), xid, &attributes));
}

TEST_F(X11WindowTest, ScreenWorkspacesAndPointerComeFromTheServer)
{
	EXPECT_EQ(fBackend->ScreenFrame(), BRect(0, 0, 1023, 767));
	EXPECT_EQ(fBackend->CurrentWorkspace(), 0);
	EXPECT_EQ(fBackend->CountWorkspaces(), 1);
	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "17", "23"}, kEventWait), 0);
	BPoint where;
	// Starts at a value that is not expected, so the zero below must have been written by
	// GetPointer.
	uint32 buttons = 99;
	ASSERT_EQ(fBackend->GetPointer(&where, &buttons), B_OK);
	EXPECT_EQ(where, BPoint(17, 23));
	EXPECT_EQ(buttons, 0u);
}

TEST_F(X11WindowTest, MouseEventsCarryWindowPointsButtonsAndClicks)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 299, 199), listener);
	ASSERT_TRUE(WaitViewable(XOf(window)));
	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "130", "140"}, kEventWait), 0);
	// With the window at 100, 100 the pointer lands on window point 30, 40. The default of -1
	// keeps a message without the field from passing the filter.
	std::unique_ptr<BMessage> entered = listener.Next(B_MOUSE_MOVED, kEventWait,
		[](const BMessage& m) { return m.GetInt32("be:transit", -1) == 1; });
	ASSERT_NE(entered, nullptr);

	struct Case {
		const char* button;
		int32 mask;
		int32 clicks;
	};
	// The order matters: the second click of button 1 follows the first closely and counts as a
	// double click, while a change of button starts again at one. X numbers the middle button 2
	// and the right one 3, hence the swapped masks.
	const Case cases[] = {
		{"1", B_PRIMARY_MOUSE_BUTTON, 1},
		{"1", B_PRIMARY_MOUSE_BUTTON, 2},
		{"3", B_SECONDARY_MOUSE_BUTTON, 1},
		{"2", B_TERTIARY_MOUSE_BUTTON, 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string("button ") + c.button + " click " + std::to_string(c.clicks));
		ASSERT_EQ(Server().Run({"xdotool", "click", c.button}, kEventWait), 0);
		std::unique_ptr<BMessage> down = listener.Next(B_MOUSE_DOWN, kEventWait);
		ASSERT_NE(down, nullptr);
		BPoint where, screen;
		ASSERT_EQ(down->FindPoint("where", &where), B_OK);
		ASSERT_EQ(down->FindPoint("screen_where", &screen), B_OK);
		EXPECT_EQ(where, BPoint(30, 40));
		EXPECT_EQ(screen, BPoint(130, 140));
		EXPECT_EQ(down->GetInt32("buttons", 0), c.mask);
		EXPECT_EQ(down->GetInt32("clicks", 0), c.clicks);
		std::unique_ptr<BMessage> up = listener.Next(B_MOUSE_UP, kEventWait);
		ASSERT_NE(up, nullptr);
		// After the release no button is held. The default of -1 makes a missing field fail
		// instead of passing as zero.
		EXPECT_EQ(up->GetInt32("buttons", -1), 0);
	}

	// X reports wheel steps as button clicks; button 5 is one step down and must arrive as a wheel
	// message with a delta of 1.
	ASSERT_EQ(Server().Run({"xdotool", "click", "5"}, kEventWait), 0);
	std::unique_ptr<BMessage> wheel = listener.Next(B_MOUSE_WHEEL_CHANGED, kEventWait);
	ASSERT_NE(wheel, nullptr);
	EXPECT_EQ(wheel->GetFloat("be:wheel_delta_y", 0), 1.0f);

	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "500", "500"}, kEventWait), 0);
	EXPECT_NE(listener.Next(B_MOUSE_MOVED, kEventWait,
		[](const BMessage& m) { return m.GetInt32("be:transit", -1) == 2; }), nullptr);
}

TEST_F(X11WindowTest, PointerOverWindowsFollowsCrossingsHidingAndDestroying)
{
	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "500", "500"}, kEventWait), 0);
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 299, 199), listener);
	ASSERT_TRUE(WaitViewable(XOf(window)));
	EXPECT_FALSE(fBackend->WaitForPointerOverWindows(0));

	std::thread move([this] { Server().Run({"xdotool", "mousemove", "130", "140"}, kEventWait); });
	EXPECT_TRUE(fBackend->WaitForPointerOverWindows(3000000)) << "a waiter wakes when it comes";
	move.join();

	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "500", "500"}, kEventWait), 0);
	EXPECT_TRUE(WaitUntil([&] { return !fBackend->WaitForPointerOverWindows(0); })) << "left";

	ASSERT_EQ(Server().Run({"xdotool", "mousemove", "130", "140"}, kEventWait), 0);
	ASSERT_TRUE(fBackend->WaitForPointerOverWindows(3000000));
	ASSERT_EQ(fBackend->Hide(window), B_OK);
	EXPECT_TRUE(WaitUntil([&] { return !fBackend->WaitForPointerOverWindows(0); })) << "hidden";
	ASSERT_EQ(fBackend->Show(window), B_OK);
	EXPECT_TRUE(fBackend->WaitForPointerOverWindows(3000000)) << "shown under the pointer";

	ASSERT_EQ(fBackend->DestroyWindow(window), B_OK);
	EXPECT_TRUE(WaitUntil([&] { return !fBackend->WaitForPointerOverWindows(0); })) << "destroyed";
}

class X11ScaleTest : public X11WindowTest {
protected:
	void TearDown() override
	{
		SetResources(nullptr);
		unsetenv("GDK_SCALE");
		X11WindowTest::TearDown();
	}

	// The resources a desktop puts on the root window (xrdb); null removes them.
	void SetResources(const char* resources)
	{
		Atom manager = XInternAtom(X(), "RESOURCE_MANAGER", False);
		if (resources == nullptr)
			XDeleteProperty(X(), DefaultRootWindow(X()), manager);
		else
			XChangeProperty(X(), DefaultRootWindow(X()), manager, XA_STRING, 8, PropModeReplace,
				reinterpret_cast<const unsigned char*>(resources),
				static_cast<int>(strlen(resources)));
		XSync(X(), False);
	}

	std::unique_ptr<X11Backend> OpenBackend()
	{
		BString error;
		std::unique_ptr<X11Backend> backend(X11Backend::Open(Server().Name().c_str(), &error));
		// ASSERT macros return without a value and cannot be used in this function, so callers
		// must check the result for null themselves.
		EXPECT_NE(backend, nullptr) << error.String();
		return backend;
	}
};

TEST_F(X11ScaleTest, ScaleComesFromXftDpiUnlessGdkScaleIsSet)
{
	struct Case {
		const char* resources;
		const char* gdkScale;
		int32 scale;
	};
	// The scale is the DPI divided by 96 and rounded down: 192 gives 2, 288 gives 3, and 150 gives
	// 1, not 2. A numeric GDK_SCALE wins even when it is the smaller one.
	const Case cases[] = {
		{nullptr, nullptr, 1},
		{"Xft.dpi:\t96\n", nullptr, 1},
		{"Xft.antialias:\t1\nXft.dpi:\t192\n", nullptr, 2},
		{"Xft.dpi:\t288\n", nullptr, 3},
		{"Xft.dpi:\t150\n", nullptr, 1},
		{"Xft.dpi:\t192\n", "1", 1},
		{nullptr, "2", 2},
		{nullptr, "junk", 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << (c.resources ? c.resources : "(none)") << " GDK_SCALE="
			<< (c.gdkScale ? c.gdkScale : "(unset)"));
		SetResources(c.resources);
		if (c.gdkScale != nullptr)
			setenv("GDK_SCALE", c.gdkScale, 1);
		else
			unsetenv("GDK_SCALE");
		std::unique_ptr<X11Backend> backend = OpenBackend();
		ASSERT_NE(backend, nullptr);
		EXPECT_EQ(backend->ScaleFactor(), c.scale);
	}
}

TEST_F(X11ScaleTest, WindowsAreTwiceAsLargeAtXftDpi192AndSpeakInPoints)
{
	SetResources("Xft.dpi:\t192\n");
	std::unique_ptr<X11Backend> backend = OpenBackend();
	ASSERT_NE(backend, nullptr);
	ASSERT_EQ(backend->ScaleFactor(), 2);
	EXPECT_EQ(backend->ScreenFrame(), BRect(0, 0, 511, 383)) << "1024 x 768 pixels";

	RecordingListener& listener = Listener();
	backend_window window = 0;
	ASSERT_EQ(backend->CreateWindow(BRect(100, 100, 419, 169), "twice", ServerLook::kTitled,
		ServerFeel::kNormal, 0, 1, &listener, &window), B_OK);
	ASSERT_EQ(backend->Show(window), B_OK);
	std::vector<uint32> pixels(640 * 140, 0xffc02020);
	BRect all(0, 0, 319, 69);
	ASSERT_EQ(backend->Present(window, pixels.data(), 640 * 4, 640, 140, &all, 1), B_OK);
	ASSERT_EQ(backend->WaitPresented(window), B_OK);
	Window xid = backend->XWindowOf(window);
	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(X(), xid, &attributes));
	EXPECT_EQ(attributes.width, 640);
	EXPECT_EQ(attributes.height, 140);
	EXPECT_EQ(Server().ScreenPixel(200 + 639, 200 + 139), 0xc02020u)
		<< "on screen once WaitPresented returns";
	BRect frame;
	ASSERT_EQ(backend->GetWindowFrame(window, &frame), B_OK);
	EXPECT_EQ(frame, BRect(100, 100, 419, 169));

	ASSERT_TRUE(Server().FakeButton(301, 261, true));
	ASSERT_TRUE(Server().FakeButton(301, 261, false));
	std::unique_ptr<BMessage> down = listener.Next(B_MOUSE_DOWN, kEventWait);
	ASSERT_NE(down, nullptr);
	EXPECT_EQ(down->GetPoint("where", BPoint()), BPoint(50, 30));
	EXPECT_EQ(down->GetPoint("screen_where", BPoint()), BPoint(150, 130));

	ASSERT_EQ(backend->ResizeWindow(window, 99, 49), B_OK);
	ASSERT_TRUE(backend->Sync(3000000));
	ASSERT_TRUE(XGetWindowAttributes(X(), xid, &attributes));
	EXPECT_EQ(attributes.width, 200);
	EXPECT_EQ(attributes.height, 100);
	backend->DestroyWindow(window);
}
