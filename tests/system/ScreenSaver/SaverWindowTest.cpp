#include <functional>
#include <string>

#include <Message.h>
#include <TextView.h>

#include <SaverModule.h>
#include <SaverWindow.h>

#include "kit/interface/support/DesktopFixture.h"

// Nocturo full screen on the headless desktop.
class SaverWindowTest : public DesktopFixture {
protected:
	void SetUp() override
	{
		DesktopFixture::SetUp();
		state.AddString("command", "echo hello");
	}

	SaverWindow* Show()
	{
		status_t error = B_ERROR;
		SaverWindow* window = new SaverWindow(module, state, 0, &error);
		EXPECT_EQ(error, B_OK);
		window->Show();
		EXPECT_TRUE(desktop->WaitFor([&] {
			return Shown(window).find("hello\n") != std::string::npos;
		}, 5000000));
		return window;
	}

	std::string Shown(SaverWindow* window)
	{
		std::string text;
		if (window->Lock()) {
			if (BTextView* view = static_cast<BTextView*>(window->FindView("shellview")))
				text = view->Text();
			window->Unlock();
		}
		return text;
	}

	// The saver's window has no title: it is the one above all others.
	bool SaverShows()
	{
		for (const TestWindowInfo& info : desktop->Windows()) {
			if (info.visible && info.feel == ServerFeel::kFloatingAll)
				return true;
		}
		return false;
	}

	SaverModule module{"Nocturo", instantiate_screen_saver, 1};
	BMessage state;
};


TEST_F(SaverWindowTest, CoversTheScreenAboveAllWithThePointerHidden)
{
	desktop->MovePointer(BPoint(500, 400));
	SaverWindow* window = Show();
	TestWindowInfo info;
	ASSERT_TRUE(desktop->GetWindowInfo(window, &info));
	EXPECT_EQ(info.frame, desktop->Backend()->ScreenFrame());
	EXPECT_EQ(info.feel, ServerFeel::kFloatingAll);
	EXPECT_EQ(info.cursor, ServerCursor::kHidden);
	const rgb_color corner = desktop->ScreenPixel(BPoint(1000, 700));
	EXPECT_TRUE(SameColor(corner, make_color(0, 0, 0))) << corner;
	// Quit needs the lock and destroys the window, so no Unlock follows it.
	if (window->Lock())
		window->Quit();
}


TEST_F(SaverWindowTest, AnyInputEndsTheSaver)
{
	struct Case {
		const char* name;
		std::function<void(TestDesktop*)> act;
		bool ends;
	};
	const Case cases[] = {
		{"a key", [](TestDesktop* d) { d->PressKey("a"); }, true},
		{"a button", [](TestDesktop* d) { d->Click(BPoint(500, 400)); }, true},
		{"the pointer moves", [](TestDesktop* d) { d->MovePointer(BPoint(560, 430)); }, true},
		{"the pointer trembles", [](TestDesktop* d) { d->MovePointer(BPoint(502, 401)); }, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		desktop->MovePointer(BPoint(500, 400));
		SaverWindow* window = Show();
		// A first step of one pixel gives the saver a pointer position to measure from. The
		// tremble then goes from (501, 400) to (502, 401), the real move to (560, 430).
		desktop->MovePointer(BPoint(501, 400));
		ASSERT_TRUE(desktop->WaitIdle());
		c.act(desktop.get());
		ASSERT_TRUE(desktop->WaitIdle());
		EXPECT_EQ(desktop->WaitFor([&] { return !SaverShows(); }, c.ends ? 3000000 : 300000),
			c.ends);
		// After an ending input the window may already be deleted, so the pointer is used just in
		// the case where the saver has to stay.
		if (!c.ends && window->Lock())
			window->Quit();
		ASSERT_TRUE(desktop->WaitFor([&] { return !SaverShows(); }));
	}
}
