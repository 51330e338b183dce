// X events made by hand become the kit's messages without an X server: keys with their modifiers
// and repeats, buttons with their click series and the wheel, motion and crossing, focus, and the
// window's own events. The keyboard map and the clock are the test's.
// GoogleTest goes before Xlib, whose macros (None, Bool, Status) would clash with it.
#include <gtest/gtest.h>

#include <X11EventTranslator.h>
#include <X11PointerPresence.h>

#include <AppDefs.h>
#include <Backend.h>
#include <KeyCodes.h>
#include <TypeConstants.h>

#include <X11/keysym.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>

namespace {

constexpr unsigned int kShiftL = 50, kShiftR = 62, kControlL = 37, kAltL = 64;
constexpr unsigned int kKeyA = 38, kReturn = 36;

const std::map<unsigned int, KeySym> kKeyboard = {{kShiftL, XK_Shift_L}, {kShiftR, XK_Shift_R},
	{kControlL, XK_Control_L}, {kAltL, XK_Alt_L}, {kKeyA, XK_a}, {kReturn, XK_Return}};

class X11EventTranslatorTest : public testing::Test {
protected:
	explicit X11EventTranslatorTest(int scale = 1)
		:
		fTranslator(scale,
			[](unsigned int keycode) {
				auto found = kKeyboard.find(keycode);
				return found != kKeyboard.end() ? found->second : NoSymbol;
			},
			[this] { return fNow; }, fPresence),
		fWindow(7, {0, 0, 100, 100}, "test", ServerLook::kTitled, ServerFeel::kNormal, 0, 1)
	{
		fWindow.reported = {0, 0, 100, 100};
	}

	static XKeyEvent KeyEvent(int type, unsigned int keycode, unsigned int state)
	{
		XEvent event{};
		event.xkey.type = type;
		event.xkey.keycode = keycode;
		event.xkey.state = state;
		return event.xkey;
	}

	std::unique_ptr<BMessage> PressA(unsigned int state = 0, const char* text = "a")
	{
		return fTranslator.Key(fWindow, KeyEvent(KeyPress, kKeyA, state), {XK_a, text, XK_a});
	}

	static XButtonEvent ButtonEvent(int type, unsigned int button, unsigned int state, int x = 0,
		int y = 0)
	{
		XEvent event{};
		event.xbutton.type = type;
		event.xbutton.button = button;
		event.xbutton.state = state;
		event.xbutton.x = event.xbutton.x_root = x;
		event.xbutton.y = event.xbutton.y_root = y;
		return event.xbutton;
	}

	static XCrossingEvent CrossingEvent(int type, int mode = NotifyNormal,
		int detail = NotifyAncestor)
	{
		XEvent event{};
		event.xcrossing.type = type;
		event.xcrossing.mode = mode;
		event.xcrossing.detail = detail;
		return event.xcrossing;
	}

	static XFocusChangeEvent FocusEvent(int type, int mode = NotifyNormal,
		int detail = NotifyAncestor)
	{
		XEvent event{};
		event.xfocus.type = type;
		event.xfocus.mode = mode;
		event.xfocus.detail = detail;
		return event.xfocus;
	}

	void Hold(std::initializer_list<unsigned int> keycodes)
	{
		char keys[32] = {};
		for (unsigned int code : keycodes)
			keys[code / 8] |= static_cast<char>(1 << (code % 8));
		fTranslator.KeymapChanged(keys);
	}

	static int32 Int32(const BMessage& message, const char* name, int32 fallback = -1)
	{
		return message.GetInt32(name, fallback);
	}

	bigtime_t fNow = 1000000;
	X11PointerPresence fPresence;
	X11EventTranslator fTranslator;
	X11Window fWindow;
};

class X11EventTranslatorScaledTest : public X11EventTranslatorTest {
protected:
	X11EventTranslatorScaledTest() : X11EventTranslatorTest(2) {}
};

struct ModifierCase {
	const char* label;
	std::initializer_list<unsigned int> held;
	unsigned int state;
	uint32 modifiers;
};

TEST_F(X11EventTranslatorTest, KeysCarryTheModifiersOfTheStateWithTheSidesOfTheKeysHeld)
{
	const ModifierCase cases[] = {
		{"nothing", {}, 0, 0},
		{"shift without a key seen is the left one", {}, ShiftMask, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{"the right shift held", {kShiftR}, ShiftMask, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
		{"a shift released while another client had the focus", {kShiftR}, 0, 0},
		{"control and alt", {kControlL, kAltL}, ControlMask | Mod1Mask,
			B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
		{"super and caps lock", {}, Mod4Mask | LockMask,
			B_OPTION_KEY | B_LEFT_OPTION_KEY | B_CAPS_LOCK},
		{"num lock", {}, Mod2Mask, B_NUM_LOCK},
	};
	for (const ModifierCase& c : cases) {
		SCOPED_TRACE(c.label);
		Hold(c.held);
		std::unique_ptr<BMessage> key = PressA(c.state);
		ASSERT_NE(key, nullptr);
		EXPECT_EQ(static_cast<uint32>(Int32(*key, "modifiers")), c.modifiers);
		fTranslator.Key(fWindow, KeyEvent(KeyRelease, kKeyA, c.state), {XK_a, "a", XK_a});
	}
}

TEST_F(X11EventTranslatorTest, ModifierKeysTellWhatChangedAndNothingWhenNothingDid)
{
	std::unique_ptr<BMessage> down = fTranslator.ModifierKey(KeyEvent(KeyPress, kShiftR, 0));
	ASSERT_NE(down, nullptr);
	EXPECT_EQ(down->what, static_cast<uint32>(B_MODIFIERS_CHANGED));
	EXPECT_EQ(static_cast<uint32>(Int32(*down, "modifiers")), B_SHIFT_KEY | B_RIGHT_SHIFT_KEY);
	EXPECT_EQ(Int32(*down, "be:old_modifiers"), 0);

	auto up = fTranslator.ModifierKey(KeyEvent(KeyRelease, kShiftR, ShiftMask));
	ASSERT_NE(up, nullptr);
	EXPECT_EQ(Int32(*up, "modifiers"), 0);
	EXPECT_EQ(static_cast<uint32>(Int32(*up, "be:old_modifiers")), B_SHIFT_KEY | B_RIGHT_SHIFT_KEY);

	EXPECT_EQ(fTranslator.ModifierKey(KeyEvent(KeyRelease, kControlL, 0)), nullptr);
}

TEST_F(X11EventTranslatorTest, KeysGiveTheirBytesCodesAndRawCharacters)
{
	std::unique_ptr<BMessage> shifted = PressA(ShiftMask, "A");
	ASSERT_NE(shifted, nullptr);
	EXPECT_EQ(shifted->what, static_cast<uint32>(B_KEY_DOWN));
	EXPECT_STREQ(shifted->GetString("bytes", ""), "A");
	int8 byte = 0;
	EXPECT_EQ(shifted->FindInt8("byte", &byte), B_OK);
	EXPECT_EQ(byte, 'A');
	EXPECT_EQ(Int32(*shifted, "key"), 0x3c);
	EXPECT_EQ(Int32(*shifted, "raw_char"), 'a');

	std::unique_ptr<BMessage> enter = fTranslator.Key(fWindow, KeyEvent(KeyPress, kReturn, 0),
		{XK_Return, "\r", XK_Return});
	ASSERT_NE(enter, nullptr);
	EXPECT_EQ(enter->FindInt8("byte", &byte), B_OK);
	EXPECT_EQ(byte, B_ENTER);
	EXPECT_EQ(Int32(*enter, "raw_char"), B_ENTER);

	std::unique_ptr<BMessage> textless = fTranslator.Key(fWindow, KeyEvent(KeyRelease, 191, 0),
		{XK_F13, "", XK_F13});
	ASSERT_NE(textless, nullptr);
	EXPECT_EQ(textless->what, static_cast<uint32>(B_UNMAPPED_KEY_UP));
	EXPECT_FALSE(textless->HasString("bytes"));
}

TEST_F(X11EventTranslatorTest, KeysHeldDownCountTheirRepeatsUntilReleasedOrTheFocusLeaves)
{
	auto repeat = [](const std::unique_ptr<BMessage>& key) {
		return Int32(*key, "be:key_repeat", 0);
	};
	EXPECT_EQ(repeat(PressA()), 0);
	EXPECT_EQ(repeat(PressA()), 1);
	EXPECT_EQ(repeat(PressA()), 2);
	fTranslator.Key(fWindow, KeyEvent(KeyRelease, kKeyA, 0), {XK_a, "a", XK_a});
	EXPECT_EQ(repeat(PressA()), 0);

	fWindow.active = true;
	fTranslator.Focus(fWindow, FocusEvent(FocusOut), [] { return 0u; });
	EXPECT_EQ(repeat(PressA()), 0);
}

struct ButtonCase {
	const char* label;
	int type;
	unsigned int button;
	unsigned int state;
	std::optional<uint32> what;
	int32 buttons;
	float dx, dy;
};

TEST_F(X11EventTranslatorTest, ButtonsAndTheWheelBecomeMouseMessages)
{
	const ButtonCase cases[] = {
		{"left press", ButtonPress, Button1, 0, B_MOUSE_DOWN, B_PRIMARY_MOUSE_BUTTON, 0, 0},
		{"right press with the left held", ButtonPress, Button3, Button1Mask, B_MOUSE_DOWN,
			B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, 0, 0},
		{"middle press", ButtonPress, Button2, 0, B_MOUSE_DOWN, B_TERTIARY_MOUSE_BUTTON, 0, 0},
		{"left release", ButtonRelease, Button1, Button1Mask, B_MOUSE_UP, 0, 0, 0},
		{"a back button", ButtonPress, 8, 0, std::nullopt, 0, 0, 0},
		{"wheel up", ButtonPress, 4, 0, B_MOUSE_WHEEL_CHANGED, -1, 0, -1},
		{"wheel down", ButtonPress, 5, 0, B_MOUSE_WHEEL_CHANGED, -1, 0, 1},
		{"wheel left", ButtonPress, 6, 0, B_MOUSE_WHEEL_CHANGED, -1, -1, 0},
		{"wheel right", ButtonPress, 7, 0, B_MOUSE_WHEEL_CHANGED, -1, 1, 0},
		{"the wheel's release", ButtonRelease, 5, 0, std::nullopt, 0, 0, 0},
	};
	for (const ButtonCase& c : cases) {
		SCOPED_TRACE(c.label);
		auto message = fTranslator.Button(fWindow, ButtonEvent(c.type, c.button, c.state));
		ASSERT_EQ(message != nullptr, c.what.has_value());
		if (message == nullptr)
			continue;
		EXPECT_EQ(message->what, *c.what);
		EXPECT_EQ(Int32(*message, "buttons"), c.buttons);
		if (message->what == B_MOUSE_WHEEL_CHANGED) {
			EXPECT_EQ(message->GetFloat("be:wheel_delta_x", 9), c.dx);
			EXPECT_EQ(message->GetFloat("be:wheel_delta_y", 9), c.dy);
		}
	}
}

struct ClickCase {
	const char* label;
	bigtime_t after;
	unsigned int button;
	int x;
	int32 clicks;
};

TEST_F(X11EventTranslatorTest, PressesNearAndSoonAfterTheLastOneContinueTheClickSeries)
{
	const ClickCase cases[] = {
		{"a first press", 0, Button1, 10, 1},
		{"soon after, in the same place", 100000, Button1, 10, 2},
		{"within the slop", 100000, Button1, 14, 3},
		{"too far", 100000, Button1, 30, 1},
		{"too late", 600000, Button1, 30, 1},
		{"another button", 100000, Button3, 30, 1},
	};
	for (const ClickCase& c : cases) {
		SCOPED_TRACE(c.label);
		fNow += c.after;
		auto press = fTranslator.Button(fWindow, ButtonEvent(ButtonPress, c.button, 0, c.x));
		ASSERT_NE(press, nullptr);
		EXPECT_EQ(Int32(*press, "clicks"), c.clicks);
		fTranslator.Button(fWindow, ButtonEvent(ButtonRelease, c.button, 0, c.x));
	}
}

TEST_F(X11EventTranslatorTest, ThePressThatActivatedTheWindowIsMarked)
{
	auto activating = [](const std::unique_ptr<BMessage>& press) {
		return press->GetBool("be:activating", false);
	};
	auto focused = fTranslator.Focus(fWindow, FocusEvent(FocusIn), [] { return Button1Mask; });
	ASSERT_NE(focused, nullptr);
	fNow += 100000;
	EXPECT_TRUE(activating(fTranslator.Button(fWindow, ButtonEvent(ButtonPress, Button1, 0))));
	EXPECT_FALSE(activating(fTranslator.Button(fWindow, ButtonEvent(ButtonPress, Button1, 0))));

	fTranslator.Focus(fWindow, FocusEvent(FocusOut), [] { return 0u; });
	fTranslator.Focus(fWindow, FocusEvent(FocusIn), [] { return Button1Mask; });
	fNow += 600000;
	EXPECT_FALSE(activating(fTranslator.Button(fWindow, ButtonEvent(ButtonPress, Button1, 0))));

	fTranslator.Focus(fWindow, FocusEvent(FocusOut), [] { return 0u; });
	fTranslator.Focus(fWindow, FocusEvent(FocusIn), [] { return 0u; });
	EXPECT_FALSE(activating(fTranslator.Button(fWindow, ButtonEvent(ButtonPress, Button1, 0))));
}

TEST_F(X11EventTranslatorTest, ThePointerEntersMovesAndLeavesOnceEach)
{
	XEvent event{};
	event.xmotion.type = MotionNotify;
	event.xmotion.state = Button1Mask;
	std::unique_ptr<BMessage> first = fTranslator.Motion(fWindow, event.xmotion);
	EXPECT_EQ(Int32(*first, "be:transit"), 1);
	EXPECT_EQ(Int32(*first, "buttons"), B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(Int32(*fTranslator.Motion(fWindow, event.xmotion), "be:transit"), 0);
	EXPECT_EQ(fTranslator.Crossing(fWindow, CrossingEvent(EnterNotify)), nullptr);
	EXPECT_EQ(fTranslator.Crossing(fWindow, CrossingEvent(LeaveNotify, NotifyGrab)), nullptr);
	EXPECT_EQ(fTranslator.Crossing(fWindow,
		CrossingEvent(LeaveNotify, NotifyNormal, NotifyInferior)), nullptr);
	std::unique_ptr<BMessage> left = fTranslator.Crossing(fWindow, CrossingEvent(LeaveNotify));
	ASSERT_NE(left, nullptr);
	EXPECT_EQ(left->what, static_cast<uint32>(B_MOUSE_MOVED));
	EXPECT_EQ(Int32(*left, "be:transit"), 2);
	std::unique_ptr<BMessage> entered = fTranslator.Crossing(fWindow, CrossingEvent(EnterNotify));
	ASSERT_NE(entered, nullptr);
	EXPECT_EQ(Int32(*entered, "be:transit"), 1);
}

struct FocusCase {
	const char* label;
	XFocusChangeEvent event;
	std::optional<bool> active;
};

TEST_F(X11EventTranslatorTest, OnlyRealFocusChangesActivateTheWindow)
{
	const FocusCase cases[] = {
		{"focus in", FocusEvent(FocusIn), true},
		{"focus in again", FocusEvent(FocusIn), std::nullopt},
		{"a grab's focus out", FocusEvent(FocusOut, NotifyGrab), std::nullopt},
		{"the pointer's focus out", FocusEvent(FocusOut, NotifyNormal, NotifyPointer),
			std::nullopt},
		{"to a child window", FocusEvent(FocusOut, NotifyNormal, NotifyInferior), std::nullopt},
		{"focus out", FocusEvent(FocusOut), false},
	};
	for (const FocusCase& c : cases) {
		SCOPED_TRACE(c.label);
		std::unique_ptr<BMessage> message = fTranslator.Focus(fWindow, c.event, [] { return 0u; });
		ASSERT_EQ(message != nullptr, c.active.has_value());
		if (message != nullptr) {
			EXPECT_EQ(message->what, static_cast<uint32>(B_WINDOW_ACTIVATED));
			EXPECT_EQ(message->GetBool("active", !*c.active), *c.active);
		}
	}
}

TEST_F(X11EventTranslatorTest, APointerFocusChangeAsksNothingOfThePointer)
{
	bool asked = false;
	fTranslator.Focus(fWindow, FocusEvent(FocusIn, NotifyNormal, NotifyPointer), [&] {
		asked = true;
		return 0u;
	});
	EXPECT_FALSE(asked);
}

struct ConfigureCase {
	const char* label;
	X11Window::Area now;
	std::vector<uint32> what;
};

TEST_F(X11EventTranslatorTest, ConfigureTellsMovesAndResizesApart)
{
	const ConfigureCase cases[] = {
		{"the same place", {0, 0, 100, 100}, {}},
		{"moved", {20, 10, 100, 100}, {B_WINDOW_MOVED}},
		{"resized", {20, 10, 50, 100}, {B_WINDOW_RESIZED}},
		{"both", {0, 0, 60, 40}, {B_WINDOW_MOVED, B_WINDOW_RESIZED}},
	};
	for (const ConfigureCase& c : cases) {
		SCOPED_TRACE(c.label);
		std::vector<std::unique_ptr<BMessage>> messages = fTranslator.Configured(fWindow, c.now);
		ASSERT_EQ(messages.size(), c.what.size());
		for (size_t i = 0; i < messages.size(); i++)
			EXPECT_EQ(messages[i]->what, c.what[i]);
	}
	std::vector<std::unique_ptr<BMessage>> last = fTranslator.Configured(fWindow, {5, 6, 30, 20});
	ASSERT_EQ(last.size(), 2u);
	EXPECT_EQ(last[0]->GetPoint("where", BPoint()), BPoint(5, 6));
	EXPECT_EQ(last[1]->GetFloat("width", 0), 29);
	EXPECT_EQ(last[1]->GetFloat("height", 0), 19);
}

TEST_F(X11EventTranslatorTest, MinimizingIsToldOncePerChange)
{
	std::unique_ptr<BMessage> minimized = fTranslator.Minimized(fWindow, true);
	ASSERT_NE(minimized, nullptr);
	EXPECT_EQ(minimized->what, static_cast<uint32>(B_MINIMIZE));
	EXPECT_TRUE(minimized->GetBool("minimize", false));
	EXPECT_EQ(fTranslator.Minimized(fWindow, true), nullptr);
	std::unique_ptr<BMessage> restored = fTranslator.Minimized(fWindow, false);
	ASSERT_NE(restored, nullptr);
	EXPECT_FALSE(restored->GetBool("minimize", true));
}

TEST_F(X11EventTranslatorScaledTest, PixelsBecomePoints)
{
	auto press = fTranslator.Button(fWindow, ButtonEvent(ButtonPress, Button1, 0, 21, -1));
	EXPECT_EQ(press->GetPoint("where", BPoint()), BPoint(10, -1));
	EXPECT_EQ(press->GetPoint("screen_where", BPoint()), BPoint(10, -1));

	std::unique_ptr<BMessage> exposed = fTranslator.Exposed({2, 4, 4, 6});
	EXPECT_EQ(exposed->what, static_cast<uint32>(kServerWindowExposed));
	EXPECT_EQ(exposed->GetRect("frame", BRect()), BRect(1, 2, 2, 4));

	auto resized = fTranslator.Configured(fWindow, {0, 0, 60, 40});
	ASSERT_EQ(resized.size(), 1u);
	EXPECT_EQ(resized[0]->GetFloat("width", 0), 29);
	EXPECT_EQ(resized[0]->GetFloat("height", 0), 19);
}

TEST_F(X11EventTranslatorScaledTest, TextDropsCarryTheTextThePointAndTheModifiers)
{
	XdndTarget::Drop drop{0, 40, 22, {}, std::string("dropped")};
	std::unique_ptr<BMessage> message = fTranslator.Dropped(drop, B_SHIFT_KEY);
	EXPECT_EQ(message->what, static_cast<uint32>(B_MIME_DATA));
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(size)), "dropped");
	EXPECT_EQ(message->GetPoint("_drop_point_", BPoint()), BPoint(20, 11));
	EXPECT_EQ(static_cast<uint32>(Int32(*message, "modifiers")), B_SHIFT_KEY);
}

}
