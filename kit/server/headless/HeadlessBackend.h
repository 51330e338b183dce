// An in-memory desktop with no thread of its own. Every call is safe from any thread (one mutex
// guards the desktop); events go to the listeners synchronously, on the calling thread, with the
// mutex released.
#ifndef KIT_HEADLESS_BACKEND_H
#define KIT_HEADLESS_BACKEND_H

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Backend.h>
#include <Message.h>
#include <String.h>
#include <Point.h>
#include <Rect.h>

// A window as the desktop shows it.
struct HeadlessWindowInfo {
	backend_window window;
	std::string title;
	BRect frame;
	ServerLook look;
	ServerFeel feel;
	uint32 flags;
	uint32 workspaces;
	float minWidth;
	float maxWidth;
	float minHeight;
	float maxHeight;
	bool visible;
	bool minimized;
	bool active;
	ServerCursor cursor;
	backend_window owner;
};

class HeadlessBackend : public Backend {
public:
	// A 1024 x 768 screen with one workspace.
	HeadlessBackend();
	~HeadlessBackend() override;

	status_t CreateWindow(const BRect& frame, const char* title, ServerLook look,
		ServerFeel feel, uint32 flags, uint32 workspaces, BackendListener* listener,
		backend_window* _window) override;
	status_t CreateSaverWindow(uint64 foreign, BackendListener* listener,
		backend_window* _window, BRect* _frame) override;
	status_t DestroyWindow(backend_window window) override;

	status_t MoveWindow(backend_window window, const BPoint& leftTop) override;
	status_t ResizeWindow(backend_window window, float width, float height) override;
	status_t GetWindowFrame(backend_window window, BRect* frame) override;
	status_t SetTitle(backend_window window, const char* title) override;
	status_t SetLook(backend_window window, ServerLook look) override;
	status_t SetFeel(backend_window window, ServerFeel feel) override;
	status_t SetFlags(backend_window window, uint32 flags) override;
	status_t SetSizeLimits(backend_window window, float minWidth, float maxWidth,
		float minHeight, float maxHeight) override;
	status_t SetWorkspaces(backend_window window, uint32 workspaces) override;
	status_t SetOwner(backend_window window, backend_window owner) override;

	status_t Show(backend_window window) override;
	status_t Hide(backend_window window) override;
	status_t Minimize(backend_window window, bool minimize) override;
	status_t Activate(backend_window window) override;
	status_t Raise(backend_window window) override;
	status_t SetCursor(backend_window window, ServerCursor cursor) override;

	status_t Present(backend_window window, const uint32* pixels, int32 bytesPerRow,
		int32 width, int32 height, const BRect* dirty, int32 count) override;

	status_t WaitPresented(backend_window window) override;
	// The desktop has no window manager that pings.
	status_t AnswerPing(backend_window window, int64 serial) override;
	// One pixel a point.
	int32 ScaleFactor() override { return 1; }
	BRect ScreenFrame() override;
	// The whole screen: the desktop has no panels and draws no frames.
	BRect UsableFrame(backend_window window) override;
	int32 CurrentWorkspace() override;
	int32 CountWorkspaces() override;
	status_t ActivateWorkspace(int32 workspace) override;

	status_t GetPointer(BPoint* where, uint32* buttons) override;
	bool WaitForPointerOverWindows(bigtime_t timeout) override;
	void WakePointerWaiters() override;
	uint32 Modifiers() override;

	status_t SetClipboard(const BMessage& data) override;
	status_t GetClipboard(BMessage* data) override;
	status_t SetPrimarySelection(const BString& text) override;
	status_t GetPrimarySelection(BString* text) override;

	// Counts the beeps, so that a test can see one.
	void Beep() override;
	int32 CountBeeps();

	// The desktop's own settings. The screen change reaches every window as B_SCREEN_CHANGED.
	void SetScreenSize(int32 width, int32 height);
	void SetWorkspaceCount(int32 count);

	// The desktop's clock runs with the system clock plus the time advanced here, so that a test
	// can let time pass (a double click expiring) without sleeping.
	void AdvanceClock(bigtime_t delta);
	bigtime_t Now();

	// Input, as a user gives it. The pointer moves to a screen point: B_MOUSE_MOVED goes to the
	// window under it, or to the window that holds the grab while a button is down.
	void MovePointer(BPoint screenWhere);
	// The window under the pointer gets B_MOUSE_DOWN, and is activated unless it avoids focus;
	// presses within 500 ms at the same point count up "clicks". A shown menu pop-up takes the
	// pointer's events and the keys instead, as it does on a real display.
	void PressButtons(uint32 buttons);
	void ReleaseButtons(uint32 buttons);
	// Press and release at the pointer.
	void Click(uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	void Wheel(float deltaX, float deltaY);
	// The modifier keys held from now on (left and right bits included); the active window
	// gets B_MODIFIERS_CHANGED.
	void SetModifiers(uint32 modifiers);
	// B_KEY_DOWN and B_KEY_UP of one key to the active window, with the modifiers held plus the
	// given ones. bytes is the key's UTF-8 text or one key byte (B_ENTER, B_LEFT_ARROW...).
	void PressKey(const char* bytes, int32 key = 0, uint32 modifiers = 0);
	// Each UTF-8 character of the text as one PressKey.
	void TypeText(const char* text, uint32 modifiers = 0);
	// Files dropped at a screen point with the modifiers held at that moment; the window under
	// the point gets B_SIMPLE_DATA. The modifiers stay held, as the user's hand is still on the
	// keys when the window reads modifiers(), until SetModifiers changes them. B_ERROR when no
	// window is there.
	status_t DropFiles(const std::vector<std::string>& paths, BPoint screenWhere,
		uint32 modifiers);
	// Text dragged from another program, dropped at a screen point with the keys held now: the
	// window under the point gets B_MIME_DATA with "text/plain".
	status_t DropText(const std::string& text, BPoint screenWhere);
	// The close button: B_QUIT_REQUESTED to the window.
	status_t CloseWindow(backend_window window);

	// Windows from the bottom of the stack to the top.
	std::vector<HeadlessWindowInfo> Windows();
	status_t GetWindowInfo(backend_window window, HeadlessWindowInfo* info);
	// The visible window under a screen point, or 0.
	backend_window WindowAt(BPoint screenWhere);
	backend_window ActiveWindow();

	// The screen as composed from the windows' last presented pixels, bottom first, on the
	// desktop colour; no decorations. Premultiplied ARGB32, width x height of the screen.
	std::vector<uint32> Screenshot(int32* width, int32* height);
	// One pixel of a window's last presented image, without copying the rest.
	status_t GetWindowPixel(backend_window window, int32 x, int32 y, uint32* pixel);
	// A window's last presented pixels.
	status_t GetWindowPixels(backend_window window, std::vector<uint32>* pixels, int32* width,
		int32* height);
	status_t ScreenshotPNG(const char* path);
	status_t WindowPNG(backend_window window, const char* path);

	// The colour the screen shows where no window is.
	static constexpr uint32 kDesktopColor = 0xff336699;

private:
	struct Window;
	struct Delivery {
		BackendListener* listener;
		BMessage* event;
	};

	// Makes a change under the lock, then delivers the events it gave, without the lock.
	template<typename Change>
	status_t Run(Change change);
	template<typename Edit>
	status_t EditWindow(backend_window window, Edit edit);
	void Post(std::vector<Delivery>& out, const Window& window, BMessage* event);
	bigtime_t NowLocked() const;

	Window* Find(backend_window window);
	bool IsOnScreen(const Window& window) const;
	static int32 StackRank(const Window& window);
	void Restack();
	void RaiseLocked(Window& window);
	void ActivateLocked(Window* window, std::vector<Delivery>& out);
	void ActivateNextLocked(std::vector<Delivery>& out);
	void LoseFocusLocked(Window& window, std::vector<Delivery>& out);
	static bool TakesFocus(const Window& window);
	// The window that gets the pointer's events and the keys: the menu pop-up holding them, else
	// the given one.
	Window* InputTargetLocked(Window* otherwise);
	void ShowPopUpLocked(Window& window);
	void PassMenuGrabLocked(const Window& leaving);
	Window* WindowAtLocked(BPoint screenWhere);
	status_t ResizeLocked(Window& window, float width, float height,
		std::vector<Delivery>& out);
	void SetModifiersLocked(uint32 modifiers, std::vector<Delivery>& out);
	// A drop with its point, offset and the modifiers (changed first when given).
	status_t Drop(const BMessage& drop, BPoint screenWhere, std::optional<uint32> modifiers);
	BMessage* MouseEvent(uint32 what, const Window& window) const;
	HeadlessWindowInfo InfoLocked(const Window& window) const;

	std::mutex fLock;
	// Told of every change, for the waits for the pointer to be over a window.
	std::condition_variable fChanged;
	std::vector<Window*> fStack;
	backend_window fNextWindow;
	backend_window fActive;
	backend_window fGrab;
	backend_window fMenuGrab;
	backend_window fUnderPointer;
	int32 fScreenWidth;
	int32 fScreenHeight;
	int32 fWorkspaceCount;
	int32 fCurrentWorkspace;
	BPoint fPointer;
	uint32 fButtons;
	uint32 fModifiers;
	bigtime_t fClockOffset;
	bigtime_t fLastClickTime;
	BPoint fLastClickPoint;
	int32 fClicks;
	int32 fBeeps = 0;
	BMessage fClipboard;
	BString fPrimarySelection;
	// Held while events are delivered, so that DestroyWindow waits for a delivery in flight.
	std::recursive_mutex fDeliveryLock;
};

#endif
