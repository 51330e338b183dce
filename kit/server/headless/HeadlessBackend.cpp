#include "HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include <AppDefs.h>
#include <EntryRef.h>
#include <OS.h>
#include <Painter.h>

#include "Utf8.h"

namespace {

// In microseconds, the unit of system_time(): half a second.
const bigtime_t kDoubleClickTime = 500000;
// Fills window pixels that nothing has been presented to yet.
const uint32 kBlankPixel = 0xffffffff;

// Makes the generic and the sided modifier bits agree. A right shift alone gains B_SHIFT_KEY;
// B_SHIFT_KEY alone gains B_LEFT_SHIFT_KEY, as if the left key were held. Applying it twice
// changes nothing more, so results can be compared and combined freely.
uint32 WithGenericBits(uint32 modifiers)
{
	const struct {
		uint32 generic;
		uint32 left;
		uint32 right;
	} kKeys[] = {
		{B_SHIFT_KEY, B_LEFT_SHIFT_KEY, B_RIGHT_SHIFT_KEY},
		{B_COMMAND_KEY, B_LEFT_COMMAND_KEY, B_RIGHT_COMMAND_KEY},
		{B_CONTROL_KEY, B_LEFT_CONTROL_KEY, B_RIGHT_CONTROL_KEY},
		{B_OPTION_KEY, B_LEFT_OPTION_KEY, B_RIGHT_OPTION_KEY},
	};
	for (const auto& key : kKeys) {
		if ((modifiers & (key.left | key.right)) != 0)
			modifiers |= key.generic;
		else if ((modifiers & key.generic) != 0)
			modifiers |= key.left;
	}
	return modifiers;
}

// A BRect's width is right minus left with both edges included, so it is one less than the pixels
// it covers: an extent of 99 gives int(99.5) + 1 = 100. Strongly negative extents give 0, never a
// negative buffer size.
int32 PixelCount(float extent)
{
	return std::max<int32>(0, int32(extent + 0.5f) + 1);
}

} // namespace

struct HeadlessBackend::Window {
	backend_window id;
	std::string title;
	BRect frame;
	ServerLook look;
	ServerFeel feel;
	uint32 flags;
	uint32 workspaces;
	// Limits are extents like those of frame, not pixel counts; the defaults leave the size
	// practically free.
	float minWidth = 0;
	float maxWidth = 1e9f;
	float minHeight = 0;
	float maxHeight = 1e9f;
	bool visible = false;
	bool minimized = false;
	BackendListener* listener;
	ServerCursor cursor = ServerCursor::kDefault;
	backend_window owner = 0;
	// Size of the pixel buffer, one more than the frame's rounded extents. It is also the row
	// stride of pixels, so only FitPixels() may change these three, and together.
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> pixels;

	// Reallocates the buffer to match frame and must follow each change of the frame's size. The
	// old content stays anchored at the top left, what no longer fits is cut off and new area is
	// blank. For a new window width and height are 0, so nothing is copied.
	void FitPixels()
	{
		const int32 newWidth = PixelCount(frame.Width());
		const int32 newHeight = PixelCount(frame.Height());
		std::vector<uint32> resized(size_t(newWidth) * newHeight, kBlankPixel);
		for (int32 y = 0; y < std::min(height, newHeight); y++) {
			std::copy_n(pixels.begin() + size_t(y) * width, std::min(width, newWidth),
				resized.begin() + size_t(y) * newWidth);
		}
		pixels.swap(resized);
		// Set only after the copy, which still needs the old width as the stride of the old rows.
		width = newWidth;
		height = newHeight;
	}
};

// Window ids start at 1, which leaves 0 to mean "no window" in the active, grab and pointer
// fields; Find(0) then returns null without a special case.
HeadlessBackend::HeadlessBackend()
	:
	fNextWindow(1),
	fActive(0),
	fGrab(0),
	fMenuGrab(0),
	fUnderPointer(0),
	fScreenWidth(1024),
	fScreenHeight(768),
	fWorkspaceCount(1),
	fCurrentWorkspace(0),
	fPointer(0, 0),
	fButtons(0),
	fModifiers(0),
	fClockOffset(0),
	fLastClickTime(0),
	fLastClickPoint(-1, -1),
	fClicks(0)
{
}

// The backend owns its windows. Those still open are freed without any event to their listeners.
HeadlessBackend::~HeadlessBackend()
{
	for (Window* window : fStack)
		delete window;
}

// #pragma mark - delivery

template<typename Change>
status_t HeadlessBackend::Run(Change change)
{
	std::lock_guard<std::recursive_mutex> delivering(fDeliveryLock);
	std::vector<Delivery> out;
	status_t status;
	{
		std::lock_guard<std::mutex> guard(fLock);
		status = change(out);
	}
	fChanged.notify_all();
	for (Delivery& delivery : out)
		delivery.listener->BackendEvent(delivery.event);
	return status;
}

void HeadlessBackend::Post(std::vector<Delivery>& out, const Window& window, BMessage* event)
{
	// An event that already carries a time keeps it; the others get the backend's shifted clock,
	// so their times agree with Now(). Nothing is sent here, only queued for Run().
	if (!event->HasInt64("when"))
		event->AddInt64("when", NowLocked());
	out.push_back(Delivery{window.listener, event});
}

bigtime_t HeadlessBackend::NowLocked() const
{
	// Real time plus whatever AdvanceClock() has added.
	return system_time() + fClockOffset;
}

// #pragma mark - stacking and activation

HeadlessBackend::Window* HeadlessBackend::Find(backend_window window)
{
	for (Window* candidate : fStack) {
		if (candidate->id == window)
			return candidate;
	}
	return nullptr;
}

bool HeadlessBackend::IsOnScreen(const Window& window) const
{
	// The shift needs a workspace from 0 to 31, which SetWorkspaceCount() and ActivateWorkspace()
	// ensure. Being on screen says nothing about being covered or lying outside the screen's
	// bounds.
	return window.visible && !window.minimized
		&& (window.workspaces & (1u << fCurrentWorkspace)) != 0;
}

// Floating and modal windows stay above normal ones, and those of all applications above those
// of one.
int32 HeadlessBackend::StackRank(const Window& window)
{
	switch (window.feel) {
		case ServerFeel::kFloatingApp:
		case ServerFeel::kModalApp:
			return 1;
		case ServerFeel::kFloatingAll:
		case ServerFeel::kModalAll:
			return 2;
		default:
			return 0;
	}
}

void HeadlessBackend::Restack()
{
	// The sort must be stable: windows of equal rank keep their order, which is the only record of
	// which was raised last.
	std::stable_sort(fStack.begin(), fStack.end(), [](const Window* a, const Window* b) {
		return StackRank(*a) < StackRank(*b);
	});
}

void HeadlessBackend::RaiseLocked(Window& window)
{
	// Moving the window to the very top and restacking leaves it on top of its own rank only. With
	// normal A and B below floating C, raising A gives B, C, A and then, sorted, B, A, C. The
	// window must be in fStack.
	auto found = std::find(fStack.begin(), fStack.end(), &window);
	fStack.erase(found);
	fStack.push_back(&window);
	Restack();
}

void HeadlessBackend::ActivateLocked(Window* window, std::vector<Delivery>& out)
{
	// Raised even if it is active already; only the events below depend on a change of focus.
	if (window != nullptr)
		RaiseLocked(*window);
	const backend_window next = window != nullptr ? window->id : 0;
	if (next == fActive)
		return;
	// The old window hears of its loss before the new one hears of its gain. If the old one has
	// been destroyed, Find() returns null and no event is queued for it.
	if (Window* old = Find(fActive)) {
		BMessage* event = new BMessage(B_WINDOW_ACTIVATED);
		event->AddBool("active", false);
		Post(out, *old, event);
	}
	fActive = next;
	if (window != nullptr) {
		BMessage* event = new BMessage(B_WINDOW_ACTIVATED);
		event->AddBool("active", true);
		Post(out, *window, event);
	}
}

// The top-most window on screen that takes focus, when the active one goes.
void HeadlessBackend::ActivateNextLocked(std::vector<Delivery>& out)
{
	for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
		Window* window = *it;
		// The active window is skipped because callers come here when it is leaving the screen or
		// has to give up focus.
		if (window->id != fActive && IsOnScreen(*window) && TakesFocus(*window)) {
			// This reorders fStack and so invalidates the iterator; the loop must end here.
			ActivateLocked(window, out);
			return;
		}
	}
	// No candidate is left, so nothing is active and key presses go nowhere unless a menu holds
	// the grab.
	ActivateLocked(nullptr, out);
}

void HeadlessBackend::LoseFocusLocked(Window& window, std::vector<Delivery>& out)
{
	// Call it after changing the window's visibility, minimizing or workspaces, since it judges
	// the new state. It does nothing for a window that was not active or is still on screen.
	if (window.id == fActive && !IsOnScreen(window))
		ActivateNextLocked(out);
}

bool HeadlessBackend::TakesFocus(const Window& window)
{
	return (window.flags & (kServerAvoidFocus | kServerPopUpKinds)) == 0;
}

HeadlessBackend::Window* HeadlessBackend::InputTargetLocked(Window* otherwise)
{
	// An open menu overrides whichever window the caller would have chosen. The result is null
	// when there is neither.
	Window* grab = Find(fMenuGrab);
	return grab != nullptr ? grab : otherwise;
}

// A menu takes the pointer and the keyboard unless another menu holds them, and puts away the help
// bubbles; a bubble does not show over a menu.
void HeadlessBackend::ShowPopUpLocked(Window& window)
{
	if (window.flags & kServerMenuKinds) {
		// A submenu opened while its parent holds the grab leaves it there. Find() rather than a
		// test for 0 also lets a new menu take over from an id that no longer exists.
		if (Find(fMenuGrab) == nullptr)
			fMenuGrab = window.id;
		for (Window* other : fStack) {
			if (other->flags & kServerToolTip)
				other->visible = false;
		}
	} else if ((window.flags & kServerToolTip) && Find(fMenuGrab) != nullptr) {
		// Undoes the visible flag Show() has just set, so Show() still succeeds although the
		// bubble stays hidden.
		window.visible = false;
	}
}

// The grab goes on to a menu still shown, as it does when a submenu outlives its parent.
void HeadlessBackend::PassMenuGrabLocked(const Window& leaving)
{
	if (fMenuGrab != leaving.id)
		return;
	fMenuGrab = 0;
	for (Window* other : fStack) {
		// The leaving window has to be excluded by address: DestroyWindow() calls this while it is
		// still in the stack and perhaps still marked visible. The search runs from the bottom, so
		// the lowest menu shown gets the grab.
		if (other != &leaving && other->visible && (other->flags & kServerMenuKinds)) {
			fMenuGrab = other->id;
			return;
		}
	}
}

HeadlessBackend::Window* HeadlessBackend::WindowAtLocked(BPoint screenWhere)
{
	// Searches from the top down, so the first hit is the window a user would see at that point.
	for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
		Window* window = *it;
		if (IsOnScreen(*window) && window->frame.Contains(screenWhere))
			return window;
	}
	return nullptr;
}

// #pragma mark - windows

status_t HeadlessBackend::CreateWindow(const BRect& frame, const char* title, ServerLook look,
	ServerFeel feel, uint32 flags, uint32 workspaces, BackendListener* listener,
	backend_window* _window)
{
	// An invalid frame, with its right or bottom edge before the left or top, is refused before
	// anything is allocated.
	if (listener == nullptr || _window == nullptr || !frame.IsValid())
		return B_BAD_VALUE;
	// A new window is hidden and inactive and causes no events, so fLock is enough and Run() is
	// not needed. Show() makes it appear.
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = new Window{};
	window->id = fNextWindow++;
	window->title = title != nullptr ? title : "";
	window->frame = frame;
	window->look = look;
	window->feel = feel;
	window->flags = flags;
	window->workspaces = workspaces;
	window->listener = listener;
	window->FitPixels();
	fStack.push_back(window);
	Restack();
	*_window = window->id;
	return B_OK;
}

// The desktop has no foreign windows; a full-screen saver is a window over the whole screen,
// above all others, with the pointer hidden.
status_t HeadlessBackend::CreateSaverWindow(uint64 foreign, BackendListener* listener,
	backend_window* _window, BRect* _frame)
{
	if (foreign != 0)
		return B_UNSUPPORTED;
	if (_frame == nullptr)
		return B_BAD_VALUE;
	// The three calls each take fLock for themselves, so it must not be held here. The frame is
	// that of the screen at this moment; a later SetScreenSize() sends an event but does not
	// resize the window.
	const BRect frame = ScreenFrame();
	status_t status = CreateWindow(frame, "", ServerLook::kNone, ServerFeel::kFloatingAll,
		kServerNotMovable | kServerNotResizable, kServerAllWorkspaces, listener, _window);
	if (status != B_OK)
		return status;
	*_frame = frame;
	return SetCursor(*_window, ServerCursor::kHidden);
}

status_t HeadlessBackend::DestroyWindow(backend_window id)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		const bool wasActive = fActive == id;
		// Needs the window still alive and in the stack, so it comes before the erase and the
		// delete.
		PassMenuGrabLocked(*window);
		fStack.erase(std::find(fStack.begin(), fStack.end(), window));
		delete window;
		// Clearing these ids ends the button grab and stops pointer tracking from referring to the
		// window that is gone.
		if (fGrab == id)
			fGrab = 0;
		if (fUnderPointer == id)
			fUnderPointer = 0;
		if (wasActive) {
			// The window can no longer be told anything, so focus simply passes to the next one,
			// which gets only its activation event.
			fActive = 0;
			ActivateNextLocked(out);
		}
		return B_OK;
	});
}

status_t HeadlessBackend::MoveWindow(backend_window id, const BPoint& leftTop)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		// A move to the same place succeeds without an event, so a listener that answers a move by
		// setting the same position does not loop.
		if (window->frame.LeftTop() == leftTop)
			return B_OK;
		window->frame.OffsetTo(leftTop);
		BMessage* event = new BMessage(B_WINDOW_MOVED);
		event->AddPoint("where", leftTop);
		Post(out, *window, event);
		return B_OK;
	});
}

status_t HeadlessBackend::ResizeLocked(Window& window, float width, float height,
	std::vector<Delivery>& out)
{
	// std::clamp is undefined when the lower bound exceeds the upper, so the upper is raised to
	// the minimum first: limits of 100 to 50 act as 100 to 100, and the minimum wins.
	width = std::clamp(width, window.minWidth, std::max(window.minWidth, window.maxWidth));
	height = std::clamp(height, window.minHeight, std::max(window.minHeight, window.maxHeight));
	if (window.frame.Width() == width && window.frame.Height() == height)
		return B_OK;
	window.frame.right = window.frame.left + width;
	window.frame.bottom = window.frame.top + height;
	// The buffer is fitted before the event is queued, so a listener that redraws on it presents
	// into the new size. The top left corner stays put, hence no move event.
	window.FitPixels();
	BMessage* event = new BMessage(B_WINDOW_RESIZED);
	event->AddFloat("width", width);
	event->AddFloat("height", height);
	Post(out, window, event);
	return B_OK;
}

status_t HeadlessBackend::ResizeWindow(backend_window id, float width, float height)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr || width < 0 || height < 0)
			return B_BAD_VALUE;
		return ResizeLocked(*window, width, height, out);
	});
}

status_t HeadlessBackend::SetSizeLimits(backend_window id, float minWidth, float maxWidth,
	float minHeight, float maxHeight)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		window->minWidth = minWidth;
		window->maxWidth = maxWidth;
		window->minHeight = minHeight;
		window->maxHeight = maxHeight;
		// Applies the new limits to the present size at once. A window that already fits is left
		// alone and gets no event; otherwise it is resized and told so.
		return ResizeLocked(*window, window->frame.Width(), window->frame.Height(), out);
	});
}

status_t HeadlessBackend::GetWindowFrame(backend_window id, BRect* frame)
{
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = Find(id);
	if (window == nullptr || frame == nullptr)
		return B_BAD_VALUE;
	*frame = window->frame;
	return B_OK;
}

template<typename Edit>
status_t HeadlessBackend::EditWindow(backend_window id, Edit edit)
{
	// Shared frame of the simple setters: looks the window up, refuses unknown ids and runs the
	// edit with fLock held. An edit may therefore use only the Locked helpers, and queues its
	// events in out.
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		edit(*window, out);
		return B_OK;
	});
}

status_t HeadlessBackend::SetTitle(backend_window id, const char* title)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) {
		window.title = title != nullptr ? title : "";
	});
}

status_t HeadlessBackend::SetLook(backend_window id, ServerLook look)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) { window.look = look; });
}

status_t HeadlessBackend::SetFeel(backend_window id, ServerFeel feel)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) {
		window.feel = feel;
		// The feel decides the stacking rank, so the order has to be restored at once.
		Restack();
	});
}

status_t HeadlessBackend::SetFlags(backend_window id, uint32 flags)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) { window.flags = flags; });
}

status_t HeadlessBackend::SetWorkspaces(backend_window id, uint32 workspaces)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>& out) {
		window.workspaces = workspaces;
		// Taking the active window off the current workspace passes focus on. Bringing a window
		// onto it does not activate that window.
		LoseFocusLocked(window, out);
	});
}

status_t HeadlessBackend::SetOwner(backend_window id, backend_window owner)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) { window.owner = owner; });
}

status_t HeadlessBackend::Show(backend_window id)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>& out) {
		// Order matters: visible is set first because ShowPopUpLocked() may clear it again for a
		// help bubble, and the test below must see the outcome. A minimized window becomes visible
		// but stays off screen, so it gets no focus.
		window.visible = true;
		RaiseLocked(window);
		ShowPopUpLocked(window);
		if (IsOnScreen(window) && TakesFocus(window))
			ActivateLocked(&window, out);
	});
}

status_t HeadlessBackend::Hide(backend_window id)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>& out) {
		// Cleared first, since LoseFocusLocked() passes focus on only when the window is no longer
		// on screen.
		window.visible = false;
		if (fGrab == window.id)
			fGrab = 0;
		PassMenuGrabLocked(window);
		LoseFocusLocked(window, out);
	});
}

status_t HeadlessBackend::Minimize(backend_window id, bool minimize)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>& out) {
		window.minimized = minimize;
		// Restoring a window also activates it, if it is visible, on the current workspace and
		// takes focus.
		if (minimize)
			LoseFocusLocked(window, out);
		else if (IsOnScreen(window) && TakesFocus(window))
			ActivateLocked(&window, out);
	});
}

status_t HeadlessBackend::Activate(backend_window id)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>& out) {
		// A window that is off screen is left as it is, and the call still returns B_OK.
		if (!IsOnScreen(window))
			return;
		// Only pop-ups are denied focus here. A window with kServerAvoidFocus does not get it by
		// being shown or clicked, but does when asked for by this call.
		if (window.flags & kServerPopUpKinds)
			RaiseLocked(window);
		else
			ActivateLocked(&window, out);
	});
}

status_t HeadlessBackend::Raise(backend_window id)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) { RaiseLocked(window); });
}

status_t HeadlessBackend::SetCursor(backend_window id, ServerCursor cursor)
{
	return EditWindow(id, [&](Window& window, std::vector<Delivery>&) {
		window.cursor = cursor;
	});
}

status_t HeadlessBackend::Present(backend_window id, const uint32* pixels, int32 bytesPerRow,
	int32 width, int32 height, const BRect* dirty, int32 count)
{
	if (pixels == nullptr || (dirty == nullptr && count > 0) || width < 0 || height < 0)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	// Clips to both the caller's image and the window's buffer, which can differ when the window
	// was resized after the caller drew. An image 100 wide for a window 80 wide copies columns 0
	// to 79 at most.
	const int32 columns = std::min(width, window->width);
	const int32 rows = std::min(height, window->height);
	for (int32 i = 0; i < count; i++) {
		// Dirty rectangles include their right and bottom edges, hence the - 1 in the limits and
		// the + 1 in the copy. One that lies wholly outside ends with left > right or top > bottom
		// and copies nothing.
		const int32 left = std::max<int32>(0, int32(dirty[i].left));
		const int32 top = std::max<int32>(0, int32(dirty[i].top));
		const int32 right = std::min<int32>(columns - 1, int32(dirty[i].right));
		const int32 bottom = std::min<int32>(rows - 1, int32(dirty[i].bottom));
		for (int32 y = top; y <= bottom && left <= right; y++) {
			// The source's stride is in bytes and may exceed width * 4, so rows are stepped as
			// bytes; the window's rows are stepped in pixels.
			const uint32* source = reinterpret_cast<const uint32*>(
				reinterpret_cast<const uint8*>(pixels) + size_t(y) * bytesPerRow);
			std::copy(source + left, source + right + 1,
				window->pixels.begin() + size_t(y) * window->width + left);
		}
	}
	return B_OK;
}

// Presenting copies the pixels at once: they are on the screen when Present returns.
status_t HeadlessBackend::WaitPresented(backend_window id)
{
	std::lock_guard<std::mutex> guard(fLock);
	return Find(id) != nullptr ? B_OK : B_BAD_VALUE;
}

status_t HeadlessBackend::AnswerPing(backend_window id, int64)
{
	// The ping's number is not used; any existing window counts as answering.
	std::lock_guard<std::mutex> guard(fLock);
	return Find(id) != nullptr ? B_OK : B_BAD_VALUE;
}

// #pragma mark - screen

BRect HeadlessBackend::ScreenFrame()
{
	std::lock_guard<std::mutex> guard(fLock);
	// Edges are inclusive: 1024 by 768 pixels give a frame from 0, 0 to 1023, 767.
	return BRect(0, 0, fScreenWidth - 1, fScreenHeight - 1);
}

BRect HeadlessBackend::UsableFrame(backend_window)
{
	// No part of the screen is reserved, so the window asked about makes no difference.
	return ScreenFrame();
}

int32 HeadlessBackend::CurrentWorkspace()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCurrentWorkspace;
}

int32 HeadlessBackend::CountWorkspaces()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fWorkspaceCount;
}

status_t HeadlessBackend::ActivateWorkspace(int32 workspace)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		if (workspace < 0 || workspace >= fWorkspaceCount)
			return B_BAD_VALUE;
		if (workspace == fCurrentWorkspace)
			return B_OK;
		const int32 old = fCurrentWorkspace;
		fCurrentWorkspace = workspace;
		for (Window* window : fStack) {
			// The workspace left is reported before the one entered. Going from 0 to 2, a window
			// on both gets 0 inactive and then 2 active, a window on one of them gets one event,
			// and others get none.
			for (int32 changed : {old, workspace}) {
				if ((window->workspaces & (1u << changed)) == 0)
					continue;
				BMessage* event = new BMessage(B_WORKSPACE_ACTIVATED);
				event->AddInt32("workspace", changed);
				event->AddBool("active", changed == workspace);
				Post(out, *window, event);
			}
		}
		// An active window that is also on the new workspace keeps focus; otherwise the top one
		// there gets it. If nothing was active, the switch is a chance to activate a window.
		if (Window* active = Find(fActive))
			LoseFocusLocked(*active, out);
		else
			ActivateNextLocked(out);
		return B_OK;
	});
}

void HeadlessBackend::SetScreenSize(int32 width, int32 height)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		fScreenWidth = std::max<int32>(width, 1);
		fScreenHeight = std::max<int32>(height, 1);
		// Windows are told whether shown or not. Their frames stay as they are, even if they now
		// lie outside the screen.
		for (Window* window : fStack) {
			BMessage* event = new BMessage(B_SCREEN_CHANGED);
			event->AddRect("frame", BRect(0, 0, fScreenWidth - 1, fScreenHeight - 1));
			Post(out, *window, event);
		}
		return B_OK;
	});
}

void HeadlessBackend::SetWorkspaceCount(int32 count)
{
	std::lock_guard<std::mutex> guard(fLock);
	// Workspace sets are 32-bit masks, so 32 is the most that can be told apart, and a shift by 32
	// would be undefined.
	fWorkspaceCount = std::clamp<int32>(count, 1, 32);
	// Keeps the current workspace within range: with 4 current and the count cut to 2, it becomes
	// 1.
	fCurrentWorkspace = std::min(fCurrentWorkspace, fWorkspaceCount - 1);
}

status_t HeadlessBackend::GetPointer(BPoint* where, uint32* buttons)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (where != nullptr)
		*where = fPointer;
	if (buttons != nullptr)
		*buttons = fButtons;
	return B_OK;
}

bool HeadlessBackend::WaitForPointerOverWindows(bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(fLock);
	auto settled = [this] {
		return WindowAtLocked(fPointer) != nullptr || thread_stop_requested();
	};
	if (timeout == B_INFINITE_TIMEOUT)
		fChanged.wait(guard, settled);
	else
		fChanged.wait_for(guard, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
			settled);
	return WindowAtLocked(fPointer) != nullptr && !thread_stop_requested();
}

void HeadlessBackend::WakePointerWaiters()
{
	std::lock_guard<std::mutex> guard(fLock);
	fChanged.notify_all();
}

uint32 HeadlessBackend::Modifiers()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fModifiers;
}

status_t HeadlessBackend::SetClipboard(const BMessage& data)
{
	std::lock_guard<std::mutex> guard(fLock);
	fClipboard = data;
	return B_OK;
}

status_t HeadlessBackend::GetClipboard(BMessage* data)
{
	if (data == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	*data = fClipboard;
	return B_OK;
}

status_t HeadlessBackend::SetPrimarySelection(const BString& text)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPrimarySelection = text;
	return B_OK;
}

status_t HeadlessBackend::GetPrimarySelection(BString* text)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	*text = fPrimarySelection;
	return B_OK;
}

void HeadlessBackend::Beep()
{
	std::lock_guard<std::mutex> guard(fLock);
	fBeeps++;
}

int32 HeadlessBackend::CountBeeps()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fBeeps;
}

void HeadlessBackend::AdvanceClock(bigtime_t delta)
{
	std::lock_guard<std::mutex> guard(fLock);
	// Lets time pass without waiting. Event times and double-click detection both follow it: after
	// a step of 600000 the next press counts as a first click.
	fClockOffset += delta;
}

bigtime_t HeadlessBackend::Now()
{
	std::lock_guard<std::mutex> guard(fLock);
	return NowLocked();
}

// #pragma mark - input

BMessage* HeadlessBackend::MouseEvent(uint32 what, const Window& window) const
{
	// Reads the current pointer, buttons and modifiers, so callers update those first. "where" is
	// relative to the window: the pointer at 110, 60 over a window at 100, 50 gives 10, 10. During
	// a grab it may be negative or beyond the window's size.
	BMessage* event = new BMessage(what);
	event->AddPoint("where", fPointer - window.frame.LeftTop());
	event->AddPoint("screen_where", fPointer);
	event->AddInt32("buttons", int32(fButtons));
	event->AddInt32("modifiers", int32(fModifiers));
	return event;
}

void HeadlessBackend::MovePointer(BPoint screenWhere)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		fPointer = screenWhere;
		// With a grab the moves go to that window wherever the pointer is, and fUnderPointer stays
		// unchanged. The first move after the grab ends then still notifies the window the pointer
		// was over before.
		if (Window* grab = InputTargetLocked(Find(fGrab))) {
			Post(out, *grab, MouseEvent(B_MOUSE_MOVED, *grab));
			return B_OK;
		}
		Window* under = WindowAtLocked(screenWhere);
		Window* left = Find(fUnderPointer);
		// The window just left gets one last move, from whose position it can tell that the
		// pointer is gone.
		if (left != nullptr && left != under)
			Post(out, *left, MouseEvent(B_MOUSE_MOVED, *left));
		fUnderPointer = under != nullptr ? under->id : 0;
		if (under != nullptr)
			Post(out, *under, MouseEvent(B_MOUSE_MOVED, *under));
		return B_OK;
	});
}

void HeadlessBackend::PressButtons(uint32 buttons)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		Window* target = InputTargetLocked(Find(fGrab));
		if (target == nullptr)
			target = WindowAtLocked(fPointer);
		const bigtime_t now = NowLocked();
		// A press continues the series when it comes within the time limit of the previous one, at
		// exactly the same point. The count keeps rising, so a third quick press reports 3.
		// Presses that hit no window are counted too.
		const bool repeated = fClicks > 0 && now - fLastClickTime <= kDoubleClickTime
			&& fLastClickPoint == fPointer;
		fClicks = repeated ? fClicks + 1 : 1;
		fLastClickTime = now;
		fLastClickPoint = fPointer;
		fButtons |= buttons;
		if (target == nullptr)
			return B_OK;
		// Later moves and releases go to this window until all buttons are up, so a drag can leave
		// its frame.
		fGrab = target->id;
		// Has to be worked out before ActivateLocked(), which makes the target the active window.
		// The event then carries be:activating, so the listener can tell a click that brought the
		// window forward from an ordinary one.
		const bool activating = TakesFocus(*target) && target->id != fActive;
		if (TakesFocus(*target))
			ActivateLocked(target, out);
		BMessage* event = MouseEvent(B_MOUSE_DOWN, *target);
		event->AddInt32("clicks", fClicks);
		if (activating)
			event->AddBool("be:activating", true);
		Post(out, *target, event);
		return B_OK;
	});
}

void HeadlessBackend::ReleaseButtons(uint32 buttons)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		fButtons &= ~buttons;
		// The target is found before the grab is dropped, so the window that got the press also
		// gets the last release. With buttons 1 and 2 down, releasing 1 leaves 2 in fButtons and
		// the grab in place.
		Window* target = InputTargetLocked(Find(fGrab));
		if (target == nullptr)
			target = WindowAtLocked(fPointer);
		if (fButtons == 0)
			fGrab = 0;
		if (target != nullptr)
			Post(out, *target, MouseEvent(B_MOUSE_UP, *target));
		return B_OK;
	});
}

void HeadlessBackend::Click(uint32 buttons)
{
	// Two separate runs: listeners have handled the press, and may have moved or closed windows,
	// before the release picks its target.
	PressButtons(buttons);
	ReleaseButtons(buttons);
}

void HeadlessBackend::Wheel(float deltaX, float deltaY)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		// The wheel follows the pointer rather than focus, and a button held down in another
		// window does not redirect it; an open menu does.
		Window* target = InputTargetLocked(WindowAtLocked(fPointer));
		if (target == nullptr)
			return B_OK;
		BMessage* event = new BMessage(B_MOUSE_WHEEL_CHANGED);
		event->AddFloat("be:wheel_delta_x", deltaX);
		event->AddFloat("be:wheel_delta_y", deltaY);
		event->AddInt32("modifiers", int32(fModifiers));
		Post(out, *target, event);
		return B_OK;
	});
}

void HeadlessBackend::SetModifiersLocked(uint32 modifiers, std::vector<Delivery>& out)
{
	// Normalized before the comparison, because fModifiers is stored in that form; otherwise a
	// bare B_SHIFT_KEY would look like a change each time.
	modifiers = WithGenericBits(modifiers);
	if (modifiers == fModifiers)
		return;
	const uint32 old = fModifiers;
	fModifiers = modifiers;
	// The state changes even when no window is there to be told.
	if (Window* active = InputTargetLocked(Find(fActive))) {
		BMessage* event = new BMessage(B_MODIFIERS_CHANGED);
		event->AddInt32("modifiers", int32(modifiers));
		event->AddInt32("be:old_modifiers", int32(old));
		Post(out, *active, event);
	}
}

void HeadlessBackend::SetModifiers(uint32 modifiers)
{
	Run([&](std::vector<Delivery>& out) -> status_t {
		SetModifiersLocked(modifiers, out);
		return B_OK;
	});
}

void HeadlessBackend::PressKey(const char* bytes, int32 key, uint32 modifiers)
{
	if (bytes == nullptr || bytes[0] == '\0')
		return;
	Run([&](std::vector<Delivery>& out) -> status_t {
		Window* target = InputTargetLocked(Find(fActive));
		if (target == nullptr)
			return B_OK;
		// The extra modifiers count for this key only: fModifiers stays as it was and no
		// B_MODIFIERS_CHANGED is sent.
		const uint32 held = WithGenericBits(fModifiers | modifiers);
		// Both events are queued for the same window in one run, so the key up still goes there if
		// the listener moves focus on the key down.
		for (uint32 what : {B_KEY_DOWN, B_KEY_UP}) {
			BMessage* event = new BMessage(what);
			event->AddString("bytes", bytes);
			event->AddInt8("byte", int8(bytes[0]));
			event->AddInt32("key", key);
			event->AddInt32("modifiers", int32(held));
			// The cast to uint8 is needed because std::tolower is undefined for negative values,
			// which bytes of multibyte characters can be. For "A" it gives 97, while "byte" stays
			// 65.
			event->AddInt32("raw_char", std::tolower(uint8(bytes[0])));
			Post(out, *target, event);
		}
		return B_OK;
	});
}

void HeadlessBackend::TypeText(const char* text, uint32 modifiers)
{
	if (text == nullptr)
		return;
	for (const char* end = text + strlen(text); text < end;) {
		int32 size;
		Utf8::Decode(text, size_t(end - text), &size);
		// Each character is a key press of its own, so focus can move in the middle of the text
		// and the rest goes to the new window. The copy gives PressKey() a terminated string of
		// just this character's bytes.
		PressKey(std::string(text, size_t(size)).c_str(), 0, modifiers);
		text += size;
	}
}

status_t HeadlessBackend::DropFiles(const std::vector<std::string>& paths, BPoint screenWhere,
	uint32 modifiers)
{
	BMessage drop(B_SIMPLE_DATA);
	for (const std::string& path : paths) {
		const entry_ref ref(path.c_str());
		drop.AddRef("refs", &ref);
	}
	// These modifiers become the backend's current ones and stay so after the drop.
	return Drop(drop, screenWhere, modifiers);
}

status_t HeadlessBackend::DropText(const std::string& text, BPoint screenWhere)
{
	BMessage drop(B_MIME_DATA);
	drop.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
	// std::nullopt leaves the held modifiers as they are, whereas a 0 would release them.
	return Drop(drop, screenWhere, std::nullopt);
}

status_t HeadlessBackend::Drop(const BMessage& drop, BPoint screenWhere,
	std::optional<uint32> modifiers)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		if (modifiers)
			SetModifiersLocked(*modifiers, out);
		// A drop goes to the window at the given point, regardless of grabs, and does not move the
		// pointer.
		Window* target = WindowAtLocked(screenWhere);
		if (target == nullptr)
			return B_ERROR;
		// Copied because the queued event gets fields of its own and is delivered by pointer,
		// while the caller's message is const.
		BMessage* event = new BMessage(drop);
		event->AddPoint("_drop_point_", screenWhere);
		event->AddPoint("_drop_offset_", BPoint(0, 0));
		event->AddInt32("modifiers", int32(fModifiers));
		Post(out, *target, event);
		return B_OK;
	});
}

status_t HeadlessBackend::CloseWindow(backend_window id)
{
	return Run([&](std::vector<Delivery>& out) -> status_t {
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		if ((window->flags & kServerNotClosable) != 0)
			return B_NOT_ALLOWED;
		// Only asks the listener to quit; the window stays until DestroyWindow() is called.
		Post(out, *window, new BMessage(B_QUIT_REQUESTED));
		return B_OK;
	});
}

// #pragma mark - reading back

HeadlessWindowInfo HeadlessBackend::InfoLocked(const Window& window) const
{
	// Filled by position, so the order here must match the fields of HeadlessWindowInfo. The
	// result is a snapshot that later changes do not touch.
	return HeadlessWindowInfo{window.id, window.title, window.frame, window.look, window.feel,
		window.flags, window.workspaces, window.minWidth, window.maxWidth, window.minHeight,
		window.maxHeight, window.visible, window.minimized, window.id == fActive, window.cursor,
		window.owner};
}

std::vector<HeadlessWindowInfo> HeadlessBackend::Windows()
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<HeadlessWindowInfo> windows;
	// Listed from bottom to top, hidden windows included.
	for (const Window* window : fStack)
		windows.push_back(InfoLocked(*window));
	return windows;
}

status_t HeadlessBackend::GetWindowInfo(backend_window id, HeadlessWindowInfo* info)
{
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = Find(id);
	if (window == nullptr || info == nullptr)
		return B_BAD_VALUE;
	*info = InfoLocked(*window);
	return B_OK;
}

backend_window HeadlessBackend::WindowAt(BPoint screenWhere)
{
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = WindowAtLocked(screenWhere);
	return window != nullptr ? window->id : 0;
}

backend_window HeadlessBackend::ActiveWindow()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fActive;
}

std::vector<uint32> HeadlessBackend::Screenshot(int32* _width, int32* _height)
{
	std::lock_guard<std::mutex> guard(fLock);
	const int32 width = fScreenWidth;
	const int32 height = fScreenHeight;
	std::vector<uint32> screen(size_t(width) * height, kDesktopColor);
	// Painted from bottom to top, so higher windows overwrite lower ones. Pixels are copied as
	// they are, without blending, and no pointer is drawn.
	for (const Window* window : fStack) {
		if (!IsOnScreen(*window))
			continue;
		const int32 left = int32(window->frame.left);
		const int32 top = int32(window->frame.top);
		// Rows and columns outside the screen are skipped. A window 50 wide at left -10 has from =
		// 10 and to = 50, so its columns 10 to 49 land in screen columns 0 to 39.
		for (int32 y = std::max(0, -top); y < window->height && top + y < height; y++) {
			const int32 from = std::max(0, -left);
			const int32 to = std::min(window->width, width - left);
			if (from >= to)
				continue;
			std::copy(window->pixels.begin() + size_t(y) * window->width + from,
				window->pixels.begin() + size_t(y) * window->width + to,
				screen.begin() + size_t(top + y) * width + left + from);
		}
	}
	if (_width != nullptr)
		*_width = width;
	if (_height != nullptr)
		*_height = height;
	return screen;
}

status_t HeadlessBackend::GetWindowPixel(backend_window id, int32 x, int32 y, uint32* pixel)
{
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = Find(id);
	if (window == nullptr || pixel == nullptr)
		return B_BAD_VALUE;
	if (x < 0 || y < 0 || x >= window->width || y >= window->height)
		return B_BAD_INDEX;
	*pixel = window->pixels[(size_t)y * window->width + x];
	return B_OK;
}

status_t HeadlessBackend::GetWindowPixels(backend_window id, std::vector<uint32>* pixels,
	int32* width, int32* height)
{
	std::lock_guard<std::mutex> guard(fLock);
	Window* window = Find(id);
	if (window == nullptr || pixels == nullptr)
		return B_BAD_VALUE;
	*pixels = window->pixels;
	if (width != nullptr)
		*width = window->width;
	if (height != nullptr)
		*height = window->height;
	return B_OK;
}

status_t HeadlessBackend::ScreenshotPNG(const char* path)
{
	int32 width;
	int32 height;
	// Works on a copy, so fLock is free again while the file is written.
	const std::vector<uint32> screen = Screenshot(&width, &height);
	return Painter::WritePNG(screen.data(), width, height, width * 4, path);
}

status_t HeadlessBackend::WindowPNG(backend_window id, const char* path)
{
	std::vector<uint32> pixels;
	int32 width;
	int32 height;
	status_t status = GetWindowPixels(id, &pixels, &width, &height);
	if (status != B_OK)
		return status;
	return Painter::WritePNG(pixels.data(), width, height, width * 4, path);
}
