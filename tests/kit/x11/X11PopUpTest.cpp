#include "support/BackendFixture.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

// Pop-ups bypass the window manager; openbox runs to show that it leaves them alone.
class X11PopUpTest : public BackendTest<true> {
protected:
	// Shows a window with a first frame of one colour, as the kit does.
	backend_window OpenDrawn(const BRect& frame, RecordingListener& listener, uint32 flags,
		ServerLook look = ServerLook::kNone, ServerFeel feel = ServerFeel::kFloatingAll)
	{
		backend_window window = Open(frame, listener, "pop-up", look, feel, flags);
		Draw(window, frame);
		return window;
	}

	void Draw(backend_window window, const BRect& frame)
	{
		int width = frame.IntegerWidth() + 1;
		int height = frame.IntegerHeight() + 1;
		std::vector<uint32> pixels(static_cast<size_t>(width) * height, 0xff20a040);
		BRect all(0, 0, width - 1, height - 1);
		EXPECT_EQ(fBackend->Present(window, pixels.data(), width * 4, width, height, &all, 1),
			B_OK);
		EXPECT_TRUE(fBackend->Sync(3000000));
	}

	Atom AtomNamed(const char* name) { return XInternAtom(X(), name, False); }

	// Xlib returns 0 if it cannot read the window, and the attributes are then not filled in, so
	// the status has to be tested first.
	bool OverrideRedirect(Window xid)
	{
		XWindowAttributes attributes;
		return XGetWindowAttributes(X(), xid, &attributes) && attributes.override_redirect;
	}

	// Looks once and does not wait. Use WaitViewable() for a window that should appear, and Sync()
	// first for one that should not.
	bool Viewable(Window xid)
	{
		XWindowAttributes attributes;
		return XGetWindowAttributes(X(), xid, &attributes) && attributes.map_state == IsViewable;
	}

	// Gives 0 if the window has no such hint.
	Window TransientFor(Window xid)
	{
		Window owner = 0;
		return XGetTransientForHint(X(), xid, &owner) ? owner : 0;
	}

	// The windows that the window manager says it manages.
	std::vector<unsigned long> ClientList()
	{
		return Server().Cardinals(DefaultRootWindow(X()), "_NET_CLIENT_LIST");
	}

	// An owner window that the window manager has activated.
	backend_window OpenActiveOwner(RecordingListener& listener)
	{
		backend_window owner = Open(BRect(100, 100, 419, 199), listener, "owner");
		EXPECT_TRUE(WaitViewable(XOf(owner)));
		EXPECT_EQ(fBackend->Activate(owner), B_OK);
		// The predicate passes over deactivations, and over a message without the field, which
		// reads as false.
		EXPECT_NE(listener.Next(B_WINDOW_ACTIVATED, kEventWait,
			[](const BMessage& message) { return message.GetBool("active", false); }), nullptr);
		return owner;
	}

	// Another client tries to take the pointer: it cannot while one of our menus holds it.
	bool PointerGrabbedElsewhere()
	{
		int status = XGrabPointer(X(), DefaultRootWindow(X()), False, ButtonPressMask,
			GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
		if (status == GrabSuccess)
			XUngrabPointer(X(), CurrentTime);
		XSync(X(), False);
		return status == AlreadyGrabbed;
	}
};

}

TEST_F(X11PopUpTest, PopUpsAreTypedTransientAndLeftAloneByTheWindowManager)
{
	struct Case {
		uint32 kind;
		const char* type;
	};
	const Case cases[] = {
		{kServerDropDownMenu, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
		{kServerPopUpMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
		{kServerToolTip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
	};
	RecordingListener& ownerListener = Listener();
	backend_window owner = OpenActiveOwner(ownerListener);
	Window ownerX = XOf(owner);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.type);
		RecordingListener& listener = Listener();
		backend_window popUp
			= OpenDrawn(BRect(150, 130, 249, 229), listener, c.kind | kServerAvoidFocus);
		Window xid = XOf(popUp);
		ASSERT_TRUE(WaitViewable(xid));
		EXPECT_TRUE(OverrideRedirect(xid));
		EXPECT_EQ(Server().Cardinals(xid, "_NET_WM_WINDOW_TYPE"),
			std::vector<unsigned long>{AtomNamed(c.type)});
		EXPECT_EQ(TransientFor(xid), ownerX) << "without an owner of its own: the active window";
		std::vector<unsigned long> clients = ClientList();
		EXPECT_EQ(std::count(clients.begin(), clients.end(), xid), 0);
		EXPECT_EQ(std::count(clients.begin(), clients.end(), ownerX), 1);
		int x = 0, y = 0;
		Window child;
		XTranslateCoordinates(X(), xid, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
		EXPECT_EQ(x, 150);
		EXPECT_EQ(y, 130);
		EXPECT_EQ(Server().Cardinals(DefaultRootWindow(X()), "_NET_ACTIVE_WINDOW"),
			std::vector<unsigned long>{ownerX});
		EXPECT_EQ(PointerGrabbedElsewhere(), (c.kind & kServerMenuKinds) != 0);
		ASSERT_EQ(fBackend->DestroyWindow(popUp), B_OK);
		ASSERT_TRUE(fBackend->Sync(3000000));
		EXPECT_FALSE(PointerGrabbedElsewhere()) << "the grab ends with the menu";
	}
	EXPECT_EQ(ownerListener.Next(B_WINDOW_ACTIVATED, 200ms), nullptr)
		<< "the owner never lost the focus";
}

TEST_F(X11PopUpTest, ExplicitOwnerIsKept)
{
	RecordingListener& ownerListener = Listener();
	backend_window owner = Open(BRect(100, 100, 199, 199), ownerListener, "owner");
	RecordingListener& listener = Listener();
	backend_window menu = Open(BRect(120, 120, 219, 219), listener, "menu", ServerLook::kNone,
		ServerFeel::kFloatingAll, kServerDropDownMenu, false);
	// The owner is set after creation, and the menu gets no pixels: the hint is a property of the
	// window and can be read without it being on screen.
	ASSERT_EQ(fBackend->SetOwner(menu, owner), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_EQ(TransientFor(XOf(menu)), XOf(owner));
}

TEST_F(X11PopUpTest, PopUpMapsOnlyWithItsFirstFrame)
{
	RecordingListener& listener = Listener();
	BRect frame(300, 300, 359, 339);
	backend_window bubble = Open(frame, listener, "bubble", ServerLook::kBordered,
		ServerFeel::kFloatingAll, kServerToolTip | kServerAvoidFocus);
	Window xid = XOf(bubble);
	EXPECT_FALSE(Viewable(xid)) << "no pixels yet: it would show black";
	Draw(bubble, frame);
	EXPECT_TRUE(WaitViewable(xid));
	EXPECT_TRUE(WaitPixel(310, 310, 0x20a040));

	// Grown while hidden, the old pixels no longer cover it.
	ASSERT_EQ(fBackend->Hide(bubble), B_OK);
	ASSERT_EQ(fBackend->ResizeWindow(bubble, 99, 39), B_OK);
	ASSERT_EQ(fBackend->Show(bubble), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_FALSE(Viewable(xid));
	Draw(bubble, BRect(300, 300, 399, 339));
	EXPECT_TRUE(WaitViewable(xid));
}

TEST_F(X11PopUpTest, NoBubbleOverAnOpenMenu)
{
	RecordingListener& menuListener = Listener();
	backend_window menu = OpenDrawn(BRect(100, 100, 199, 299), menuListener,
		kServerPopUpMenu | kServerAvoidFocus);
	ASSERT_TRUE(WaitViewable(XOf(menu)));
	RecordingListener& bubbleListener = Listener();
	backend_window bubble = OpenDrawn(BRect(150, 150, 209, 179), bubbleListener,
		kServerToolTip | kServerAvoidFocus, ServerLook::kBordered);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_FALSE(Viewable(XOf(bubble)));

	ASSERT_EQ(fBackend->Hide(menu), B_OK);
	ASSERT_EQ(fBackend->Hide(bubble), B_OK);
	ASSERT_EQ(fBackend->Show(bubble), B_OK);
	ASSERT_TRUE(WaitViewable(XOf(bubble)));
	// A menu that opens puts the bubble away.
	ASSERT_EQ(fBackend->Show(menu), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_FALSE(Viewable(XOf(bubble)));
}

TEST_F(X11PopUpTest, MenuGetsPressesAndKeysFromAnywhere)
{
	RecordingListener& ownerListener = Listener();
	OpenActiveOwner(ownerListener);
	RecordingListener& listener = Listener();
	backend_window menu = OpenDrawn(BRect(150, 130, 249, 229), listener,
		kServerDropDownMenu | kServerAvoidFocus);
	ASSERT_TRUE(WaitViewable(XOf(menu)));
	ownerListener.Clear();

	// Over the owner, outside the menu.
	ASSERT_TRUE(Server().FakeButton(400, 180, true));
	ASSERT_TRUE(Server().FakeButton(400, 180, false));
	std::unique_ptr<BMessage> down = listener.Next(B_MOUSE_DOWN, kEventWait);
	ASSERT_NE(down, nullptr);
	EXPECT_EQ(down->GetPoint("screen_where", BPoint()), BPoint(400, 180));
	EXPECT_EQ(down->GetPoint("where", BPoint()), BPoint(250, 50));
	EXPECT_NE(listener.Next(B_MOUSE_UP, kEventWait), nullptr);

	ASSERT_TRUE(Server().FakeKey("Escape", true));
	ASSERT_TRUE(Server().FakeKey("Escape", false));
	std::unique_ptr<BMessage> key = listener.Next(B_KEY_DOWN, kEventWait);
	ASSERT_NE(key, nullptr);
	EXPECT_STREQ(key->GetString("bytes", ""), "\x1b");
	EXPECT_EQ(ownerListener.Next(B_MOUSE_DOWN, 200ms), nullptr);
	EXPECT_EQ(ownerListener.Next(B_KEY_DOWN, 10ms), nullptr);
	EXPECT_EQ(ownerListener.Next(B_WINDOW_ACTIVATED, 10ms), nullptr);
}
