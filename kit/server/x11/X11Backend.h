// Every call is safe from any thread: work is queued for the server thread, the only thread that
// talks to Xlib, and calls that return an answer wait for it a bounded time. Listeners are called
// on the server thread.
#ifndef KIT_X11_BACKEND_H
#define KIT_X11_BACKEND_H

#include <Backend.h>
#include <Point.h>

#include <Rect.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class BString;
struct X11Atoms;
class X11CallQueue;
class X11Clipboard;
class X11EventTranslator;
class X11PointerPresence;
class X11Window;
class X11WindowHints;
class XdndTarget;
struct _XDisplay;
struct _XGC;
struct _XIM;
union _XEvent;

// Real windows on an X server, written directly against Xlib. What it speaks, and where:
// - ICCCM (X11WindowHints): WM_DELETE_WINDOW, WM_STATE, WM_CLASS, WM_CLIENT_LEADER,
//   WM_LOCALE_NAME, WM_TRANSIENT_FOR, size and input hints; _NET_WM_PING and _NET_WM_USER_TIME
//   for the window manager's checks;
// - EWMH (X11WindowHints): _NET_WM_NAME, _NET_WM_PID, _NET_WM_ICON, _NET_WM_WINDOW_TYPE (normal,
//   dialog, toolbar, menus, tooltip), _NET_WM_STATE (above, sticky, hidden), _NET_WM_DESKTOP and
//   the current workspace, _NET_ACTIVE_WINDOW, _NET_WORKAREA, _NET_FRAME_EXTENTS;
//   _MOTIF_WM_HINTS for borderless windows;
// - pixels (X11Window, X11Image): MIT-SHM images where the server shares memory, plain images
//   elsewhere;
// - screens: RandR monitors and their changes; a whole scale factor from Xft.dpi or GDK_SCALE;
// - input: XKB's detectable auto-repeat, XIM for text, pointer and keyboard grabs for pop-ups;
//   events become the kit's messages in X11EventTranslator, keys through X11KeyMap;
// - data: CLIPBOARD and PRIMARY with UTF8_STRING, TEXT and Latin-1 STRING (no INCR transfers,
//   X11Clipboard); XDND drops of text/uri-list and plain text (XdndTarget).
// This class keeps the windows' registry, the queue of calls for the server thread and its loop.
class X11Backend : public Backend {
public:
	// Connects to the named display (null: $DISPLAY). Null, with a one-line reason in error, when
	// it cannot.
	static X11Backend* Open(const char* displayName, BString* error);
	~X11Backend() override;

	status_t CreateSaverWindow(uint64 foreign, BackendListener* listener, backend_window* _window,
		BRect* _frame) override;
	status_t CreateWindow(const BRect& frame, const char* title, ServerLook look, ServerFeel feel,
		uint32 flags, uint32 workspaces, BackendListener* listener,
		backend_window* _window) override;
	status_t DestroyWindow(backend_window window) override;

	status_t MoveWindow(backend_window window, const BPoint& leftTop) override;
	status_t ResizeWindow(backend_window window, float width, float height) override;
	status_t GetWindowFrame(backend_window window, BRect* frame) override;
	status_t SetTitle(backend_window window, const char* title) override;
	status_t SetLook(backend_window window, ServerLook look) override;
	status_t SetFeel(backend_window window, ServerFeel feel) override;
	status_t SetFlags(backend_window window, uint32 flags) override;
	status_t SetSizeLimits(backend_window window, float minWidth, float maxWidth, float minHeight,
		float maxHeight) override;
	status_t SetWorkspaces(backend_window window, uint32 workspaces) override;
	status_t SetOwner(backend_window window, backend_window owner) override;

	status_t Show(backend_window window) override;
	status_t Hide(backend_window window) override;
	status_t Minimize(backend_window window, bool minimize) override;
	status_t Activate(backend_window window) override;
	status_t Raise(backend_window window) override;
	status_t SetCursor(backend_window window, ServerCursor cursor) override;

	status_t Present(backend_window window, const uint32* pixels, int32 bytesPerRow, int32 width,
		int32 height, const BRect* dirty, int32 count) override;
	status_t WaitPresented(backend_window window) override;
	status_t AnswerPing(backend_window window, int64 serial) override;

	int32 ScaleFactor() override;
	BRect ScreenFrame() override;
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

	void Beep() override;

	// The X window id of a backend window (0 until the server thread made it), for tools that
	// speak to it from outside, such as a drag source.
	unsigned long XWindowOf(backend_window window);
	// Waits until the server thread handled all work queued before the call and every event the X
	// server had sent by then; false when that took longer than the timeout.
	bool Sync(bigtime_t timeout);
	bool SharedMemory() const { return fSharedMemory; }

private:
	explicit X11Backend(_XDisplay* display);

	std::shared_ptr<X11Window> Find(backend_window window);
	std::shared_ptr<X11Window> FindX(unsigned long xid);
	// Queues work on a window for the server thread; B_BAD_VALUE when there is no such window.
	status_t OnWindow(backend_window window, std::function<void(X11Window&)> work);
	// Passes an event to the window's listener; nothing when the event is null.
	void Deliver(backend_window window, std::unique_ptr<BMessage> event);
	void DeliverToAll(const BMessage& event);

	void Run();
	void HandleEvent(_XEvent& event);
	void HandleKey(X11Window& window, _XEvent& event);
	void HandleButton(X11Window& window, const _XEvent& event);
	void HandleFocus(X11Window& window, const _XEvent& event);
	void HandleConfigure(X11Window& window);
	void HandleClientMessage(X11Window& window, const _XEvent& event);
	void HandleSelectionNotify(const _XEvent& event);
	// The selection's text, ours or read from its owner; B_TIMED_OUT when the owner is silent.
	status_t ReadSelection(X11Clipboard& selection, std::optional<std::string>* text);
	void HandleRootEvent(const _XEvent& event);

	void CreateXWindow(const std::shared_ptr<X11Window>& created);
	void CreateSaverXWindow(const std::shared_ptr<X11Window>& created);
	void AdoptForeignWindow(const std::shared_ptr<X11Window>& created);
	void GrabSaverInput(X11Window& window);
	unsigned long HiddenCursor();
	void DestroyXWindow(X11Window& window);
	void OpenInputMethod();
	void AttachInputContext(X11Window& window);
	// WM_TRANSIENT_FOR: the owner the program named, else, for pop-ups and modal windows, the
	// active window or the group's leader.
	void ApplyOwner(X11Window& window);
	void FlushWindow(X11Window& window);
	void ShowX(X11Window& window);
	void HideX(X11Window& window);
	void MapPopUp(X11Window& window);
	bool GrabInput(X11Window& window);
	void PassMenuGrab(const X11Window& leaving);
	bool MenuShown() const;
	unsigned long ActiveXWindow() const;
	bool WindowManagerRunning();
	void ActivateX(X11Window& window);
	unsigned long ServerTime();

	uint32 ModifiersFromKeymap();
	// The pointer's state mask (buttons, modifiers, locks), asked of the server.
	unsigned int PointerState();
	BRect QueryScreenFrame();

	_XDisplay* fDisplay;
	int fScreen;
	unsigned long fRoot;
	unsigned long fHelper;
	_XGC* fGC;
	_XIM* fInputMethod = nullptr;
	bool fInputMethodTried = false;
	int fRandrEventBase = -1;
	// Pixels per point, read once when the connection opens.
	const int fScale;
	bool fSharedMemory;
	unsigned long fTextCursor = 0;
	unsigned long fHiddenCursor = 0;
	unsigned long fLastTime = 0;
	uint32 fDropModifiers = 0;
	// The menu pop-up that holds the pointer and the keyboard, or 0.
	backend_window fMenuGrab = 0;

	std::unique_ptr<X11Atoms> fAtoms;
	std::unique_ptr<X11CallQueue> fQueue;
	std::unique_ptr<X11Clipboard> fClipboard;
	std::unique_ptr<X11Clipboard> fPrimary;
	std::unique_ptr<XdndTarget> fXdnd;
	std::unique_ptr<X11PointerPresence> fPointerPresence;
	std::unique_ptr<X11EventTranslator> fTranslator;
	std::unique_ptr<X11WindowHints> fHints;

	std::mutex fWindowsLock;
	std::map<backend_window, std::shared_ptr<X11Window>> fWindows;
	std::unordered_map<unsigned long, std::shared_ptr<X11Window>> fByXid;
	std::atomic<backend_window> fNextWindow{1};

	// Held while a listener is called, so DestroyWindow can promise that it is never called again.
	std::mutex fListenersLock;
	std::map<backend_window, BackendListener*> fListeners;

	std::mutex fScreenLock;
	BRect fScreenFrame;

	std::atomic<bool> fStopping{false};
	std::thread fThread;
};

#endif
