#include "X11Backend.h"

#include "X11Atoms.h"
#include "X11CallQueue.h"
#include "X11Clipboard.h"
#include "X11ErrorTrap.h"
#include "X11EventTranslator.h"
#include "X11Geometry.h"
#include "X11Image.h"
#include "X11KeyMap.h"
#include "X11PointerPresence.h"
#include "X11Window.h"
#include "X11WindowHints.h"
#include "XdndTarget.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>
#include <String.h>
#include <TypeConstants.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <poll.h>

#include <algorithm>
#include <future>
#include <cmath>

namespace {

using namespace std::chrono_literals;

// The longest a caller waits for the server thread; after it a call gives B_TIMED_OUT or a default
// value instead of blocking for ever.
constexpr auto kAnswerTimeout = 1000ms;
// Bounds a paste, whose data comes from whichever client owns the selection and may never arrive.
constexpr auto kClipboardTimeout = 1000ms;

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask
	| EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask | StructureNotifyMask
	| FocusChangeMask | PropertyChangeMask | KeymapStateMask;

// Pixels per point: GDK_SCALE when it is set, as GTK reads it, else whole multiples of 96 dpi in
// the Xft.dpi resource that desktops set for dense screens.
int ScaleOf(Display* display)
{
	constexpr long kMaxScale = 3;
	if (const char* forced = std::getenv("GDK_SCALE")) {
		// Text that is no number reads as 0, and values below 1 are passed over in favour of the
		// display's resource. A value of 5 is cut to 3.
		long scale = std::strtol(forced, nullptr, 10);
		if (scale >= 1)
			return static_cast<int>(std::min(scale, kMaxScale));
	}
	const char* resources = XResourceManagerString(display);
	if (resources == nullptr)
		return 1;
	XrmInitialize();
	XrmDatabase database = XrmGetStringDatabase(resources);
	char* type = nullptr;
	XrmValue value{};
	double dpi = 96;
	// The value's memory belongs to the database, so the number is parsed before the database is
	// destroyed.
	if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
		dpi = std::strtod(value.addr, nullptr);
	XrmDestroyDatabase(database);
	// The cast drops the fraction: 144 dpi gives 1, 192 gives 2. Anything under 96, including
	// unreadable text that parses as 0, is raised to 1, since the scale is a divisor everywhere
	// else.
	return static_cast<int>(std::clamp(static_cast<long>(dpi / 96), 1l, kMaxScale));
}

}

X11Backend* X11Backend::Open(const char* displayName, BString* error)
{
	// A given name wins over the environment; an empty one counts as missing, and is not replaced
	// by DISPLAY.
	const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
	if (name == nullptr || name[0] == '\0') {
		if (error != nullptr)
			*error = "cannot open display: DISPLAY is not set";
		return nullptr;
	}
	// Xlib's default handler ends the process at a protocol error, so the program's own goes in
	// before the first connection.
	X11ErrorTrap::InstallHandler();
	Display* display = XOpenDisplay(name);
	if (display == nullptr) {
		if (error != nullptr)
			*error = (std::string("cannot open display \"") + name + "\"").c_str();
		return nullptr;
	}
	// The backend takes over the display and closes it in its destructor.
	return new X11Backend(display);
}

X11Backend::X11Backend(Display* display)
	:
	fDisplay(display),
	fScreen(DefaultScreen(display)),
	fRoot(RootWindow(display, fScreen)),
	fScale(ScaleOf(display)),
	fSharedMemory(X11Image::SharedMemoryAvailable(display)),
	fAtoms(std::make_unique<X11Atoms>(display)),
	fQueue(std::make_unique<X11CallQueue>()),
	fPointerPresence(std::make_unique<X11PointerPresence>()),
	fTranslator(std::make_unique<X11EventTranslator>(fScale,
		[display](unsigned int keycode) { return XkbKeycodeToKeysym(display, keycode, 0, 0); },
		system_time, *fPointerPresence))
{
	fHelper = XCreateSimpleWindow(fDisplay, fRoot, -10, -10, 1, 1, 0, 0, 0);
	XSelectInput(fDisplay, fHelper, PropertyChangeMask);
	// The helper window leads the group of the program's windows.
	fHints = std::make_unique<X11WindowHints>(fDisplay, *fAtoms, fHelper, fScale);
	fGC = XCreateGC(fDisplay, fHelper, 0, nullptr);
	fClipboard = std::make_unique<X11Clipboard>(fDisplay, *fAtoms, fHelper, fAtoms->clipboard,
		fAtoms->kitSelection);
	// Read into a property of its own, so a paste and a middle click never share one.
	fPrimary = std::make_unique<X11Clipboard>(fDisplay, *fAtoms, fHelper, XA_PRIMARY, XA_PRIMARY);
	fXdnd = std::make_unique<XdndTarget>(fDisplay, *fAtoms);
	XSelectInput(fDisplay, fRoot, StructureNotifyMask | PropertyChangeMask);
	int randrError = 0;
	if (XRRQueryExtension(fDisplay, &fRandrEventBase, &randrError))
		XRRSelectInput(fDisplay, fRoot, RRScreenChangeNotifyMask);
	else
		fRandrEventBase = -1;
	Bool detectable = False;
	XkbSetDetectableAutoRepeat(fDisplay, True, &detectable);
	fScreenFrame = QueryScreenFrame();
	XFlush(fDisplay);
	fThread = std::thread([this] { Run(); });
}

X11Backend::~X11Backend()
{
	// The flag is set before the empty call is posted: the call ends the sleep in poll, and the
	// thread must then find the flag set, or it would go back to sleep and the join would never
	// return.
	fStopping.store(true);
	fQueue->Post([] {});
	fThread.join();
	// Work posted just before, such as a window's destruction, still needs the display.
	fQueue->SetServerThread(std::this_thread::get_id());
	fQueue->RunPending();
	// The windows nobody destroyed. DestroyXWindow takes them out of fByXid, not out of fWindows,
	// so this loop is not disturbed.
	for (auto& [id, window] : fWindows)
		DestroyXWindow(*window);
	// Closed after the windows, whose input contexts belong to the input method.
	if (fInputMethod != nullptr)
		XCloseIM(fInputMethod);
	if (fTextCursor != 0)
		XFreeCursor(fDisplay, fTextCursor);
	if (fHiddenCursor != 0)
		XFreeCursor(fDisplay, fHiddenCursor);
	XFreeGC(fDisplay, fGC);
	XDestroyWindow(fDisplay, fHelper);
	XCloseDisplay(fDisplay);
}

// The server thread.

void X11Backend::Run()
{
	// Tells the queue which thread this is, so that WaitPresented and ReadSelection can refuse to
	// wait for themselves.
	fQueue->SetServerThread(std::this_thread::get_id());
	int connection = ConnectionNumber(fDisplay);
	// The connection is read at the top only when poll said it had something or events were
	// left: a wake-up for a posted call (a frame, say) costs one read of it, not two.
	bool readable = true;
	while (!fStopping.load()) {
		while (readable && XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			if (event.type == KeyPress || event.type == FocusIn)
				OpenInputMethod();
			// A filtered event was used up by the input method, for instance a dead key that
			// starts an accent, and must not count as a key as well.
			if (XFilterEvent(&event, None))
				continue;
			HandleEvent(event);
		}
		fQueue->RunPending();
		// The stop request's wake-up may have been consumed by RunPending above; a call that
		// waited for a reply may have read events, which poll would then not report.
		readable = XPending(fDisplay) > 0;
		if (fStopping.load() || readable)
			continue;
		// The XPending that returned 0 above has also flushed Xlib's output, so no request sits in
		// the buffer during this sleep without a timeout. Either an X event or a posted call ends
		// it.
		pollfd fds[2] = {{connection, POLLIN, 0}, {fQueue->WakeFd(), POLLIN, 0}};
		poll(fds, 2, -1);
		// Every flag counts, an error or a hang-up too, so that Xlib meets the broken connection
		// on its next read instead of this loop spinning.
		readable = fds[0].revents != 0;
	}
}

void X11Backend::HandleEvent(XEvent& event)
{
	if (event.type == KeyPress || event.type == KeyRelease || event.type == ButtonPress
		|| event.type == ButtonRelease || event.type == MotionNotify)
		fLastTime = event.xkey.time;
	if (event.xany.window == fRoot
		|| (fRandrEventBase >= 0 && event.type == fRandrEventBase + RRScreenChangeNotify)) {
		HandleRootEvent(event);
		return;
	}
	if (event.type == SelectionRequest) {
		if (!fClipboard->HandleRequest(event.xselectionrequest))
			fPrimary->HandleRequest(event.xselectionrequest);
		return;
	}
	if (event.type == SelectionClear) {
		if (!fClipboard->HandleClear(event.xselectionclear))
			fPrimary->HandleClear(event.xselectionclear);
		return;
	}
	if (event.type == SelectionNotify) {
		HandleSelectionNotify(event);
		return;
	}
	std::shared_ptr<X11Window> found = FindX(event.xany.window);
	if (found == nullptr)
		return;
	X11Window& window = *found;
	switch (event.type) {
		case KeyPress:
		case KeyRelease:
			HandleKey(window, event);
			break;
		case ButtonPress:
		case ButtonRelease:
			HandleButton(window, event);
			break;
		case MotionNotify:
			// Only the latest position of a burst matters; the ones before it are stale.
			while (XCheckTypedWindowEvent(fDisplay, event.xmotion.window, MotionNotify, &event)) {
			}
			Deliver(window.Id(), fTranslator->Motion(window, event.xmotion));
			break;
		case EnterNotify:
		case LeaveNotify:
			Deliver(window.Id(), fTranslator->Crossing(window, event.xcrossing));
			break;
		case FocusIn:
		case FocusOut:
			HandleFocus(window, event);
			break;
		case KeymapNotify:
			fTranslator->KeymapChanged(event.xkeymap.key_vector);
			break;
		case Expose: {
			X11Window::Area area{event.xexpose.x, event.xexpose.y, event.xexpose.width,
				event.xexpose.height};
			if (!window.Repaint(fDisplay, fGC, area))
				Deliver(window.Id(), fTranslator->Exposed(area));
			break;
		}
		case ConfigureNotify:
			HandleConfigure(window);
			break;
		case MapNotify:
			window.mapped = true;
			if (window.saver && window.foreign == None)
				GrabSaverInput(window);
			break;
		case UnmapNotify:
			window.mapped = false;
			fPointerPresence->Change(window, false);
			break;
		case PropertyNotify:
			if (std::optional<bool> minimized = fHints->MinimizedIn(window, event.xproperty.atom))
				Deliver(window.Id(), fTranslator->Minimized(window, *minimized));
			break;
		case ClientMessage:
			HandleClientMessage(window, event);
			break;
		default:
			break;
	}
}

void X11Backend::HandleKey(X11Window& window, XEvent& event)
{
	XKeyEvent& key = event.xkey;
	KeySym unshifted = XLookupKeysym(&key, 0);
	if (X11KeyMap::ModifierOf(unshifted) != 0) {
		Deliver(window.Id(), fTranslator->ModifierKey(key));
		return;
	}
	bool down = key.type == KeyPress;
	char buffer[64];
	X11EventTranslator::KeyLookup lookup{NoSymbol, "", unshifted};
	if (window.inputContext != nullptr && down) {
		Status status = 0;
		int length = Xutf8LookupString(window.inputContext, &key, buffer, sizeof(buffer),
			&lookup.keysym, &status);
		if (status == XLookupChars || status == XLookupBoth)
			lookup.text.assign(buffer, length);
	} else {
		int length = XLookupString(&key, buffer, sizeof(buffer), &lookup.keysym, nullptr);
		lookup.text = length == 1 && static_cast<unsigned char>(buffer[0]) < 0x20
			? std::string(buffer, 1)
			: X11KeyMap::TextOf(lookup.keysym);
	}
	if (lookup.keysym == NoSymbol)
		lookup.keysym = XLookupKeysym(&key, key.state & ShiftMask ? 1 : 0);
	if (down)
		fHints->NoteUserTime(window, key.time);
	Deliver(window.Id(), fTranslator->Key(window, key, lookup));
}

void X11Backend::HandleButton(X11Window& window, const XEvent& event)
{
	const XButtonEvent& button = event.xbutton;
	std::unique_ptr<BMessage> message = fTranslator->Button(window, button);
	if (message != nullptr && message->what == B_MOUSE_DOWN)
		fHints->NoteUserTime(window, button.time);
	Deliver(window.Id(), std::move(message));
}

uint32 X11Backend::ModifiersFromKeymap()
{
	char keys[32];
	XQueryKeymap(fDisplay, keys);
	return fTranslator->ModifiersOfKeymap(keys, PointerState());
}

unsigned int X11Backend::PointerState()
{
	Window root, child;
	int rootX, rootY, x, y;
	unsigned int state = 0;
	XQueryPointer(fDisplay, fRoot, &root, &child, &rootX, &rootY, &x, &y, &state);
	return state;
}

void X11Backend::HandleFocus(X11Window& window, const XEvent& event)
{
	const XFocusChangeEvent& focus = event.xfocus;
	if (!X11EventTranslator::IsFocusChange(focus))
		return;
	if (window.inputContext != nullptr) {
		if (focus.type == FocusIn)
			XSetICFocus(window.inputContext);
		else
			XUnsetICFocus(window.inputContext);
	}
	Deliver(window.Id(), fTranslator->Focus(window, focus, [this] { return PointerState(); }));
}

void X11Backend::HandleConfigure(X11Window& window)
{
	// With a reparenting window manager the event is relative to the frame; ask where the client
	// area really is.
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fDisplay, window.xid, &attributes))
		return;
	int x = 0, y = 0;
	Window child;
	XTranslateCoordinates(fDisplay, window.xid, fRoot, 0, 0, &x, &y, &child);
	X11Window::Area now{x, y, attributes.width, attributes.height};
	window.SetFrame(now);
	for (std::unique_ptr<BMessage>& message : fTranslator->Configured(window, now))
		Deliver(window.Id(), std::move(message));
}

void X11Backend::HandleClientMessage(X11Window& window, const XEvent& event)
{
	const XClientMessageEvent& message = event.xclient;
	if (message.message_type == fAtoms->wmProtocols
		&& static_cast<Atom>(message.data.l[0]) == fAtoms->wmDeleteWindow) {
		Deliver(window.Id(), std::make_unique<BMessage>(B_QUIT_REQUESTED));
		return;
	}
	if (message.message_type == fAtoms->wmProtocols
		&& static_cast<Atom>(message.data.l[0]) == fAtoms->netWmPing) {
		// The window's own thread answers, so that a window that hangs is seen to.
		auto ping = std::make_unique<BMessage>(kServerPing);
		ping->AddInt64("serial", static_cast<int64>(static_cast<unsigned long>(message.data.l[1])));
		Deliver(window.Id(), std::move(ping));
		return;
	}
	if (fXdnd->HandleClientMessage(message) && fXdnd->DropStarted())
		fDropModifiers = ModifiersFromKeymap();
}

void X11Backend::HandleSelectionNotify(const XEvent& event)
{
	if (fClipboard->HandleNotify(event.xselection) || fPrimary->HandleNotify(event.xselection))
		return;
	std::optional<XdndTarget::Drop> drop = fXdnd->HandleSelectionNotify(event.xselection);
	if (!drop || (drop->paths.empty() && (!drop->text || drop->text->empty())))
		return;
	std::shared_ptr<X11Window> window = FindX(drop->window);
	if (window == nullptr)
		return;
	Deliver(window->Id(), fTranslator->Dropped(*drop, fDropModifiers));
}

void X11Backend::HandleRootEvent(const XEvent& event)
{
	if (event.type == PropertyNotify) {
		if (event.xproperty.atom != fAtoms->netCurrentDesktop)
			return;
		int32 workspace = static_cast<int32>(fHints->CurrentWorkspace());
		std::vector<std::pair<backend_window, uint32>> windows;
		{
			std::lock_guard<std::mutex> lock(fWindowsLock);
			for (const auto& [id, window] : fWindows)
				windows.emplace_back(id, window->workspaces);
		}
		for (const auto& [id, workspaces] : windows) {
			auto message = std::make_unique<BMessage>(B_WORKSPACE_ACTIVATED);
			message->AddInt32("workspace", workspace);
			message->AddBool("active", workspace < 32 && (workspaces & (1u << workspace)) != 0);
			Deliver(id, std::move(message));
		}
		return;
	}
	if (fRandrEventBase >= 0 && event.type == fRandrEventBase + RRScreenChangeNotify)
		XRRUpdateConfiguration(const_cast<XEvent*>(&event));
	else if (event.type != ConfigureNotify)
		return;
	BRect frame = QueryScreenFrame();
	{
		std::lock_guard<std::mutex> lock(fScreenLock);
		if (frame == fScreenFrame)
			return;
		fScreenFrame = frame;
	}
	BMessage changed(B_SCREEN_CHANGED);
	changed.AddRect("frame", frame);
	DeliverToAll(changed);
}

BRect X11Backend::QueryScreenFrame()
{
	if (fRandrEventBase >= 0) {
		int count = 0;
		XRRMonitorInfo* monitors = XRRGetMonitors(fDisplay, fRoot, True, &count);
		if (monitors != nullptr) {
			XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
			for (int i = 0; i < count; i++) {
				if (monitors[i].primary)
					chosen = &monitors[i];
			}
			BRect frame;
			if (chosen != nullptr && chosen->width > 0 && chosen->height > 0)
				frame = BRect(chosen->x, chosen->y, chosen->x + chosen->width - 1,
					chosen->y + chosen->height - 1);
			XRRFreeMonitors(monitors);
			if (frame.IsValid())
				return X11Geometry::PointsOf(frame, fScale);
		}
	}
	XWindowAttributes root;
	XGetWindowAttributes(fDisplay, fRoot, &root);
	return X11Geometry::PointsOf(BRect(0, 0, root.width - 1, root.height - 1), fScale);
}

int32 X11Backend::ScaleFactor()
{
	return fScale;
}

// Windows on the server thread.

void X11Backend::CreateXWindow(const std::shared_ptr<X11Window>& created)
{
	X11Window& window = *created;
	X11Window::Area frame = window.Frame();
	Visual* visual = DefaultVisual(fDisplay, fScreen);
	int depth = DefaultDepth(fDisplay, fScreen);
	XSetWindowAttributes attributes{};
	attributes.background_pixmap = None;
	attributes.border_pixel = 0;
	attributes.bit_gravity = NorthWestGravity;
	attributes.event_mask = kEventMask;
	// Pop-ups are placed and stacked by the program alone, as X toolkits do with menus and
	// tooltips.
	attributes.override_redirect = window.IsPopUp() ? True : False;
	window.xid = XCreateWindow(fDisplay, fRoot, frame.x, frame.y, frame.width, frame.height, 0,
		depth, InputOutput, visual,
		CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWOverrideRedirect,
		&attributes);
	window.reported = frame;
	window.image = std::make_unique<X11Image>(fDisplay, visual, depth, fSharedMemory);

	fHints->ApplyNew(window, fLastTime);
	ApplyOwner(window);
	fXdnd->Advertise(window.xid);

	AttachInputContext(window);
	fByXid[window.xid] = created;
}

// Opening the input method reads the locale's compose table: milliseconds of allocation that, at
// start-up, slowed fontconfig's own start on the font thread and so the first frame. No key needs
// it before a window has the focus or is sent a key, so it opens then, before that event is
// filtered.
void X11Backend::OpenInputMethod()
{
	if (fInputMethodTried)
		return;
	// Set before the attempt, so that a failure is not repeated for every key and focus change.
	fInputMethodTried = true;
	// The empty string makes Xlib take the input method's name from the environment. It has to
	// come before XOpenIM.
	XSetLocaleModifiers("");
	fInputMethod = XOpenIM(fDisplay, nullptr, nullptr, nullptr);
	for (auto& [xid, window] : fByXid)
		AttachInputContext(*window);
}

void X11Backend::AttachInputContext(X11Window& window)
{
	// Pop-ups take no text: the keys of a menu are its arrows, Enter and Escape.
	if (fInputMethod == nullptr || window.inputContext != nullptr || window.IsPopUp())
		return;
	window.inputContext = XCreateIC(fInputMethod,
		XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
		XNClientWindow, window.xid, XNFocusWindow, window.xid, nullptr);
	if (window.inputContext == nullptr)
		return;
	unsigned long filterMask = 0;
	XGetICValues(window.inputContext, XNFilterEvents, &filterMask, nullptr);
	XSelectInput(fDisplay, window.xid, kEventMask | static_cast<long>(filterMask));
}

// Override-redirect: no window manager frames, moves or stacks it, so it stays over every monitor
// (the root window spans them all) and above every window.
void X11Backend::CreateSaverXWindow(const std::shared_ptr<X11Window>& created)
{
	X11Window& window = *created;
	X11Window::Area frame = window.Frame();
	Visual* visual = DefaultVisual(fDisplay, fScreen);
	int depth = DefaultDepth(fDisplay, fScreen);
	XSetWindowAttributes attributes{};
	attributes.background_pixel = BlackPixel(fDisplay, fScreen);
	attributes.border_pixel = 0;
	attributes.override_redirect = True;
	attributes.cursor = HiddenCursor();
	attributes.event_mask = kEventMask;
	window.xid = XCreateWindow(fDisplay, fRoot, frame.x, frame.y, frame.width, frame.height, 0,
		depth, InputOutput, visual,
		CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWCursor | CWEventMask, &attributes);
	window.reported = frame;
	window.image = std::make_unique<X11Image>(fDisplay, visual, depth, fSharedMemory);
	fHints->ApplySaver(window);
	fByXid[window.xid] = created;
}

// The foreign window keeps its own event mask for its owner; this client asks only for what it
// needs to redraw and to follow the window's size.
void X11Backend::AdoptForeignWindow(const std::shared_ptr<X11Window>& created)
{
	X11Window& window = *created;
	X11ErrorTrap trap(fDisplay);
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fDisplay, window.foreign, &attributes) || trap.Failed())
		return;
	window.xid = window.foreign;
	window.reported = window.Frame();
	window.image = std::make_unique<X11Image>(fDisplay, attributes.visual, attributes.depth,
		fSharedMemory);
	XSelectInput(fDisplay, window.xid, ExposureMask | StructureNotifyMask);
	if (trap.Failed()) {
		window.image.reset();
		window.xid = None;
		return;
	}
	window.shown = true;
	fByXid[window.xid] = created;
}

// Asked once the window is viewable, as X requires; a grab that another client holds (a menu
// still open) is asked for again at the next map.
void X11Backend::GrabSaverInput(X11Window& window)
{
	XGrabKeyboard(fDisplay, window.xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
	unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
	XGrabPointer(fDisplay, window.xid, True, events, GrabModeAsync, GrabModeAsync, None,
		HiddenCursor(), CurrentTime);
	XSetInputFocus(fDisplay, window.xid, RevertToParent, CurrentTime);
	XFlush(fDisplay);
}

unsigned long X11Backend::HiddenCursor()
{
	if (fHiddenCursor != 0)
		return fHiddenCursor;
	// X has no request for hiding the pointer. A 1 x 1 cursor whose mask has no bit set draws
	// nothing; it is made once and kept, and its pixmap can go as soon as the cursor exists.
	char empty[1] = {0};
	Pixmap blank = XCreateBitmapFromData(fDisplay, fRoot, empty, 1, 1);
	XColor black{};
	fHiddenCursor = XCreatePixmapCursor(fDisplay, blank, blank, &black, &black, 0, 0);
	XFreePixmap(fDisplay, blank);
	return fHiddenCursor;
}

void X11Backend::DestroyXWindow(X11Window& window)
{
	if (window.xid == None)
		return;
	if (window.shown)
		PassMenuGrab(window);
	if (window.inputContext != nullptr)
		XDestroyIC(window.inputContext);
	window.inputContext = nullptr;
	window.image.reset();
	fPointerPresence->Change(window, false);
	fByXid.erase(window.xid);
	if (window.foreign != None) {
		X11ErrorTrap trap(fDisplay);
		XSelectInput(fDisplay, window.xid, 0);
		trap.Failed();
	} else {
		if (window.saver) {
			XUngrabKeyboard(fDisplay, CurrentTime);
			XUngrabPointer(fDisplay, CurrentTime);
		}
		XDestroyWindow(fDisplay, window.xid);
	}
	window.xid = None;
	XFlush(fDisplay);
}

void X11Backend::ApplyOwner(X11Window& window)
{
	Window owner = None;
	if (std::shared_ptr<X11Window> found = Find(window.owner))
		owner = found->xid;
	else if (window.IsPopUp() || window.feel == ServerFeel::kModalApp
		|| window.feel == ServerFeel::kModalAll) {
		Window active = ActiveXWindow();
		owner = active != None ? active : fHelper;
	}
	fHints->ApplyTransientFor(window, owner);
}

unsigned long X11Backend::ActiveXWindow() const
{
	for (const auto& [xid, window] : fByXid) {
		if (window->active && !window->IsPopUp())
			return xid;
	}
	return None;
}

void X11Backend::ShowX(X11Window& window)
{
	if (window.shown)
		return;
	// Says that the program wants the window shown; mapped says whether it is. Between the two a
	// pop-up may still wait for its first frame.
	window.shown = true;
	if (!window.IsPopUp()) {
		XMapWindow(fDisplay, window.xid);
		XFlush(fDisplay);
		return;
	}
	// A pop-up belongs to the window active when it opens.
	ApplyOwner(window);
	// A tool tip opened while a menu is up is not mapped.
	if ((window.flags & kServerToolTip) && MenuShown())
		return;
	// Mapped before its pixels, a pop-up would show black until its first frame.
	if (!window.HasFrame()) {
		// FlushWindow does the map once the frame is there.
		window.mapWithFrame = true;
		return;
	}
	MapPopUp(window);
}

void X11Backend::HideX(X11Window& window)
{
	if (!window.shown)
		return;
	window.shown = false;
	// A frame that arrives after the hide must not bring the pop-up back.
	window.mapWithFrame = false;
	// A withdrawal also tells the window manager, which has to learn of it even when the window is
	// minimized and thus unmapped already. Pop-ups are unknown to it.
	if (window.IsPopUp())
		XUnmapWindow(fDisplay, window.xid);
	else
		XWithdrawWindow(fDisplay, window.xid, fScreen);
	PassMenuGrab(window);
	XFlush(fDisplay);
}

void X11Backend::MapPopUp(X11Window& window)
{
	window.mapWithFrame = false;
	if (window.IsMenu()) {
		// Help bubbles make way for a menu.
		for (const auto& [xid, other] : fByXid) {
			if ((other->flags & kServerToolTip) && other->shown)
				XUnmapWindow(fDisplay, xid);
		}
	}
	XMapRaised(fDisplay, window.xid);
	// The first menu takes the grab and submenus leave it there. If the grab fails, fMenuGrab
	// stays 0 and the next menu tries again.
	if (window.IsMenu() && fMenuGrab == 0 && GrabInput(window))
		fMenuGrab = window.Id();
	XFlush(fDisplay);
}

// The menu takes every pointer event and key, as X toolkits' menus do: a press elsewhere reaches
// it too and closes it, and the window it belongs to keeps the focus.
bool X11Backend::GrabInput(X11Window& window)
{
	unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
	if (XGrabPointer(fDisplay, window.xid, False, events, GrabModeAsync, GrabModeAsync, None, None,
		CurrentTime) != GrabSuccess)
		return false;
	if (XGrabKeyboard(fDisplay, window.xid, False, GrabModeAsync, GrabModeAsync, CurrentTime)
		!= GrabSuccess) {
		XUngrabPointer(fDisplay, CurrentTime);
		return false;
	}
	return true;
}

// The grab goes on to a menu still shown, else back to the display.
void X11Backend::PassMenuGrab(const X11Window& leaving)
{
	// Only the menu that holds the grab has one to pass on.
	if (fMenuGrab != leaving.Id())
		return;
	fMenuGrab = 0;
	for (const auto& [xid, other] : fByXid) {
		// A menu still waiting for its first frame is not mapped, and X refuses a grab on a window
		// that is not viewable.
		if (other.get() != &leaving && other->IsMenu() && other->shown && !other->mapWithFrame
			&& GrabInput(*other)) {
			fMenuGrab = other->Id();
			return;
		}
	}
	XUngrabPointer(fDisplay, CurrentTime);
	XUngrabKeyboard(fDisplay, CurrentTime);
}

bool X11Backend::MenuShown() const
{
	for (const auto& [xid, window] : fByXid) {
		if (window->IsMenu() && window->shown && !window->mapWithFrame)
			return true;
	}
	return false;
}

bool X11Backend::WindowManagerRunning()
{
	// A window manager selects SubstructureRedirect on the root; only one client can.
	XWindowAttributes root;
	XGetWindowAttributes(fDisplay, fRoot, &root);
	return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void X11Backend::ActivateX(X11Window& window)
{
	if (window.IsPopUp()) {
		// A pop-up never takes the focus; it shows only through Show.
		if (window.shown && !window.mapWithFrame)
			XRaiseWindow(fDisplay, window.xid);
		return;
	}
	if (window.minimized || !window.shown) {
		window.shown = true;
		XMapWindow(fDisplay, window.xid);
	}
	if (window.flags & kServerAvoidFocus) {
		// Such windows (bubble help) come to the front but leave the keyboard where it is.
		XRaiseWindow(fDisplay, window.xid);
		return;
	}
	if (WindowManagerRunning()) {
		// A current timestamp: window managers refuse activations older than the focused window's.
		fHints->RequestActivation(window, ServerTime());
		return;
	}
	XRaiseWindow(fDisplay, window.xid);
	// Without a window manager the window may not be viewable yet; wait for the map first.
	XSync(fDisplay, False);
	X11ErrorTrap trap(fDisplay);
	XSetInputFocus(fDisplay, window.xid, RevertToParent, CurrentTime);
}

unsigned long X11Backend::ServerTime()
{
	// The X server stamps the PropertyNotify of a (zero-length) change with its current time.
	XChangeProperty(fDisplay, fHelper, fAtoms->kitSelection, XA_STRING, 8, PropModeAppend,
		nullptr, 0);
	XEvent event;
	XWindowEvent(fDisplay, fHelper, PropertyChangeMask, &event);
	fLastTime = event.xproperty.time;
	return fLastTime;
}

// The calls.

std::shared_ptr<X11Window> X11Backend::Find(backend_window window)
{
	// The shared pointer is copied under the lock, so the caller's window lives on even if
	// DestroyWindow removes it right after.
	std::lock_guard<std::mutex> lock(fWindowsLock);
	auto found = fWindows.find(window);
	return found != fWindows.end() ? found->second : nullptr;
}

std::shared_ptr<X11Window> X11Backend::FindX(unsigned long xid)
{
	// No lock is taken, so this is for the server thread alone.
	auto found = fByXid.find(xid);
	return found != fByXid.end() ? found->second : nullptr;
}

status_t X11Backend::OnWindow(backend_window window, std::function<void(X11Window&)> work)
{
	// An unknown id fails at once. B_OK means only that the work is queued; what X makes of it
	// does not come back.
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return B_BAD_VALUE;
	// A foreign window belongs to its owner: nothing but drawing is done to it.
	fQueue->Post([found, work = std::move(work)] {
		// Checked when the work runs, since the window may have been destroyed after the call was
		// posted.
		if (found->xid != None && found->foreign == None)
			work(*found);
	});
	return B_OK;
}

void X11Backend::Deliver(backend_window window, std::unique_ptr<BMessage> event)
{
	if (event == nullptr)
		return;
	std::lock_guard<std::mutex> lock(fListenersLock);
	auto found = fListeners.find(window);
	if (found != fListeners.end())
		found->second->BackendEvent(event.release());
}

void X11Backend::DeliverToAll(const BMessage& event)
{
	// Each listener gets a copy of its own, because each takes over the message it is given.
	std::lock_guard<std::mutex> lock(fListenersLock);
	for (const auto& [id, listener] : fListeners)
		listener->BackendEvent(new BMessage(event));
}

status_t X11Backend::CreateSaverWindow(uint64 foreign, BackendListener* listener,
	backend_window* _window, BRect* _frame)
{
	if (listener == nullptr || _window == nullptr || _frame == nullptr)
		return B_BAD_VALUE;
	// Where the window lies: the root window spans every monitor.
	auto answer = fQueue->Call<std::optional<X11Window::Area>>(
		[this, foreign]() -> std::optional<X11Window::Area> {
			X11ErrorTrap trap(fDisplay);
			const Window target = foreign != 0 ? static_cast<Window>(foreign) : fRoot;
			XWindowAttributes attributes;
			int x = 0, y = 0;
			Window child;
			if (!XGetWindowAttributes(fDisplay, target, &attributes)
				|| !XTranslateCoordinates(fDisplay, target, fRoot, 0, 0, &x, &y, &child)
				|| trap.Failed())
				return std::nullopt;
			return X11Window::Area{x, y, attributes.width, attributes.height};
		}, kAnswerTimeout);
	if (!answer)
		return B_TIMED_OUT;
	if (!*answer)
		return B_BAD_VALUE;
	backend_window id = fNextWindow.fetch_add(1);
	auto window = std::make_shared<X11Window>(id, **answer, "", ServerLook::kNone,
		ServerFeel::kFloatingAll, kServerNotMovable | kServerNotResizable, kServerAllWorkspaces);
	window->saver = true;
	window->foreign = static_cast<Window>(foreign);
	{
		std::lock_guard<std::mutex> lock(fWindowsLock);
		fWindows[id] = window;
	}
	{
		std::lock_guard<std::mutex> lock(fListenersLock);
		fListeners[id] = listener;
	}
	if (foreign != 0)
		fQueue->Post([this, window] { AdoptForeignWindow(window); });
	else
		fQueue->Post([this, window] { CreateSaverXWindow(window); });
	*_window = id;
	*_frame = X11Geometry::RectOf(X11Geometry::PointsOf(**answer, fScale));
	return B_OK;
}

status_t X11Backend::CreateWindow(const BRect& frame, const char* title, ServerLook look,
	ServerFeel feel, uint32 flags, uint32 workspaces, BackendListener* listener,
	backend_window* _window)
{
	if (listener == nullptr || _window == nullptr || !frame.IsValid())
		return B_BAD_VALUE;
	backend_window id = fNextWindow.fetch_add(1);
	auto window = std::make_shared<X11Window>(id,
		X11Geometry::PixelsOf(X11Geometry::AreaOf(frame), fScale), title, look, feel, flags,
		workspaces);
	{
		std::lock_guard<std::mutex> lock(fWindowsLock);
		fWindows[id] = window;
	}
	{
		std::lock_guard<std::mutex> lock(fListenersLock);
		fListeners[id] = listener;
	}
	fQueue->Post([this, window] { CreateXWindow(window); });
	*_window = id;
	return B_OK;
}

status_t X11Backend::DestroyWindow(backend_window window)
{
	std::shared_ptr<X11Window> found;
	{
		std::lock_guard<std::mutex> lock(fWindowsLock);
		auto entry = fWindows.find(window);
		if (entry == fWindows.end())
			return B_BAD_VALUE;
		found = entry->second;
		fWindows.erase(entry);
	}
	{
		std::lock_guard<std::mutex> lock(fListenersLock);
		fListeners.erase(window);
	}
	// The closure holds the window until the server thread has destroyed it, which may be after
	// this call returns.
	fQueue->Post([this, found] { DestroyXWindow(*found); });
	return B_OK;
}

status_t X11Backend::MoveWindow(backend_window window, const BPoint& leftTop)
{
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return B_BAD_VALUE;
	X11Window::Area frame = found->Frame();
	frame.x = static_cast<int>(std::lround(leftTop.x)) * fScale;
	frame.y = static_cast<int>(std::lround(leftTop.y)) * fScale;
	found->SetFrame(frame);
	return OnWindow(window, [this, frame](X11Window& target) {
		fHints->ApplyNormalHints(target);
		XMoveWindow(fDisplay, target.xid, frame.x, frame.y);
	});
}

status_t X11Backend::ResizeWindow(backend_window window, float width, float height)
{
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return B_BAD_VALUE;
	X11Window::Area frame = found->Frame();
	frame.width = std::max(1, static_cast<int>(std::lround(width)) + 1) * fScale;
	frame.height = std::max(1, static_cast<int>(std::lround(height)) + 1) * fScale;
	found->SetFrame(frame);
	return OnWindow(window, [this, frame](X11Window& target) {
		fHints->ApplyNormalHints(target);
		XResizeWindow(fDisplay, target.xid, frame.width, frame.height);
	});
}

status_t X11Backend::GetWindowFrame(backend_window window, BRect* frame)
{
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr || frame == nullptr)
		return B_BAD_VALUE;
	*frame = X11Geometry::RectOf(X11Geometry::PointsOf(found->Frame(), fScale));
	return B_OK;
}

status_t X11Backend::SetTitle(backend_window window, const char* title)
{
	std::string text = title != nullptr ? title : "";
	return OnWindow(window, [this, text](X11Window& target) {
		target.title = text;
		fHints->ApplyTitle(target);
	});
}

status_t X11Backend::SetLook(backend_window window, ServerLook look)
{
	return OnWindow(window, [this, look](X11Window& target) {
		target.look = look;
		fHints->ApplyLook(target);
	});
}

status_t X11Backend::SetFeel(backend_window window, ServerFeel feel)
{
	return OnWindow(window, [this, feel](X11Window& target) {
		bool stickyBefore = X11WindowHints::IsSticky(target);
		target.feel = feel;
		fHints->ApplyLook(target);
		fHints->ApplyStates(target);
		if (stickyBefore != X11WindowHints::IsSticky(target))
			fHints->ApplyWorkspaces(target);
	});
}

status_t X11Backend::SetFlags(backend_window window, uint32 flags)
{
	return OnWindow(window, [this, flags](X11Window& target) {
		bool wasPopUp = target.IsPopUp();
		target.flags = flags;
		if (wasPopUp != target.IsPopUp() && !target.shown) {
			XSetWindowAttributes attributes{};
			attributes.override_redirect = target.IsPopUp() ? True : False;
			XChangeWindowAttributes(fDisplay, target.xid, CWOverrideRedirect, &attributes);
			fHints->ApplyInputHint(target);
		}
		fHints->ApplyLook(target);
		fHints->ApplyNormalHints(target);
	});
}

status_t X11Backend::SetSizeLimits(backend_window window, float minWidth, float maxWidth,
	float minHeight, float maxHeight)
{
	return OnWindow(window, [=, this](X11Window& target) {
		target.minWidth = minWidth;
		target.maxWidth = maxWidth;
		target.minHeight = minHeight;
		target.maxHeight = maxHeight;
		fHints->ApplyNormalHints(target);
	});
}

status_t X11Backend::SetWorkspaces(backend_window window, uint32 workspaces)
{
	return OnWindow(window, [this, workspaces](X11Window& target) {
		bool stickyBefore = X11WindowHints::IsSticky(target);
		target.workspaces = workspaces;
		fHints->ApplyWorkspaces(target);
		if (stickyBefore != X11WindowHints::IsSticky(target))
			fHints->ApplyStates(target);
	});
}

status_t X11Backend::SetOwner(backend_window window, backend_window owner)
{
	return OnWindow(window, [this, owner](X11Window& target) {
		target.owner = owner;
		ApplyOwner(target);
	});
}

status_t X11Backend::Show(backend_window window)
{
	return OnWindow(window, [this](X11Window& target) { ShowX(target); });
}

status_t X11Backend::Hide(backend_window window)
{
	return OnWindow(window, [this](X11Window& target) { HideX(target); });
}

status_t X11Backend::Minimize(backend_window window, bool minimize)
{
	return OnWindow(window, [this, minimize](X11Window& target) {
		if (minimize)
			fHints->RequestMinimize(target);
		else
			ActivateX(target);
		XFlush(fDisplay);
	});
}

status_t X11Backend::Activate(backend_window window)
{
	return OnWindow(window, [this](X11Window& target) {
		ActivateX(target);
		XFlush(fDisplay);
	});
}

status_t X11Backend::Raise(backend_window window)
{
	return OnWindow(window, [this](X11Window& target) {
		XRaiseWindow(fDisplay, target.xid);
		XFlush(fDisplay);
	});
}

status_t X11Backend::SetCursor(backend_window window, ServerCursor cursor)
{
	return OnWindow(window, [this, cursor](X11Window& target) {
		if (cursor == ServerCursor::kText) {
			// Made at first use and shared by all windows until the destructor frees it.
			if (fTextCursor == 0)
				fTextCursor = XCreateFontCursor(fDisplay, XC_xterm);
			XDefineCursor(fDisplay, target.xid, fTextCursor);
		} else if (cursor == ServerCursor::kHidden) {
			XDefineCursor(fDisplay, target.xid, HiddenCursor());
		} else {
			XUndefineCursor(fDisplay, target.xid);
		}
		XFlush(fDisplay);
	});
}

status_t X11Backend::Present(backend_window window, const uint32* pixels, int32 bytesPerRow,
	int32 width, int32 height, const BRect* dirty, int32 count)
{
	if (pixels == nullptr || width <= 0 || height <= 0 || bytesPerRow < width * 4 || count < 0
		|| (count > 0 && dirty == nullptr))
		return B_BAD_VALUE;
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return B_BAD_VALUE;
	std::vector<X11Window::Area> areas;
	areas.reserve(count);
	for (int32 i = 0; i < count; i++) {
		if (dirty[i].IsValid())
			areas.push_back(X11Geometry::PixelsOf(X11Geometry::AreaOf(dirty[i]), fScale));
	}
	if (!found->Stage(pixels, bytesPerRow, width, height, areas.data(),
		static_cast<int32>(areas.size())))
		return B_OK;
	fQueue->Post([this, found] {
		if (found->xid != None)
			FlushWindow(*found);
	});
	return B_OK;
}

void X11Backend::FlushWindow(X11Window& window)
{
	window.Flush(fDisplay, fGC);
	// The first frame of a waiting pop-up is in the window's hands now, so it can be mapped with
	// its content.
	if (window.mapWithFrame && window.HasFrame())
		MapPopUp(window);
}

status_t X11Backend::WaitPresented(backend_window window)
{
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return B_BAD_VALUE;
	// The server thread would wait for an answer that only it can give.
	if (fQueue->OnServerThread())
		return B_NOT_ALLOWED;
	std::optional<bool> done = fQueue->Call<bool>([this, found] {
		if (found->xid != None)
			FlushWindow(*found);
		// The server has drawn every request before it answers this round trip.
		XSync(fDisplay, False);
		return true;
	}, kAnswerTimeout);
	return done ? B_OK : B_TIMED_OUT;
}

status_t X11Backend::AnswerPing(backend_window window, int64 serial)
{
	return OnWindow(window, [this, serial](X11Window& target) {
		fHints->AnswerPing(target, static_cast<long>(serial));
		XFlush(fDisplay);
	});
}

BRect X11Backend::ScreenFrame()
{
	std::lock_guard<std::mutex> lock(fScreenLock);
	return fScreenFrame;
}

BRect X11Backend::UsableFrame(backend_window window)
{
	std::shared_ptr<X11Window> found = Find(window);
	BRect screen = ScreenFrame();
	if (found == nullptr)
		return screen;
	std::optional<BRect> usable = fQueue->Call<BRect>(
		[this, found, screen] { return fHints->UsableFrame(*found, screen); }, kAnswerTimeout);
	return usable.value_or(screen);
}

int32 X11Backend::CurrentWorkspace()
{
	std::optional<long> workspace = fQueue->Call<long>(
		[this] { return fHints->CurrentWorkspace(); }, kAnswerTimeout);
	return static_cast<int32>(workspace.value_or(0));
}

int32 X11Backend::CountWorkspaces()
{
	std::optional<long> count = fQueue->Call<long>(
		[this] { return fHints->CountWorkspaces(); }, kAnswerTimeout);
	return static_cast<int32>(std::max(1l, count.value_or(1)));
}

status_t X11Backend::ActivateWorkspace(int32 workspace)
{
	if (workspace < 0)
		return B_BAD_VALUE;
	fQueue->Post([this, workspace] {
		fHints->RequestWorkspace(workspace, fLastTime);
		XFlush(fDisplay);
	});
	return B_OK;
}

status_t X11Backend::GetPointer(BPoint* where, uint32* buttons)
{
	struct Pointer {
		int x, y;
		unsigned int state;
	};
	std::optional<Pointer> pointer = fQueue->Call<Pointer>([this] {
		Window root, child;
		int x, y;
		Pointer answer{0, 0, 0};
		XQueryPointer(fDisplay, fRoot, &root, &child, &answer.x, &answer.y, &x, &y, &answer.state);
		return answer;
	}, kAnswerTimeout);
	if (!pointer)
		return B_TIMED_OUT;
	if (where != nullptr)
		*where = X11Geometry::PointsOf(pointer->x, pointer->y, fScale);
	if (buttons != nullptr)
		*buttons = static_cast<uint32>(X11EventTranslator::ButtonsOf(pointer->state));
	return B_OK;
}

bool X11Backend::WaitForPointerOverWindows(bigtime_t timeout)
{
	return fPointerPresence->Wait(timeout);
}

void X11Backend::WakePointerWaiters()
{
	fPointerPresence->Wake();
}

uint32 X11Backend::Modifiers()
{
	return fQueue->Call<uint32>([this] { return ModifiersFromKeymap(); }, kAnswerTimeout)
		.value_or(0);
}

status_t X11Backend::SetClipboard(const BMessage& data)
{
	const void* text = nullptr;
	ssize_t size = 0;
	std::string copy;
	if (data.FindData("text/plain", B_MIME_TYPE, &text, &size) == B_OK && text != nullptr
		&& size > 0)
		copy.assign(static_cast<const char*>(text), static_cast<size_t>(size));
	// Text from senders that count a terminating null goes out without it.
	if (!copy.empty() && copy.back() == '\0')
		copy.pop_back();
	fQueue->Post([this, copy] {
		fClipboard->Own(copy, fLastTime != 0 ? fLastTime : CurrentTime);
		XFlush(fDisplay);
	});
	return B_OK;
}

status_t X11Backend::GetClipboard(BMessage* data)
{
	if (data == nullptr)
		return B_BAD_VALUE;
	std::optional<std::string> text;
	status_t status = ReadSelection(*fClipboard, &text);
	if (status != B_OK)
		return status;
	data->MakeEmpty();
	if (!text || text->empty())
		return B_OK;
	return data->AddData("text/plain", B_MIME_TYPE, text->data(),
		static_cast<ssize_t>(text->size()));
}

status_t X11Backend::SetPrimarySelection(const BString& text)
{
	std::string copy(text.String(), static_cast<size_t>(text.Length()));
	fQueue->Post([this, copy] {
		fPrimary->Own(copy, fLastTime != 0 ? fLastTime : CurrentTime);
		XFlush(fDisplay);
	});
	return B_OK;
}

status_t X11Backend::GetPrimarySelection(BString* text)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	std::optional<std::string> read;
	status_t status = ReadSelection(*fPrimary, &read);
	if (status != B_OK)
		return status;
	// No selection at all reads as an empty string.
	text->SetTo(read ? read->data() : "", read ? static_cast<int32>(read->size()) : 0);
	return B_OK;
}

status_t X11Backend::ReadSelection(X11Clipboard& selection, std::optional<std::string>* text)
{
	// The owner's answer arrives as an event that this very thread has to handle, so waiting here
	// could only end in a timeout.
	if (fQueue->OnServerThread())
		return B_NOT_ALLOWED;
	// Shared with the callback, because the answer may come after the caller has given up; it then
	// goes into a promise nobody reads instead of a stack frame that is gone.
	auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
	std::future<std::optional<std::string>> future = answer->get_future();
	fQueue->Post([this, &selection, answer] {
		// Text this program owns is taken directly, without asking the X server for it.
		if (selection.Owns()) {
			answer->set_value(selection.Text());
			return;
		}
		selection.Read(fLastTime != 0 ? fLastTime : CurrentTime,
			[answer](std::optional<std::string> read) { answer->set_value(std::move(read)); });
	});
	if (future.wait_for(kClipboardTimeout) != std::future_status::ready)
		return B_TIMED_OUT;
	*text = future.get();
	return B_OK;
}

void X11Backend::Beep()
{
	fQueue->Post([this] {
		XBell(fDisplay, 0);
		XFlush(fDisplay);
	});
}

unsigned long X11Backend::XWindowOf(backend_window window)
{
	std::shared_ptr<X11Window> found = Find(window);
	if (found == nullptr)
		return 0;
	// 0 when the id is unknown, the X window does not exist or the answer is late.
	return fQueue->Call<unsigned long>([found] { return found->xid; }, kAnswerTimeout).value_or(0);
}

bool X11Backend::Sync(bigtime_t timeout)
{
	std::optional<bool> done = fQueue->Call<bool>([this] {
		// After this round trip the events caused by earlier requests are in Xlib's queue, and the
		// loop handles them before the caller goes on.
		XSync(fDisplay, False);
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			if (!XFilterEvent(&event, None))
				HandleEvent(event);
		}
		return true;
	}, std::chrono::milliseconds(timeout / 1000));
	// The timeout is given in microseconds and waited in whole milliseconds: 2500 becomes 2, and
	// less than 1000 becomes 0. False means that the time ran out.
	return done.value_or(false);
}
