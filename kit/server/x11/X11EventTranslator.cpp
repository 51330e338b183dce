#include "X11EventTranslator.h"

#include "X11Geometry.h"
#include "X11KeyMap.h"
#include "X11PointerPresence.h"

#include <AppDefs.h>
#include <Backend.h>
#include <EntryRef.h>
#include <TypeConstants.h>

namespace {

// A press this soon after the window became active is the one that activated it: window managers
// focus on the press and then let it through.
constexpr bigtime_t kActivationPress = 500000;

int32 ButtonMask(unsigned int button)
{
	switch (button) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

bool IsWheel(unsigned int button)
{
	return button >= 4 && button <= 7;
}

}

X11EventTranslator::X11EventTranslator(int scale, KeySymOf keySymOf, Clock clock,
	X11PointerPresence& presence)
	:
	fScale(scale),
	fKeySymOf(std::move(keySymOf)),
	fClock(std::move(clock)),
	fPresence(presence)
{
}

// Keys.

std::unique_ptr<BMessage> X11EventTranslator::Key(X11Window& window, const XKeyEvent& key,
	const KeyLookup& lookup)
{
	bool down = key.type == KeyPress;
	X11KeyMap::Key translated = X11KeyMap::Translate(lookup.keysym, lookup.text, lookup.unshifted,
		key.keycode);
	int32 repeat = 0;
	if (down) {
		window.activating = false;
		auto [held, inserted] = fKeysDown.try_emplace(key.keycode, 0);
		repeat = inserted ? 0 : ++held->second;
	} else {
		fKeysDown.erase(key.keycode);
	}
	uint32 modifiers = ModifiersOf(key.state);
	if (translated.bytes.empty()) {
		std::unique_ptr<BMessage> unmapped
			= InputEvent(down ? B_UNMAPPED_KEY_DOWN : B_UNMAPPED_KEY_UP, modifiers);
		unmapped->AddInt32("key", translated.code);
		return unmapped;
	}
	std::unique_ptr<BMessage> message = InputEvent(down ? B_KEY_DOWN : B_KEY_UP, modifiers);
	message->AddString("bytes", translated.bytes.c_str());
	message->AddInt8("byte", static_cast<int8>(translated.bytes[0]));
	message->AddInt32("key", translated.code);
	message->AddInt32("raw_char", translated.rawChar);
	if (repeat > 0)
		message->AddInt32("be:key_repeat", repeat);
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::ModifierKey(const XKeyEvent& key)
{
	uint32 old = ModifiersOf(key.state);
	if (key.type == KeyPress)
		fHeldModifiers[key.keycode] = X11KeyMap::ModifierOf(fKeySymOf(key.keycode));
	else
		fHeldModifiers.erase(key.keycode);
	uint32 now = 0;
	for (const auto& [code, bits] : fHeldModifiers)
		now |= bits;
	now |= X11KeyMap::LockBits(key.state);
	if (now == old)
		return nullptr;
	std::unique_ptr<BMessage> changed = InputEvent(B_MODIFIERS_CHANGED, now);
	changed->AddInt32("be:old_modifiers", static_cast<int32>(old));
	return changed;
}

template<typename Visit>
void X11EventTranslator::ForEachKeyDown(const char keys[32], Visit visit)
{
	for (unsigned int code = 8; code < 256; code++) {
		if (keys[code / 8] & (1 << (code % 8)))
			visit(code);
	}
}

void X11EventTranslator::KeymapChanged(const char keys[32])
{
	fHeldModifiers.clear();
	ForEachKeyDown(keys, [this](unsigned int code) {
		if (uint32 bits = X11KeyMap::ModifierOf(fKeySymOf(code)))
			fHeldModifiers[code] = bits;
	});
}

uint32 X11EventTranslator::ModifiersOfKeymap(const char keys[32], unsigned int state) const
{
	uint32 modifiers = 0;
	ForEachKeyDown(keys,
		[&](unsigned int code) { modifiers |= X11KeyMap::ModifierOf(fKeySymOf(code)); });
	return modifiers | X11KeyMap::LockBits(state);
}

uint32 X11EventTranslator::ModifiersOf(unsigned int state) const
{
	// The keys seen going down give the sides; the event's own state corrects keys released while
	// another client had the focus.
	uint32 modifiers = 0;
	for (const auto& [code, bits] : fHeldModifiers)
		modifiers |= bits;
	if (!(state & ShiftMask))
		modifiers &= ~(B_SHIFT_KEY | B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY);
	if (!(state & ControlMask))
		modifiers &= ~(B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_RIGHT_CONTROL_KEY);
	if (!(state & Mod1Mask))
		modifiers &= ~(B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_RIGHT_COMMAND_KEY);
	if (!(state & Mod4Mask))
		modifiers &= ~(B_OPTION_KEY | B_LEFT_OPTION_KEY | B_RIGHT_OPTION_KEY);
	if ((state & ShiftMask) && !(modifiers & B_SHIFT_KEY))
		modifiers |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if ((state & ControlMask) && !(modifiers & B_CONTROL_KEY))
		modifiers |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
	if ((state & Mod1Mask) && !(modifiers & B_COMMAND_KEY))
		modifiers |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if ((state & Mod4Mask) && !(modifiers & B_OPTION_KEY))
		modifiers |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	return modifiers | X11KeyMap::LockBits(state);
}

// The pointer.

std::unique_ptr<BMessage> X11EventTranslator::Button(X11Window& window, const XButtonEvent& button)
{
	bool down = button.type == ButtonPress;
	if (IsWheel(button.button)) {
		if (!down)
			return nullptr;
		float dx = button.button == 6 ? -1 : button.button == 7 ? 1 : 0;
		float dy = button.button == 4 ? -1 : button.button == 5 ? 1 : 0;
		std::unique_ptr<BMessage> wheel = InputEvent(B_MOUSE_WHEEL_CHANGED,
			ModifiersOf(button.state));
		wheel->AddFloat("be:wheel_delta_x", dx);
		wheel->AddFloat("be:wheel_delta_y", dy);
		return wheel;
	}
	int32 mask = ButtonMask(button.button);
	if (mask == 0)
		return nullptr;
	int32 buttons = down ? ButtonsOf(button.state) | mask : ButtonsOf(button.state) & ~mask;
	std::unique_ptr<BMessage> message = PointerEvent(down ? B_MOUSE_DOWN : B_MOUSE_UP, button.state,
		buttons, button.x, button.y, button.x_root, button.y_root);
	if (down) {
		bigtime_t now = fClock();
		message->AddInt32("clicks",
			fClicks.Press(button.button, window.Id(), button.x_root, button.y_root, now));
		if (window.activating && now - window.activatedAt < kActivationPress)
			message->AddBool("be:activating", true);
		window.activating = false;
	}
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::Motion(X11Window& window, const XMotionEvent& motion)
{
	std::unique_ptr<BMessage> message = PointerEvent(B_MOUSE_MOVED, motion.state,
		ButtonsOf(motion.state), motion.x, motion.y, motion.x_root, motion.y_root);
	message->AddInt32("be:transit", window.pointerInside ? 0 : 1);
	fPresence.Change(window, true);
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::Crossing(X11Window& window,
	const XCrossingEvent& crossing)
{
	if (crossing.mode != NotifyNormal || crossing.detail == NotifyInferior)
		return nullptr;
	bool entered = crossing.type == EnterNotify;
	if (entered == window.pointerInside)
		return nullptr;
	fPresence.Change(window, entered);
	std::unique_ptr<BMessage> message = PointerEvent(B_MOUSE_MOVED, crossing.state,
		ButtonsOf(crossing.state), crossing.x, crossing.y, crossing.x_root, crossing.y_root);
	message->AddInt32("be:transit", entered ? 1 : 2);
	return message;
}

int32 X11EventTranslator::ButtonsOf(unsigned int state)
{
	int32 buttons = 0;
	if (state & Button1Mask)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if (state & Button2Mask)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	if (state & Button3Mask)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	return buttons;
}

// The window.

bool X11EventTranslator::IsFocusChange(const XFocusChangeEvent& focus)
{
	return focus.detail != NotifyPointer && focus.detail != NotifyInferior
		&& focus.mode != NotifyGrab && focus.mode != NotifyUngrab;
}

std::unique_ptr<BMessage> X11EventTranslator::Focus(X11Window& window,
	const XFocusChangeEvent& focus, const std::function<unsigned int()>& pointerState)
{
	if (!IsFocusChange(focus))
		return nullptr;
	bool active = focus.type == FocusIn;
	if (!active)
		fKeysDown.clear();
	if (active == window.active)
		return nullptr;
	window.active = active;
	// Window managers focus on a press and then let it through: a button held now means the press
	// that follows is the one that activated the window.
	window.activating = active && ButtonsOf(pointerState()) != 0;
	window.activatedAt = fClock();
	auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
	message->AddBool("active", active);
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::Exposed(const X11Window::Area& area) const
{
	auto exposed = std::make_unique<BMessage>(kServerWindowExposed);
	exposed->AddRect("frame", X11Geometry::RectOf(X11Geometry::PointsOf(area, fScale)));
	return exposed;
}

std::vector<std::unique_ptr<BMessage>> X11EventTranslator::Configured(X11Window& window,
	const X11Window::Area& now)
{
	X11Window::Area before = window.reported;
	window.reported = now;
	std::vector<std::unique_ptr<BMessage>> messages;
	if (now.x != before.x || now.y != before.y) {
		auto& moved = messages.emplace_back(std::make_unique<BMessage>(B_WINDOW_MOVED));
		moved->AddInt64("when", fClock());
		moved->AddPoint("where", X11Geometry::PointsOf(now.x, now.y, fScale));
	}
	if (now.width != before.width || now.height != before.height) {
		auto& resized = messages.emplace_back(std::make_unique<BMessage>(B_WINDOW_RESIZED));
		resized->AddInt64("when", fClock());
		X11Window::Area size = X11Geometry::PointsOf(now, fScale);
		resized->AddFloat("width", size.width - 1);
		resized->AddFloat("height", size.height - 1);
	}
	return messages;
}

std::unique_ptr<BMessage> X11EventTranslator::Minimized(X11Window& window, bool minimized)
{
	if (window.minimized == minimized)
		return nullptr;
	window.minimized = minimized;
	auto message = std::make_unique<BMessage>(B_MINIMIZE);
	message->AddInt64("when", fClock());
	message->AddBool("minimize", minimized);
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::Dropped(const XdndTarget::Drop& drop,
	uint32 modifiers) const
{
	std::unique_ptr<BMessage> message;
	if (drop.text) {
		message = std::make_unique<BMessage>(B_MIME_DATA);
		message->AddData("text/plain", B_MIME_TYPE, drop.text->data(),
			static_cast<ssize_t>(drop.text->size()));
	} else {
		message = std::make_unique<BMessage>(B_SIMPLE_DATA);
		for (const std::string& path : drop.paths) {
			entry_ref ref(path.c_str());
			if (ref.IsValid())
				message->AddRef("refs", &ref);
		}
	}
	message->AddPoint("_drop_point_", X11Geometry::PointsOf(drop.rootX, drop.rootY, fScale));
	message->AddPoint("_drop_offset_", BPoint(0, 0));
	message->AddInt32("modifiers", static_cast<int32>(modifiers));
	return message;
}

std::unique_ptr<BMessage> X11EventTranslator::InputEvent(uint32 what, uint32 modifiers) const
{
	auto event = std::make_unique<BMessage>(what);
	event->AddInt64("when", fClock());
	event->AddInt32("modifiers", static_cast<int32>(modifiers));
	return event;
}

std::unique_ptr<BMessage> X11EventTranslator::PointerEvent(uint32 what, unsigned int state,
	int32 buttons, int x, int y, int rootX, int rootY) const
{
	std::unique_ptr<BMessage> event = InputEvent(what, ModifiersOf(state));
	event->AddPoint("where", X11Geometry::PointsOf(x, y, fScale));
	event->AddPoint("screen_where", X11Geometry::PointsOf(rootX, rootY, fScale));
	event->AddInt32("buttons", buttons);
	return event;
}
