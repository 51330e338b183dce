// The display server's one interface to a windowing system. Every call is safe from any thread;
// listeners are called on the backend's own thread (or the caller's, for the headless desktop)
// and must do no more than post the event, never wait for a looper.
#ifndef KIT_BACKEND_H
#define KIT_BACKEND_H

#include <SupportDefs.h>

#include <KeyCodes.h>
#include <Point.h>
#include <Rect.h>

class BMessage;
class BString;

// A window of the backend; 0 is never a window.
typedef int32 backend_window;

// How a window's border looks.
enum class ServerLook : int32 {
	kDocument,	// title bar and a resize corner
	kTitled,	// title bar and border
	kFloating,	// small title bar
	kModal,		// border, no title bar
	kBordered,	// a thin border only
	kNone		// nothing but the window's own pixels
};

// How a window stacks against the others.
enum class ServerFeel : int32 {
	kNormal,
	kModalApp,		// above the application's windows
	kModalAll,		// above every window
	kFloatingApp,	// above the application's normal windows
	kFloatingAll	// always on top of every window
};

// Window flags; the interface kit maps its own to these.
enum : uint32 {
	kServerNotMovable = 0x0001,
	kServerNotHResizable = 0x0002,
	kServerNotVResizable = 0x0004,
	kServerNotResizable = kServerNotHResizable | kServerNotVResizable,
	kServerNotZoomable = 0x0008,
	kServerNotClosable = 0x0010,
	kServerNotMinimizable = 0x0020,
	kServerAvoidFocus = 0x0040,
	kServerAcceptFirstClick = 0x0080,
	// Pop-ups: the window manager never sees them. They show exactly where they are put, above
	// every other window, never take the focus and stay out of task bars and window lists. While
	// a menu is shown, the first menu shown holds the pointer and the keyboard: every pointer
	// event and key of the display goes to it, wherever the pointer is.
	kServerDropDownMenu = 0x0100,	// opened from a menu bar
	kServerPopUpMenu = 0x0200,		// opened at a point, or from another menu
	kServerToolTip = 0x0400,		// help text; never shown while a menu is
	kServerMenuKinds = kServerDropDownMenu | kServerPopUpMenu,
	kServerPopUpKinds = kServerMenuKinds | kServerToolTip
};

// Workspaces are a bit set: bit n is workspace n.
inline constexpr uint32 kServerAllWorkspaces = 0xffffffff;

enum class ServerCursor : int32 {
	kDefault,
	kText,
	kHidden		// no pointer shown over the window
};

// Backend events beyond the kit's system codes.
enum : uint32 {
	// Pixels of a window were lost (an X11 Expose): "frame" BRect in window coordinates needs
	// presenting again; the window redraws and presents it.
	kServerWindowExposed = '_WEX',
	// The window manager asks whether the window still answers: "serial" int64, to be handed back
	// through AnswerPing by the window's own thread.
	kServerPing = '_PNG'
};

// Receives the events of one window. Events arrive as new messages that the listener owns.
//
// Every input event carries "when" int64 (microseconds, the clock of system_time()) and
// "modifiers" int32 (the modifier bits of KeyCodes.h at that moment).
//
//   B_KEY_DOWN, B_KEY_UP   to the active window
//       "bytes" string      the key's UTF-8 text (one key byte, such as B_ENTER, for keys
//                           without text)
//       "byte" int8         the first byte of "bytes"
//       "key" int32         key code (B_F1_KEY... for function keys)
//       "raw_char" int32    the byte the key gives without modifiers
//       "be:key_repeat" int32  present on auto-repeated key downs, counting from 1
//   B_MODIFIERS_CHANGED    to the active window
//       "modifiers" int32, "be:old_modifiers" int32
//   B_MOUSE_DOWN, B_MOUSE_UP, B_MOUSE_MOVED
//       to the window under the pointer, or to the window that holds the pointer grab while a
//       button is down (then "where" may lie outside the window)
//       "where" BPoint          window coordinates
//       "screen_where" BPoint   screen coordinates
//       "buttons" int32         B_PRIMARY_MOUSE_BUTTON... held after the event (0 in B_MOUSE_UP)
//       "clicks" int32          B_MOUSE_DOWN only: 1, 2 for a double click, ...
//       A window the pointer leaves gets one last B_MOUSE_MOVED with "where" outside it.
//       While a menu pop-up holds the pointer, all of them go to it instead.
//       B_MOUSE_DOWN goes to the window under the pointer even when it was not active (it is
//       activated first unless it avoids focus); first-click filtering is the window's own:
//       "be:activating" bool true marks the press that activated the window.
//   B_MOUSE_WHEEL_CHANGED  to the window under the pointer
//       "be:wheel_delta_x" float, "be:wheel_delta_y" float (positive: right, down)
//   B_WINDOW_ACTIVATED     "active" bool
//   B_WINDOW_MOVED         "where" BPoint: the new left-top corner in screen coordinates
//   B_WINDOW_RESIZED       "width" float, "height" float: the new size as BRect widths (pixels - 1)
//                          Both also follow the window's own MoveWindow / ResizeWindow.
//   B_MINIMIZE             "minimize" bool: the user minimised or restored the window
//   B_QUIT_REQUESTED       the close button; no fields
//   B_SIMPLE_DATA          files dropped on the window
//       "refs" entry_ref    repeated, one per file
//       "_drop_point_" BPoint   screen coordinates
//       "_drop_offset_" BPoint  always (0, 0)
//       "modifiers" int32   held at drop time
//   B_WORKSPACE_ACTIVATED  "workspace" int32, "active" bool
//   B_SCREEN_CHANGED       to every window: "frame" BRect (the new main screen frame)
//   kServerWindowExposed   "frame" BRect in window coordinates
class BackendListener {
public:
	virtual ~BackendListener() = default;
	virtual void BackendEvent(BMessage* event) = 0;
};

class Backend {
public:
	virtual ~Backend() = default;

	// The frame is the window's content in screen coordinates, edges included. The listener is
	// kept until DestroyWindow; the window starts hidden.
	virtual status_t CreateWindow(const BRect& frame, const char* title, ServerLook look,
		ServerFeel feel, uint32 flags, uint32 workspaces, BackendListener* listener,
		backend_window* _window) = 0;
	// A window that shows a screen saver, with no title, border or window manager. With foreign 0
	// it covers every monitor above all windows, the pointer hidden over it, and once shown it
	// holds the keyboard and the pointer, so every key, motion and button reaches it. With a
	// foreign window (an X11 window id, as xscreensaver hands one to the programs it runs) it
	// draws into that window, which it never maps, moves, resizes or destroys; backends without
	// foreign windows answer B_UNSUPPORTED. The window's frame goes to frame (screen
	// coordinates, edges included); it starts hidden.
	virtual status_t CreateSaverWindow(uint64 foreign, BackendListener* listener,
		backend_window* _window, BRect* _frame) = 0;
	// Once it returns, the window's listener is never called again.
	virtual status_t DestroyWindow(backend_window window) = 0;

	virtual status_t MoveWindow(backend_window window, const BPoint& leftTop) = 0;
	// The size as BRect widths: width 99 is 100 pixels.
	virtual status_t ResizeWindow(backend_window window, float width, float height) = 0;
	virtual status_t GetWindowFrame(backend_window window, BRect* frame) = 0;
	virtual status_t SetTitle(backend_window window, const char* title) = 0;
	virtual status_t SetLook(backend_window window, ServerLook look) = 0;
	virtual status_t SetFeel(backend_window window, ServerFeel feel) = 0;
	virtual status_t SetFlags(backend_window window, uint32 flags) = 0;
	// Sizes as BRect widths.
	virtual status_t SetSizeLimits(backend_window window, float minWidth, float maxWidth,
		float minHeight, float maxHeight) = 0;
	virtual status_t SetWorkspaces(backend_window window, uint32 workspaces) = 0;
	// The window a pop-up or dialog belongs to, kept above it by the window manager. Without one
	// (0), a pop-up or a modal window belongs to the application's window that is active when it
	// shows, else to the application as a whole.
	virtual status_t SetOwner(backend_window window, backend_window owner) = 0;

	virtual status_t Show(backend_window window) = 0;
	virtual status_t Hide(backend_window window) = 0;
	virtual status_t Minimize(backend_window window, bool minimize) = 0;
	// Raises the window and gives it the keyboard focus.
	virtual status_t Activate(backend_window window) = 0;
	virtual status_t Raise(backend_window window) = 0;
	virtual status_t SetCursor(backend_window window, ServerCursor cursor) = 0;

	// Copies the dirty rectangles (window coordinates, edges included, clipped to the image) of
	// the window's image before it returns, so the caller may draw again at once. The image is
	// width x height premultiplied ARGB32 words, 0xAARRGGBB in native order, ScaleFactor pixels
	// for each point of the window in either direction.
	virtual status_t Present(backend_window window, const uint32* pixels, int32 bytesPerRow,
		int32 width, int32 height, const BRect* dirty, int32 count) = 0;

	// Waits until the display has put on screen what the window presented before the call.
	virtual status_t WaitPresented(backend_window window) = 0;
	// Answers a kServerPing.
	virtual status_t AnswerPing(backend_window window, int64 serial) = 0;

	// Pixels per point, in either direction, on the display: 1, or 2 or 3 on a dense screen. Every
	// coordinate of this interface is in points; windows present their images this much finer.
	// Fixed for the life of the backend.
	virtual int32 ScaleFactor() = 0;
	// The main screen, in screen coordinates, edges included: (0, 0, 1023, 767) for 1024 x 768.
	virtual BRect ScreenFrame() = 0;
	// The part of the main screen the window's content may fill with its decorations still on
	// screen: the screen less panels and docks, less the window manager's frame of the window.
	virtual BRect UsableFrame(backend_window window) = 0;
	// Workspaces count from 0.
	virtual int32 CurrentWorkspace() = 0;
	virtual int32 CountWorkspaces() = 0;
	virtual status_t ActivateWorkspace(int32 workspace) = 0;

	// The pointer in screen coordinates and the buttons held.
	virtual status_t GetPointer(BPoint* where, uint32* buttons) = 0;
	// Waits at most timeout (B_INFINITE_TIMEOUT: without limit) until the pointer is over one of
	// the process's windows on screen; true when it is. Ends with false for a thread asked to stop
	// (kill_thread) once WakePointerWaiters is called after the request.
	virtual bool WaitForPointerOverWindows(bigtime_t timeout) = 0;
	// Makes every WaitForPointerOverWindows look again at once.
	virtual void WakePointerWaiters() = 0;
	// The modifier bits held now, left and right keys apart.
	virtual uint32 Modifiers() = 0;

	// The clipboard holds one message: each field is named after a MIME type and holds the data
	// as B_MIME_TYPE ("text/plain": UTF-8 text, no terminating null).
	virtual status_t SetClipboard(const BMessage& data) = 0;
	virtual status_t GetClipboard(BMessage* data) = 0;
	// The primary selection: the text a user selected last, in any program, which a middle click
	// pastes. UTF-8; empty when no program holds one.
	virtual status_t SetPrimarySelection(const BString& text) = 0;
	virtual status_t GetPrimarySelection(BString* text) = 0;

	// Sounds the warning bell, where the system has one.
	virtual void Beep() = 0;
};

// The process's backend, made on first use: the X11 backend, or the headless desktop when
// KIT_BACKEND=headless. Null with a one-line reason in error when no display can be opened.
Backend* display_backend(BString* error);

#endif
