/*
 * Drives key presses through an X server and checks the messages the backend hands to a window's
 * listener, then checks the key tables of X11KeyMap directly, with no window at all. Most window
 * tests here start from a fixture that has opened and activated a window, since the server
 * delivers ordinary key events by focus. Keys come from FakeKey or from xdotool run as a separate
 * program, and the tests then read the resulting messages in the order they were caused. Keysyms
 * absent from the keymap must be bound before xdotool runs and stay bound until its keys have been
 * read.
 */
#include "support/BackendFixture.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <AppDefs.h>
#include <KeyCodes.h>
#include <X11KeyMap.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

typedef BackendTest<false> X11KeyboardTest;

// Masked out of modifier comparisons: the lock state belongs to the server and not to the keys a
// test presses.
constexpr uint32 kLocks = B_CAPS_LOCK | B_NUM_LOCK | B_SCROLL_LOCK;

// Binds keysyms that the keymap lacks to spare keycodes while it lives. xdotool would otherwise
// map a keycode for each such key, send the key and map the keycode back at once, and a client
// that reads the key after the second change looks up nothing: a race the test would lose under
// load, which no real keyboard has.
class BoundKeysyms {
public:
	BoundKeysyms(Display* display, std::initializer_list<KeySym> keysyms)
		:
		fDisplay(display)
	{
		int first = 0, last = 0, perCode = 0;
		XDisplayKeycodes(fDisplay, &first, &last);
		// The map is one flat array with perCode keysyms for each keycode, starting at first. With
		// first 8 and perCode 7, the entries of code 10 begin at index 14.
		KeySym* map = XGetKeyboardMapping(fDisplay, first, last - first + 1, &perCode);
		auto keysym = keysyms.begin();
		// Stops when either the codes or the keysyms run out. With too few spare codes some
		// keysyms stay unbound, without an error here; Count() tells the caller.
		for (int code = last; code >= first && keysym != keysyms.end(); code--) {
			const KeySym* syms = map + (code - first) * perCode;
			// A code counts as spare only if it has no keysym at any level. That is also why the
			// destructor can restore it by writing NoSymbol, with no old values to save.
			if (std::all_of(syms, syms + perCode, [](KeySym sym) { return sym == NoSymbol; })) {
				KeySym bound = *keysym++;
				XChangeKeyboardMapping(fDisplay, code, 1, &bound, 1);
				fCodes.push_back(code);
			}
		}
		XFree(map);
		// Xlib only queues the mapping requests. XSync has the server carry them out before
		// another client, such as xdotool, reads the keymap.
		XSync(fDisplay, False);
	}

	// Needs the display still open, so an object of this class must go out of scope before the
	// connection closes.
	~BoundKeysyms()
	{
		KeySym none = NoSymbol;
		for (int code : fCodes)
			XChangeKeyboardMapping(fDisplay, code, 1, &none, 1);
		XSync(fDisplay, False);
	}

	// The number of keysyms really bound, which tests compare with the number they asked for
	// before sending keys.
	size_t Count() const { return fCodes.size(); }

private:
	// Borrowed from the caller and not closed here.
	Display* fDisplay;
	std::vector<int> fCodes;
};

}

class X11KeyboardWindowTest : public X11KeyboardTest {
protected:
	void SetUp() override
	{
		X11KeyboardTest::SetUp();
		// A skip or fatal failure in the base SetUp() returns from that function alone, so it has
		// to be checked before the backend is used.
		if (IsSkipped() || HasFatalFailure())
			return;
		fWindow = Open(BRect(100, 100, 299, 199), fListener);
		// X gives the input focus only to a viewable window, so this wait comes before Activate().
		ASSERT_TRUE(WaitViewable(XOf(fWindow)));
		ASSERT_EQ(fBackend->Activate(fWindow), B_OK);
		// Keys sent before the activation has arrived could miss the window.
		ASSERT_NE(fListener.Next(B_WINDOW_ACTIVATED, kEventWait), nullptr);
	}

	// Initialised while the fixture is constructed, so Listener() is called before SetUp() runs.
	RecordingListener& fListener = Listener();
	backend_window fWindow = 0;
};

TEST_F(X11KeyboardWindowTest, KeysArriveAsKeyBytesCodesAndModifiers)
{
	struct Case {
		const char* keys;	// modifier keysyms held, then the key: "Alt_R+w"
		std::string bytes;
		int32 code;	// -1: not checked
		uint32 modifiers;
	};
	const Case cases[] = {
		{"Return", "\n", -1, 0},
		{"KP_Enter", "\n", -1, 0},
		{"Tab", "\t", -1, 0},
		{"BackSpace", "\x08", -1, 0},
		{"Delete", "\x7f", -1, 0},
		{"Escape", "\x1b", B_ESCAPE_KEY, 0},
		{"Home", "\x01", -1, 0},
		{"End", "\x04", -1, 0},
		{"Prior", "\x0b", -1, 0},
		{"Next", "\x0c", -1, 0},
		{"Left", "\x1c", -1, 0},
		{"Right", "\x1d", -1, 0},
		{"Up", "\x1e", -1, 0},
		{"Down", "\x1f", -1, 0},
		{"F1", "\x10", B_F1_KEY, 0},
		{"F12", "\x10", B_F12_KEY, 0},
		{"a", "a", -1, 0},
		{"Shift_L+a", "A", -1, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{"Alt_L+a", "a", -1, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
		{"Alt_R+w", "w", -1, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
		{"Control_L+a", "\x01", -1, B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
		{"Control_R+a", "\x01", -1, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
		{"Shift_R+Return", "\n", -1, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
		{"Super_L+a", "a", -1, B_OPTION_KEY | B_LEFT_OPTION_KEY},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.keys);
		std::string keys = c.keys;
		std::vector<std::string> held;
		// Splits off what stands before each plus sign and leaves the key itself in keys:
		// "Control_R+a" puts "Control_R" in held, erases ten characters and leaves "a".
		for (size_t plus; (plus = keys.find('+')) != std::string::npos; keys.erase(0, plus + 1))
			held.push_back(keys.substr(0, plus));
		for (const std::string& key : held)
			ASSERT_TRUE(Server().FakeKey(key.c_str(), true));
		ASSERT_TRUE(Server().FakeKey(keys.c_str(), true));
		// The key goes up before its modifiers do, so the key-up is still translated with them:
		// "Shift_L+a" expects "A" on both messages.
		ASSERT_TRUE(Server().FakeKey(keys.c_str(), false));
		for (const std::string& key : held)
			ASSERT_TRUE(Server().FakeKey(key.c_str(), false));
		std::unique_ptr<BMessage> down = fListener.Next(B_KEY_DOWN, kEventWait);
		ASSERT_NE(down, nullptr);
		const char* bytes = nullptr;
		ASSERT_EQ(down->FindString("bytes", &bytes), B_OK);
		EXPECT_EQ(std::string(bytes), c.bytes);
		int8 byte = 0;
		ASSERT_EQ(down->FindInt8("byte", &byte), B_OK);
		EXPECT_EQ(byte, static_cast<int8>(c.bytes[0]));
		// Codes are compared just for the rows that name one; the others check bytes and
		// modifiers.
		if (c.code >= 0) {
			EXPECT_EQ(down->GetInt32("key", 0), c.code);
		}
		// A missing field reads as -1, which sets bits that no row expects, so it fails even where
		// the expected value is 0.
		EXPECT_EQ(static_cast<uint32>(down->GetInt32("modifiers", -1)) & ~kLocks, c.modifiers);
		std::unique_ptr<BMessage> up = fListener.Next(B_KEY_UP, kEventWait);
		ASSERT_NE(up, nullptr);
		ASSERT_EQ(up->FindString("bytes", &bytes), B_OK);
		EXPECT_EQ(std::string(bytes), c.bytes);
	}
}

TEST_F(X11KeyboardWindowTest, TypedAndComposedTextArrivesAsUtf8)
{
	struct Case {
		std::vector<std::string> command;
		std::vector<std::string> bytes;	// of each key-down, in order
	};
	BoundKeysyms bound(X(), {XK_eacute, XK_EuroSign, XK_dead_acute, XK_dead_diaeresis});
	// A keysym left unbound would make xdotool change the keymap itself and bring back the race.
	ASSERT_EQ(bound.Count(), 4u);
	const Case cases[] = {
		{{"xdotool", "type", "\xc3\xa9\xe2\x82\xac"}, {"\xc3\xa9", "\xe2\x82\xac"}},
		// Dead keys compose only through the input method.
		{{"xdotool", "key", "dead_acute", "e", "dead_diaeresis", "u"}, {"\xc3\xa9", "\xc3\xbc"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.command[2]);
		ASSERT_EQ(Server().Run(c.command, kEventWait), 0);
		// The second command sends four keys but expects two key-downs: acute and e give U+00E9,
		// diaeresis and u give U+00FC. A key-down for the dead key itself would be read first and
		// fail the comparison.
		for (const std::string& expected : c.bytes) {
			std::unique_ptr<BMessage> down = fListener.Next(B_KEY_DOWN, kEventWait);
			ASSERT_NE(down, nullptr);
			const char* bytes = nullptr;
			ASSERT_EQ(down->FindString("bytes", &bytes), B_OK);
			EXPECT_EQ(bytes, expected);
		}
	}
}

// Uses the plain fixture, which activates no window, so composing cannot depend on an earlier
// focus change.
TEST_F(X11KeyboardTest, KeysSentToAWindowThatNeverHadTheFocusCompose)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 299, 199), listener);
	ASSERT_TRUE(WaitViewable(XOf(window)));
	BoundKeysyms bound(X(), {XK_dead_acute});
	ASSERT_EQ(bound.Count(), 1u);
	// With --window, xdotool sends the events straight to that window instead of faking input that
	// follows the focus.
	ASSERT_EQ(Server().Run({"xdotool", "key", "--window", std::to_string(XOf(window)), "dead_acute",
		"e"}, kEventWait), 0);
	std::unique_ptr<BMessage> down = listener.Next(B_KEY_DOWN, kEventWait);
	ASSERT_NE(down, nullptr);
	const char* bytes = nullptr;
	ASSERT_EQ(down->FindString("bytes", &bytes), B_OK);
	EXPECT_STREQ(bytes, "\xc3\xa9");
}

TEST_F(X11KeyboardWindowTest, HeldKeyRepeatsAreCounted)
{
	// The X server's own auto-repeat, made quick: a key held for a moment repeats a few times.
	unsigned int delay = 0, interval = 0;
	// The rate is a setting of the server and outlasts the test, so it is saved here and put back
	// below.
	XkbGetAutoRepeatRate(X(), XkbUseCoreKbd, &delay, &interval);
	// In milliseconds: the first repeat comes after 30 and the next 20 later, so three key-downs
	// take about 50.
	XkbSetAutoRepeatRate(X(), XkbUseCoreKbd, 30, 20);
	ASSERT_TRUE(Server().FakeKey("x", true));
	std::vector<int32> repeats;
	for (int i = 0; i < 3; i++) {
		std::unique_ptr<BMessage> down = fListener.Next(B_KEY_DOWN, kEventWait);
		// Leaves the loop instead of failing at once, so that the key is still released and the
		// rate restored; the comparison further down then reports the short list.
		if (down == nullptr)
			break;
		repeats.push_back(down->GetInt32("be:key_repeat", 0));
	}
	ASSERT_TRUE(Server().FakeKey("x", false));
	XkbSetAutoRepeatRate(X(), XkbUseCoreKbd, delay, interval);
	XSync(X(), False);
	// The first press counts as 0 and the repeats go on from there.
	EXPECT_EQ(repeats, (std::vector<int32>{0, 1, 2}));
	EXPECT_NE(fListener.Next(B_KEY_UP, kEventWait), nullptr);
}

TEST_F(X11KeyboardWindowTest, ModifierKeysReportChangesAndCurrentState)
{
	ASSERT_TRUE(Server().FakeKey("Control_R", true));
	std::unique_ptr<BMessage> changed = fListener.Next(B_MODIFIERS_CHANGED, kEventWait);
	ASSERT_NE(changed, nullptr);
	EXPECT_EQ(static_cast<uint32>(changed->GetInt32("modifiers", 0)) & ~kLocks,
		B_CONTROL_KEY | B_RIGHT_CONTROL_KEY);
	// The default of -1 makes a missing field fail, where a default of 0 would pass unnoticed.
	EXPECT_EQ(static_cast<uint32>(changed->GetInt32("be:old_modifiers", -1)) & ~kLocks, 0u);
	// The state that can be asked for at any time must agree with the message just delivered.
	EXPECT_EQ(fBackend->Modifiers() & ~kLocks, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY);

	ASSERT_TRUE(Server().FakeKey("Control_R", false));
	changed = fListener.Next(B_MODIFIERS_CHANGED, kEventWait);
	ASSERT_NE(changed, nullptr);
	EXPECT_EQ(static_cast<uint32>(changed->GetInt32("modifiers", -1)) & ~kLocks, 0u);
	EXPECT_EQ(fBackend->Modifiers() & ~kLocks, 0u);
}

TEST(X11KeyMapTest, KeysymsBecomeKeyBytesAndCodes)
{
	struct Case {
		KeySym keysym;
		unsigned int keycode;
		std::string text;
		std::string bytes;
		int32 code;
	};
	// The rows cover several sources of bytes. A carriage return in the text becomes a newline;
	// function keys share "\x10" and differ by code; a keysym without text gives its UTF-8, where
	// 0x10020ac is 0x01000000 plus the code point U+20AC. In the last row the text "\x01" wins
	// over the letter, while the code still names the key.
	const Case cases[] = {
		{XK_Return, 36, "\r", "\n", 0x47},
		{XK_KP_Enter, 104, "\r", "\n", 0x5b},
		{XK_F1, 67, "", "\x10", B_F1_KEY},
		{XK_F10, 76, "", "\x10", B_F10_KEY},
		{XK_Print, 107, "", "\x10", B_PRINT_KEY},
		{XK_Escape, 9, "\x1b", "\x1b", B_ESCAPE_KEY},
		{XK_KP_Delete, 91, "", "\x7f", 0x65},
		{XK_eacute, 0, "", "\xc3\xa9", 0},
		{0x10020ac, 0, "", "\xe2\x82\xac", 0},
		{XK_a, 38, "\x01", "\x01", 0x3c},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.keysym);
		X11KeyMap::Key key = X11KeyMap::Translate(c.keysym, c.text, c.keysym, c.keycode);
		EXPECT_EQ(key.bytes, c.bytes);
		EXPECT_EQ(key.code, c.code);
	}
}

TEST(X11KeyMapTest, ModifierKeysGiveTheirSide)
{
	struct Case {
		KeySym keysym;
		uint32 bits;
	};
	// A modifier gives its general bit together with the bit of its side; an ordinary key gives 0.
	const Case cases[] = {
		{XK_Alt_L, B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
		{XK_Alt_R, B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
		{XK_Control_L, B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
		{XK_Control_R, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
		{XK_Shift_R, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
		{XK_Super_L, B_OPTION_KEY | B_LEFT_OPTION_KEY},
		{XK_a, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.keysym);
		EXPECT_EQ(X11KeyMap::ModifierOf(c.keysym), c.bits);
	}
}
