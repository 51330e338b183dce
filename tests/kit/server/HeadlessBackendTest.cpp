// The headless desktop: stacking, activation, and the events that reach a window's listener.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <EntryRef.h>
#include <HeadlessBackend.h>

namespace {

// Keeps every event it is given.
class RecordingListener : public BackendListener {
public:
	// Takes ownership of the event, which then lives until Clear or the end of the listener.
	void BackendEvent(BMessage* event) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEvents.emplace_back(event);
	}

	// Copies the codes in order of arrival, so a test can compare a whole sequence without holding
	// the lock.
	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<uint32> codes;
		for (const auto& event : fEvents)
			codes.push_back(event->what);
		return codes;
	}

	// The last event of the kind, or null.
	const BMessage* Last(uint32 what)
	{
		// Searches from the newest event back. The listener keeps ownership: the pointer survives
		// further events, since the vector holds pointers, but not a call of Clear.
		std::lock_guard<std::mutex> guard(fLock);
		for (auto it = fEvents.rbegin(); it != fEvents.rend(); ++it) {
			if ((*it)->what == what)
				return it->get();
		}
		return nullptr;
	}

	int32 Count(uint32 what)
	{
		std::lock_guard<std::mutex> guard(fLock);
		int32 count = 0;
		for (const auto& event : fEvents)
			count += event->what == what ? 1 : 0;
		return count;
	}

	// Frees the events, so pointers from Last must not be used afterwards. Tests call it to forget
	// what opening the windows has caused.
	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEvents.clear();
	}

private:
	std::mutex fLock;
	std::vector<std::unique_ptr<BMessage>> fEvents;
};

// Uses the event without a check, so the caller has to rule out a null from Last first.
BPoint point_of(const BMessage* event, const char* name)
{
	BPoint point(-1000, -1000);
	event->FindPoint(name, &point);
	return point;
}

// Modifier masks are unsigned but travel as int32, so callers cast the result back before
// comparing it with one.
int32 int32_of(const BMessage* event, const char* name)
{
	int32 value = -1;
	event->FindInt32(name, &value);
	return value;
}

class HeadlessBackendTest : public testing::Test {
protected:
	// Creates a window and shows it, which also activates it unless its flags say otherwise. After
	// several calls the window opened last therefore has the focus. The listener is only borrowed
	// and stays with the caller. Failures are noted with EXPECT, because ASSERT cannot be used in
	// a function that returns a value.
	backend_window Open(BRect frame, RecordingListener& listener,
		ServerFeel feel = ServerFeel::kNormal, uint32 flags = 0, const char* title = "window")
	{
		backend_window window = 0;
		EXPECT_EQ(fDesktop.CreateWindow(frame, title, ServerLook::kTitled, feel, flags,
			kServerAllWorkspaces, &listener, &window), B_OK);
		EXPECT_EQ(fDesktop.Show(window), B_OK);
		return window;
	}

	// A window the desktop does not know counts as inactive.
	bool IsActive(backend_window window)
	{
		HeadlessWindowInfo info;
		return fDesktop.GetWindowInfo(window, &info) == B_OK && info.active;
	}

	// The handles from bottom to top, so back() is the topmost window.
	std::vector<backend_window> Stack()
	{
		std::vector<backend_window> stack;
		for (const HeadlessWindowInfo& info : fDesktop.Windows())
			stack.push_back(info.window);
		return stack;
	}

	HeadlessBackend fDesktop;
	RecordingListener fFirst;
	RecordingListener fSecond;
};

TEST_F(HeadlessBackendTest, ListsWindowsBottomToTopWithTheirState)
{
	EXPECT_EQ(fDesktop.ScreenFrame(), BRect(0, 0, 1023, 767));
	const backend_window back = Open(BRect(10, 10, 109, 59), fFirst, ServerFeel::kNormal, 0,
		"Tamblet 1");
	const backend_window front = Open(BRect(50, 40, 249, 109), fSecond, ServerFeel::kNormal, 0,
		"Tamblet 2");
	const std::vector<HeadlessWindowInfo> windows = fDesktop.Windows();
	ASSERT_EQ(windows.size(), 2u);
	EXPECT_EQ(windows[0].window, back);
	EXPECT_EQ(windows[0].title, "Tamblet 1");
	EXPECT_EQ(windows[0].frame, BRect(10, 10, 109, 59));
	EXPECT_TRUE(windows[0].visible);
	EXPECT_FALSE(windows[0].active);
	EXPECT_EQ(windows[1].window, front);
	EXPECT_TRUE(windows[1].active) << "showing a window activates it";
	// The point lies in both frames, and the upper window wins.
	EXPECT_EQ(fDesktop.WindowAt(BPoint(60, 50)), front);
	EXPECT_EQ(fDesktop.WindowAt(BPoint(10, 10)), back) << "edges belong to the frame";
	// Zero stands for no window: 9 is one pixel left of the back window's edge.
	EXPECT_EQ(fDesktop.WindowAt(BPoint(9, 10)), 0);

	EXPECT_EQ(fDesktop.Minimize(front, true), B_OK);
	EXPECT_TRUE(IsActive(back)) << "the next window takes over";
	// A minimized window is no longer hit, so the point it covered now belongs to the one below.
	EXPECT_EQ(fDesktop.WindowAt(BPoint(60, 50)), back);
	EXPECT_EQ(fDesktop.Hide(back), B_OK);
	// With one window minimized and the other hidden, nothing is left to activate.
	EXPECT_EQ(fDesktop.ActiveWindow(), 0);
	// Bringing the window back is enough to activate it, with no call of Activate.
	EXPECT_EQ(fDesktop.Minimize(front, false), B_OK);
	EXPECT_TRUE(IsActive(front));
	// A handle that was never given out is answered with an error.
	EXPECT_EQ(fDesktop.SetTitle(99, "none"), B_BAD_VALUE);
}

TEST_F(HeadlessBackendTest, PressActivatesTheWindowUnderThePointer)
{
	const backend_window back = Open(BRect(0, 0, 99, 99), fFirst);
	Open(BRect(200, 0, 299, 99), fSecond);
	// Opening the windows has produced events of its own. Without them, the sequence compared
	// below is just that of the move and the click.
	fFirst.Clear();
	fSecond.Clear();

	fDesktop.MovePointer(BPoint(50, 50));
	fDesktop.Click();
	EXPECT_TRUE(IsActive(back));
	EXPECT_EQ(Stack().back(), back) << "activation raises";
	const BMessage* lost = fSecond.Last(B_WINDOW_ACTIVATED);
	ASSERT_NE(lost, nullptr);
	// The default is the opposite of what is expected, so an event without the field fails the
	// test too. The check for the gained activation below does the same.
	EXPECT_FALSE(lost->GetBool("active", true));
	const std::vector<uint32> codes = fFirst.Codes();
	// The move comes from MovePointer and the rest from Click. Activation comes before the press,
	// so a window already knows it is active when it handles the button.
	const std::vector<uint32> expected = {B_MOUSE_MOVED, B_WINDOW_ACTIVATED, B_MOUSE_DOWN,
		B_MOUSE_UP};
	EXPECT_EQ(codes, expected);
	EXPECT_TRUE(fFirst.Last(B_WINDOW_ACTIVATED)->GetBool("active", false));

	// A window that avoids focus gets the click but leaves the focus where it is.
	RecordingListener bubbleListener;
	// The avoid-focus flag is what matters here: neither showing nor clicking this window moves
	// the activation, though the press itself is delivered.
	const backend_window bubble = Open(BRect(400, 0, 449, 49), bubbleListener,
		ServerFeel::kFloatingAll, kServerAvoidFocus);
	EXPECT_TRUE(IsActive(back)) << "showing it did not take the focus either";
	fDesktop.MovePointer(BPoint(410, 10));
	fDesktop.Click();
	EXPECT_TRUE(IsActive(back));
	EXPECT_EQ(bubbleListener.Count(B_MOUSE_DOWN), 1);
	EXPECT_EQ(bubbleListener.Count(B_WINDOW_ACTIVATED), 0);
	EXPECT_FALSE(IsActive(bubble));
}

TEST_F(HeadlessBackendTest, MouseEventsCarryWindowAndScreenCoordinates)
{
	Open(BRect(100, 100, 299, 199), fFirst);
	fDesktop.SetModifiers(B_SHIFT_KEY);
	fDesktop.MovePointer(BPoint(150, 120));
	fDesktop.PressButtons(B_SECONDARY_MOUSE_BUTTON);

	const BMessage* moved = fFirst.Last(B_MOUSE_MOVED);
	ASSERT_NE(moved, nullptr);
	// Relative to the window's corner: 150 - 100 and 120 - 100.
	EXPECT_EQ(point_of(moved, "where"), BPoint(50, 20));
	EXPECT_EQ(point_of(moved, "screen_where"), BPoint(150, 120));
	// The pointer moved before the button was pressed, so none is reported.
	EXPECT_EQ(int32_of(moved, "buttons"), 0);
	EXPECT_TRUE(moved->HasInt64("when"));

	const BMessage* down = fFirst.Last(B_MOUSE_DOWN);
	ASSERT_NE(down, nullptr);
	EXPECT_EQ(point_of(down, "where"), BPoint(50, 20));
	EXPECT_EQ(int32_of(down, "buttons"), B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(int32_of(down, "clicks"), 1);
	// Shift was set without a side and is reported as the left key as well.
	EXPECT_EQ(uint32(int32_of(down, "modifiers")), B_SHIFT_KEY | B_LEFT_SHIFT_KEY);

	fDesktop.ReleaseButtons(B_SECONDARY_MOUSE_BUTTON);
	// The field lists the buttons still held after the event, and the only one has just been
	// released.
	EXPECT_EQ(int32_of(fFirst.Last(B_MOUSE_UP), "buttons"), 0);

	fDesktop.Wheel(0, 3);
	float delta = 0;
	ASSERT_NE(fFirst.Last(B_MOUSE_WHEEL_CHANGED), nullptr);
	fFirst.Last(B_MOUSE_WHEEL_CHANGED)->FindFloat("be:wheel_delta_y", &delta);
	EXPECT_EQ(delta, 3);
}

TEST_F(HeadlessBackendTest, HeldButtonGrabsThePointer)
{
	Open(BRect(0, 0, 99, 99), fFirst);
	Open(BRect(300, 300, 399, 399), fSecond);
	fDesktop.MovePointer(BPoint(10, 10));
	fDesktop.PressButtons(B_PRIMARY_MOUSE_BUTTON);
	// Forgets the events from opening, so the zero counts below speak of the drag alone.
	fSecond.Clear();

	fDesktop.MovePointer(BPoint(350, 350));
	const BMessage* dragged = fFirst.Last(B_MOUSE_MOVED);
	ASSERT_NE(dragged, nullptr);
	// The pointer is over the second window, yet the pressed one still gets the events, in its own
	// coordinates. Its corner is at 0, 0, so they equal those of the screen.
	EXPECT_EQ(point_of(dragged, "where"), BPoint(350, 350)) << "outside its bounds";
	EXPECT_EQ(int32_of(dragged, "buttons"), B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(fSecond.Count(B_MOUSE_MOVED), 0);

	fDesktop.ReleaseButtons(B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(point_of(fFirst.Last(B_MOUSE_UP), "where"), BPoint(350, 350));
	EXPECT_EQ(fSecond.Count(B_MOUSE_UP), 0);

	// One more pixel is a move of its own, made with no button down, and it goes to the window
	// under the pointer again.
	fDesktop.MovePointer(BPoint(351, 350));
	EXPECT_EQ(fSecond.Count(B_MOUSE_MOVED), 1) << "the grab ended with the button";

	fFirst.Clear();
	fDesktop.MovePointer(BPoint(600, 600));
	EXPECT_EQ(fFirst.Count(B_MOUSE_MOVED), 0);
	// The new place is empty desktop. The window just left gets the move in its own coordinates,
	// 600 - 300 on each axis, well outside its bounds, while the first window hears nothing.
	EXPECT_EQ(point_of(fSecond.Last(B_MOUSE_MOVED), "where"), BPoint(300, 300))
		<< "the window the pointer left hears of it";
}

TEST_F(HeadlessBackendTest, ClicksCountDoubleClicks)
{
	const struct {
		const char* name;
		// Microseconds on the desktop's own clock, which the test moves by hand, so no real time
		// passes. The rows put the limit for a double click between 400000 and 600000.
		bigtime_t pause;
		BPoint second;
		int32 clicks;
	} cases[] = {
		{"quick, same point", 0, BPoint(20, 20), 2},
		{"within the limit", 400000, BPoint(20, 20), 2},
		{"too slow", 600000, BPoint(20, 20), 1},
		{"moved away", 0, BPoint(21, 20), 1},
	};
	Open(BRect(0, 0, 99, 99), fFirst);
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		// Ten seconds are far beyond that limit, so the clicks of one case cannot run on into the
		// next.
		fDesktop.AdvanceClock(10000000);
		fDesktop.MovePointer(BPoint(20, 20));
		fDesktop.Click();
		EXPECT_EQ(int32_of(fFirst.Last(B_MOUSE_DOWN), "clicks"), 1);
		fDesktop.AdvanceClock(test.pause);
		// A single pixel of distance is enough to start counting from 1 again.
		fDesktop.MovePointer(test.second);
		fDesktop.Click();
		EXPECT_EQ(int32_of(fFirst.Last(B_MOUSE_DOWN), "clicks"), test.clicks);
	}
	// The last case ended with a count of 1 at (21, 20). Neither the clock nor the pointer has
	// moved since, so these two clicks count 2 and 3.
	fDesktop.Click();
	fDesktop.Click();
	EXPECT_EQ(int32_of(fFirst.Last(B_MOUSE_DOWN), "clicks"), 3);
}

TEST_F(HeadlessBackendTest, DroppedFilesArriveWithTheModifiersHeld)
{
	Open(BRect(100, 100, 299, 169), fFirst);
	ASSERT_EQ(fDesktop.DropFiles({"/tmp/a file", "/home/user/"}, BPoint(150, 110),
		B_SHIFT_KEY | B_LEFT_CONTROL_KEY), B_OK);

	const BMessage* drop = fFirst.Last(B_SIMPLE_DATA);
	ASSERT_NE(drop, nullptr);
	entry_ref first;
	entry_ref second;
	ASSERT_EQ(drop->FindRef("refs", 0, &first), B_OK);
	ASSERT_EQ(drop->FindRef("refs", 1, &second), B_OK);
	EXPECT_STREQ(first.Path(), "/tmp/a file");
	// The slash at the end of the dropped directory's path is gone.
	EXPECT_STREQ(second.Path(), "/home/user");
	// The drop point stays in screen coordinates. Relative to the window it would be (50, 10).
	EXPECT_EQ(point_of(drop, "_drop_point_"), BPoint(150, 110));
	EXPECT_EQ(point_of(drop, "_drop_offset_"), BPoint(0, 0));
	// Modifiers are completed both ways: a plain Shift gains its left side, and a left Control
	// gains the plain flag.
	const uint32 held = B_SHIFT_KEY | B_LEFT_SHIFT_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
	EXPECT_EQ(uint32(int32_of(drop, "modifiers")), held);
	EXPECT_EQ(fDesktop.Modifiers(), held) << "still held while the window handles the drop";
	// Both keys go down in one change, not one event each.
	EXPECT_EQ(fFirst.Count(B_MODIFIERS_CHANGED), 1);

	// There is no window at that point to take the files, so the caller gets an error.
	EXPECT_EQ(fDesktop.DropFiles({"/tmp"}, BPoint(900, 700), 0), B_ERROR);
}

TEST_F(HeadlessBackendTest, FloatingAllWindowsStayOnTop)
{
	const backend_window normal = Open(BRect(0, 0, 199, 199), fFirst);
	RecordingListener topListener;
	const backend_window top = Open(BRect(50, 50, 149, 149), topListener,
		ServerFeel::kFloatingAll);
	const backend_window later = Open(BRect(20, 20, 179, 179), fSecond);

	EXPECT_TRUE(IsActive(later));
	// The window opened last is active but still lies below the floating one: focus and stacking
	// are separate matters.
	EXPECT_EQ(Stack(), (std::vector<backend_window>{normal, later, top}));
	EXPECT_EQ(fDesktop.WindowAt(BPoint(100, 100)), top);
	fDesktop.Activate(normal);
	// Activating raises a window only among those of its own kind. It passes the other normal
	// window and stops below the floating one.
	EXPECT_EQ(Stack(), (std::vector<backend_window>{later, normal, top}));

	// Without the floating feel the window is stacked like the others, so activating another one
	// can cover it.
	EXPECT_EQ(fDesktop.SetFeel(top, ServerFeel::kNormal), B_OK);
	fDesktop.Activate(later);
	EXPECT_EQ(fDesktop.WindowAt(BPoint(100, 100)), later);
	EXPECT_EQ(fDesktop.SetFeel(top, ServerFeel::kFloatingAll), B_OK);
	// Setting the feel lifts the window back on top at once, with no activation.
	EXPECT_EQ(fDesktop.WindowAt(BPoint(100, 100)), top);
}

uint32 solid(uint32 color, int32 width, int32 height, std::vector<uint32>* pixels)
{
	// Widened before multiplying, so the product is not computed in 32 bits.
	pixels->assign(size_t(width) * height, color);
	return color;
}

TEST_F(HeadlessBackendTest, ScreenshotComposesPresentedPixels)
{
	const backend_window below = Open(BRect(10, 10, 29, 29), fFirst);
	const backend_window above = Open(BRect(20, 20, 39, 39), fSecond);
	std::vector<uint32> red;
	std::vector<uint32> blue;
	solid(0xffff0000, 20, 20, &red);
	solid(0xff0000ff, 20, 20, &blue);
	const BRect all(0, 0, 19, 19);
	// The 80 is the length of a row in bytes, 20 pixels of 4 bytes each. The dirty rectangle
	// counts from the window's corner.
	ASSERT_EQ(fDesktop.Present(below, red.data(), 80, 20, 20, &all, 1), B_OK);
	// Only columns 0 to 4 are declared dirty, which are 20 to 24 on the screen.
	const BRect part(0, 0, 4, 19);
	ASSERT_EQ(fDesktop.Present(above, blue.data(), 80, 20, 20, &part, 1), B_OK);
	// Wipes the source after presenting. The blue still found below shows that the desktop keeps
	// its own copy.
	blue.assign(blue.size(), 0);

	int32 width = 0;
	int32 height = 0;
	const std::vector<uint32> screen = fDesktop.Screenshot(&width, &height);
	ASSERT_EQ(width, 1024);
	ASSERT_EQ(height, 768);
	// The pixels lie row by row, so a position is y times the width plus x.
	auto at = [&](int32 x, int32 y) { return screen[size_t(y) * width + x]; };
	EXPECT_EQ(at(9, 9), HeadlessBackend::kDesktopColor);
	EXPECT_EQ(at(10, 10), 0xffff0000u);
	EXPECT_EQ(at(24, 24), 0xff0000ffu) << "the window above covers, copied at present time";
	// One column past the dirty rectangle. It belongs to the upper window, which is still white
	// there, and the red window below does not show through.
	EXPECT_EQ(at(25, 24), 0xffffffffu) << "outside the dirty rectangle nothing came";
	EXPECT_EQ(at(40, 40), HeadlessBackend::kDesktopColor);

	fDesktop.Hide(above);
	// The lower window's pixels were kept while they were covered, so they show again without
	// another Present. The size may be left out by passing null.
	EXPECT_EQ(fDesktop.Screenshot(nullptr, nullptr)[size_t(24) * 1024 + 24], 0xffff0000u);

	const std::string path = testing::TempDir() + "headless-screen.png";
	EXPECT_EQ(fDesktop.ScreenshotPNG(path.c_str()), B_OK);
	FILE* file = fopen(path.c_str(), "rb");
	ASSERT_NE(file, nullptr);
	unsigned char magic[4] = {};
	EXPECT_EQ(fread(magic, 1, 4, file), 4u);
	fclose(file);
	// A PNG file carries the letters of its name from the second byte on.
	EXPECT_EQ(magic[1], 'P');
	remove(path.c_str());
}

TEST_F(HeadlessBackendTest, KeysGoToTheActiveWindow)
{
	Open(BRect(0, 0, 99, 99), fFirst);
	Open(BRect(200, 0, 299, 99), fSecond);
	// Three bytes but two characters, since the second one takes two bytes in UTF-8. Each
	// character makes one key press, and its event carries all of its bytes.
	fDesktop.TypeText("a\xc3\xa9");
	EXPECT_EQ(fFirst.Count(B_KEY_DOWN), 0);
	ASSERT_EQ(fSecond.Count(B_KEY_DOWN), 2);
	EXPECT_EQ(fSecond.Count(B_KEY_UP), 2);
	EXPECT_STREQ(fSecond.Last(B_KEY_DOWN)->GetString("bytes", ""), "\xc3\xa9");

	// PressKey takes a string, so the single character needs a terminating zero.
	const char enter[] = {B_ENTER, 0};
	fDesktop.PressKey(enter, 0, B_COMMAND_KEY);
	const BMessage* key = fSecond.Last(B_KEY_DOWN);
	EXPECT_STREQ(key->GetString("bytes", ""), "\n");
	EXPECT_EQ(uint32(int32_of(key, "modifiers")), B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	EXPECT_EQ(int32_of(key, "raw_char"), B_ENTER);
	EXPECT_EQ(fDesktop.Modifiers(), 0u) << "modifiers of one key are not left held";
}

TEST_F(HeadlessBackendTest, FrameChangesAreReportedAndLimited)
{
	const backend_window window = Open(BRect(10, 10, 109, 69), fFirst);
	EXPECT_EQ(fDesktop.MoveWindow(window, BPoint(30, 40)), B_OK);
	EXPECT_EQ(point_of(fFirst.Last(B_WINDOW_MOVED), "where"), BPoint(30, 40));
	EXPECT_EQ(fDesktop.SetSizeLimits(window, 50, 150, 20, 80), B_OK);
	EXPECT_EQ(fDesktop.ResizeWindow(window, 300, 10), B_OK);
	BRect frame;
	ASSERT_EQ(fDesktop.GetWindowFrame(window, &frame), B_OK);
	// Each side is limited on its own: a width of 300 is cut to 150 and a height of 10 raised to
	// 20. From the corner at 30, 40 that gives 180 and 60.
	EXPECT_EQ(frame, BRect(30, 40, 180, 60));
	const BMessage* resized = fFirst.Last(B_WINDOW_RESIZED);
	ASSERT_NE(resized, nullptr);
	EXPECT_EQ(resized->GetFloat("width", 0), 150);
	EXPECT_EQ(resized->GetFloat("height", 0), 20);

	EXPECT_EQ(fDesktop.CloseWindow(window), B_OK);
	// Closing only asks the listener to quit. The window still exists, as the calls that follow
	// show.
	EXPECT_EQ(fFirst.Count(B_QUIT_REQUESTED), 1);
	EXPECT_EQ(fDesktop.SetFlags(window, kServerNotClosable), B_OK);
	EXPECT_EQ(fDesktop.CloseWindow(window), B_NOT_ALLOWED);
}

// Counts events, and fails the test if one comes after the window is gone.
class GuardedListener : public BackendListener {
public:
	// Called from the moving thread while the test looks on, hence the atomic members. It owns the
	// event and deletes it, as it needs nothing but the fact that it came.
	void BackendEvent(BMessage* event) override
	{
		delete event;
		if (fGone.load())
			fLate.store(true);
		fEvents.fetch_add(1);
	}

	// Set by the test once DestroyWindow has returned. Any event that finds it set is late.
	std::atomic<bool> fGone{false};
	std::atomic<bool> fLate{false};
	std::atomic<int32> fEvents{0};
};

TEST_F(HeadlessBackendTest, NoEventReachesADestroyedWindow)
{
	GuardedListener listener;
	backend_window window = 0;
	ASSERT_EQ(fDesktop.CreateWindow(BRect(0, 0, 99, 99), "w", ServerLook::kTitled,
		ServerFeel::kNormal, 0, kServerAllWorkspaces, &listener, &window), B_OK);
	fDesktop.Show(window);
	std::atomic<bool> stop{false};
	// Keeps events coming from a second thread, so the window is destroyed in the middle of a
	// stream. The remainder keeps x between 0 and 89, inside the window.
	auto mover = std::async(std::launch::async, [&] {
		for (int32 i = 0; !stop.load(); i++)
			fDesktop.MovePointer(BPoint(i % 90, 10));
	});
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// Twenty events prove that the stream is running. The deadline turns a silent desktop into a
	// failed count below, not an endless loop.
	while (listener.fEvents.load() < 20 && std::chrono::steady_clock::now() < deadline)
		std::this_thread::yield();
	// The rule under test: when this returns, no event may still be on its way to the listener,
	// which its owner could delete right afterwards.
	EXPECT_EQ(fDesktop.DestroyWindow(window), B_OK);
	listener.fGone.store(true);
	// The mover is still running, which gives a late event time to arrive and be noticed.
	for (int32 i = 0; i < 1000; i++)
		std::this_thread::yield();
	// Has to come before the wait, since the mover loops until it sees this. The future's
	// destructor would also block on it.
	stop.store(true);
	ASSERT_EQ(mover.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	EXPECT_GE(listener.fEvents.load(), 20);
	EXPECT_FALSE(listener.fLate.load());
	// The handle is no longer valid, so destroying it twice is an error that the caller can see.
	EXPECT_EQ(fDesktop.DestroyWindow(window), B_BAD_VALUE);
}

} // namespace
