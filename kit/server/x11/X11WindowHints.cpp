#include "X11WindowHints.h"

#include "X11Atoms.h"
#include "X11ErrorTrap.h"
#include "X11Geometry.h"
#include "X11WindowIcon.h"

#include "RunningExecutable.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;
constexpr unsigned long kAllDesktops = 0xffffffff;

// _MOTIF_WM_HINTS, as every window manager still reads it.
constexpr unsigned long kMotifFunctions = 1 << 0;
constexpr unsigned long kMotifDecorations = 1 << 1;
constexpr unsigned long kMotifFunctionResize = 1 << 1;
constexpr unsigned long kMotifFunctionMove = 1 << 2;
constexpr unsigned long kMotifFunctionMinimize = 1 << 3;
constexpr unsigned long kMotifFunctionMaximize = 1 << 4;
constexpr unsigned long kMotifFunctionClose = 1 << 5;
constexpr unsigned long kMotifDecorBorder = 1 << 1;
constexpr unsigned long kMotifDecorResizeHandle = 1 << 2;
constexpr unsigned long kMotifDecorTitle = 1 << 3;
constexpr unsigned long kMotifDecorMenu = 1 << 4;
constexpr unsigned long kMotifDecorMinimize = 1 << 5;
constexpr unsigned long kMotifDecorMaximize = 1 << 6;

// The locale the program runs in for text: the one it set, else the one the environment names.
std::string LocaleName()
{
	const char* set = std::setlocale(LC_CTYPE, nullptr);
	if (set != nullptr && std::strcmp(set, "C") != 0)
		return set;
	for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
		const char* value = std::getenv(variable);
		if (value != nullptr && value[0] != '\0')
			return value;
	}
	return "C";
}

void SetCardinal(Display* display, Window xid, Atom property, unsigned long value)
{
	XChangeProperty(display, xid, property, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&value), 1);
}

}

X11WindowHints::X11WindowHints(Display* display, const X11Atoms& atoms, Window leader, int scale)
	:
	fDisplay(display),
	fAtoms(atoms),
	fRoot(DefaultRootWindow(display)),
	fLeader(leader),
	fScale(scale),
	fInstanceName(RunningExecutable::Name("kit")),
	fClassName(fInstanceName)
{
	if (!fClassName.empty())
		fClassName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fClassName[0])));
	ApplyClientLeader(fLeader);
}

X11WindowHints::~X11WindowHints() = default;

void X11WindowHints::ApplyNew(X11Window& window, unsigned long userTime)
{
	XClassHint classHint{fInstanceName.data(), fClassName.data()};
	XWMHints wmHints{};
	wmHints.flags = InputHint | StateHint | WindowGroupHint;
	wmHints.input = (window.flags & (kServerAvoidFocus | kServerPopUpKinds)) ? False : True;
	wmHints.initial_state = NormalState;
	wmHints.window_group = fLeader;
	// Sets WM_CLIENT_MACHINE from the host name too.
	XSetWMProperties(fDisplay, window.xid, nullptr, nullptr, nullptr, 0, nullptr, &wmHints,
		&classHint);
	Atom protocols[] = {fAtoms.wmDeleteWindow, fAtoms.netWmPing};
	XSetWMProtocols(fDisplay, window.xid, protocols, 2);
	ApplyClientLeader(window.xid);
	ApplyLocaleName(window);
	// Opened by the user's last input, the window may take the focus; one that avoids the focus
	// asks the window manager not to give it (time 0).
	if (window.flags & kServerAvoidFocus)
		NoteUserTime(window, 0);
	else if (userTime != 0)
		NoteUserTime(window, userTime);
	SetCardinal(fDisplay, window.xid, fAtoms.netWmPid, static_cast<unsigned long>(getpid()));
	ApplyTitle(window);
	ApplyNormalHints(window);
	ApplyLook(window);
	ApplyStates(window);
	ApplyWorkspaces(window);
	if (!fIcon)
		fIcon = std::make_unique<X11WindowIcon>();
	fIcon->ApplyTo(fDisplay, window.xid, fAtoms.netWmIcon);
}

void X11WindowHints::ApplySaver(X11Window& window)
{
	SetCardinal(fDisplay, window.xid, fAtoms.netWmPid, static_cast<unsigned long>(getpid()));
}

void X11WindowHints::ApplyClientLeader(Window xid)
{
	XChangeProperty(fDisplay, xid, fAtoms.wmClientLeader, XA_WINDOW, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&fLeader), 1);
}

void X11WindowHints::ApplyTitle(X11Window& window)
{
	const unsigned char* title = reinterpret_cast<const unsigned char*>(window.title.c_str());
	int length = static_cast<int>(window.title.size());
	XChangeProperty(fDisplay, window.xid, fAtoms.netWmName, fAtoms.utf8String, 8, PropModeReplace,
		title, length);
	XChangeProperty(fDisplay, window.xid, XA_WM_NAME, fAtoms.utf8String, 8, PropModeReplace,
		title, length);
}

void X11WindowHints::ApplyNormalHints(X11Window& window)
{
	X11Window::Area frame = window.Frame();
	XSizeHints hints{};
	// Static gravity: the position names the client area, not the window manager's frame.
	hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
	hints.x = frame.x;
	hints.y = frame.y;
	hints.width = frame.width;
	hints.height = frame.height;
	hints.win_gravity = StaticGravity;
	hints.min_width = (static_cast<int>(window.minWidth) + 1) * fScale;
	hints.min_height = (static_cast<int>(window.minHeight) + 1) * fScale;
	hints.max_width = (static_cast<int>(std::min(window.maxWidth, 32766.0f / fScale)) + 1) * fScale;
	hints.max_height
		= (static_cast<int>(std::min(window.maxHeight, 32766.0f / fScale)) + 1) * fScale;
	// The user resizes by whole points.
	hints.flags |= PResizeInc | PBaseSize;
	hints.width_inc = hints.height_inc = fScale;
	hints.base_width = hints.base_height = 0;
	if (window.flags & kServerNotHResizable)
		hints.min_width = hints.max_width = frame.width;
	if (window.flags & kServerNotVResizable)
		hints.min_height = hints.max_height = frame.height;
	XSetWMNormalHints(fDisplay, window.xid, &hints);
}

void X11WindowHints::ApplyLook(X11Window& window)
{
	Atom type = fAtoms.netWmWindowTypeNormal;
	if (window.flags & kServerDropDownMenu)
		type = fAtoms.netWmWindowTypeDropdownMenu;
	else if (window.flags & kServerPopUpMenu)
		type = fAtoms.netWmWindowTypePopupMenu;
	else if (window.flags & kServerToolTip)
		type = fAtoms.netWmWindowTypeTooltip;
	else if (window.feel == ServerFeel::kModalApp || window.feel == ServerFeel::kModalAll)
		type = fAtoms.netWmWindowTypeDialog;
	else if (window.look == ServerLook::kFloating)
		type = fAtoms.netWmWindowTypeToolbar;
	XChangeProperty(fDisplay, window.xid, fAtoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&type), 1);

	unsigned long functions = 0;
	bool resizable = (window.flags & kServerNotResizable) != kServerNotResizable;
	if (resizable)
		functions |= kMotifFunctionResize;
	if (!(window.flags & kServerNotMovable))
		functions |= kMotifFunctionMove;
	if (!(window.flags & kServerNotMinimizable))
		functions |= kMotifFunctionMinimize;
	if (resizable && !(window.flags & kServerNotZoomable))
		functions |= kMotifFunctionMaximize;
	if (!(window.flags & kServerNotClosable))
		functions |= kMotifFunctionClose;
	// The looks as X11 decorations (docs/window-looks.md): the document look has a resize handle,
	// the titled look a title bar with its buttons, the floating look (a toolbar window) a title
	// bar with a close button only, the modal and the bordered look a border without a title bar.
	unsigned long decorations = 0;
	unsigned long buttons = kMotifDecorMenu | kMotifDecorMinimize | kMotifDecorMaximize;
	switch (window.look) {
		case ServerLook::kDocument:
			decorations = kMotifDecorBorder | kMotifDecorResizeHandle | kMotifDecorTitle | buttons;
			break;
		case ServerLook::kTitled:
			decorations = kMotifDecorBorder | kMotifDecorTitle | buttons;
			break;
		case ServerLook::kFloating:
			decorations = kMotifDecorBorder | kMotifDecorTitle;
			break;
		case ServerLook::kModal:
		case ServerLook::kBordered:
			decorations = kMotifDecorBorder;
			break;
		case ServerLook::kNone:
			break;
	}
	if (!(functions & kMotifFunctionMinimize))
		decorations &= ~kMotifDecorMinimize;
	if (!(functions & kMotifFunctionMaximize))
		decorations &= ~kMotifDecorMaximize;
	unsigned long hints[5] = {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
	XChangeProperty(fDisplay, window.xid, fAtoms.motifWmHints, fAtoms.motifWmHints, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

// Pop-ups take no focus from the window manager, as they take no text.
void X11WindowHints::ApplyInputHint(X11Window& window)
{
	XWMHints* hints = XGetWMHints(fDisplay, window.xid);
	if (hints == nullptr)
		return;
	hints->input = window.IsPopUp() ? False : True;
	XSetWMHints(fDisplay, window.xid, hints);
	XFree(hints);
}

void X11WindowHints::ApplyStates(X11Window& window)
{
	if (window.IsPopUp())
		return;
	bool above = window.feel == ServerFeel::kFloatingAll || window.feel == ServerFeel::kModalAll;
	bool sticky = IsSticky(window);
	if (window.mapped || window.shown) {
		// A mapped window's state belongs to the window manager: ask it.
		ChangeState(window, above, fAtoms.netWmStateAbove);
		ChangeState(window, sticky, fAtoms.netWmStateSticky);
		return;
	}
	std::vector<Atom> states;
	if (above)
		states.push_back(fAtoms.netWmStateAbove);
	if (sticky)
		states.push_back(fAtoms.netWmStateSticky);
	XChangeProperty(fDisplay, window.xid, fAtoms.netWmState, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void X11WindowHints::ChangeState(X11Window& window, bool add, Atom state)
{
	SendToRoot(window.xid, fAtoms.netWmState, add ? kNetWmStateAdd : kNetWmStateRemove,
		static_cast<long>(state), 0, kSourceApplication, 0);
}

void X11WindowHints::ApplyWorkspaces(X11Window& window)
{
	// A pop-up shows on whatever workspace is current.
	if (window.IsPopUp())
		return;
	unsigned long desktop = kAllDesktops;
	if (!IsSticky(window) && window.workspaces != 0)
		desktop = static_cast<unsigned long>(std::countr_zero(window.workspaces));
	if (window.shown) {
		SendToRoot(window.xid, fAtoms.netWmDesktop, static_cast<long>(desktop), kSourceApplication,
			0, 0, 0);
		return;
	}
	SetCardinal(fDisplay, window.xid, fAtoms.netWmDesktop, desktop);
}

bool X11WindowHints::IsSticky(const X11Window& window)
{
	return window.workspaces == kServerAllWorkspaces || window.feel == ServerFeel::kFloatingAll;
}

void X11WindowHints::ApplyTransientFor(X11Window& window, Window owner)
{
	if (owner != None && owner != window.xid)
		XSetTransientForHint(fDisplay, window.xid, owner);
	else
		XDeleteProperty(fDisplay, window.xid, XA_WM_TRANSIENT_FOR);
}

void X11WindowHints::ApplyLocaleName(X11Window& window)
{
	std::string locale = LocaleName();
	XChangeProperty(fDisplay, window.xid, fAtoms.wmLocaleName, XA_STRING, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(locale.c_str()), static_cast<int>(locale.size()));
}

void X11WindowHints::NoteUserTime(X11Window& window, unsigned long time)
{
	if (window.IsPopUp())
		return;
	SetCardinal(fDisplay, window.xid, fAtoms.netWmUserTime, time);
}

// Requests.

// WM_CHANGE_STATE to the iconic state.
void X11WindowHints::RequestMinimize(X11Window& window)
{
	XIconifyWindow(fDisplay, window.xid, DefaultScreen(fDisplay));
}

void X11WindowHints::RequestActivation(X11Window& window, unsigned long time)
{
	SendToRoot(window.xid, fAtoms.netActiveWindow, kSourceApplication, static_cast<long>(time),
		0, 0, 0);
}

void X11WindowHints::RequestWorkspace(long workspace, unsigned long time)
{
	SendToRoot(fRoot, fAtoms.netCurrentDesktop, workspace, static_cast<long>(time), 0, 0, 0);
}

void X11WindowHints::AnswerPing(X11Window& window, long serial)
{
	SendToRoot(fRoot, fAtoms.wmProtocols, static_cast<long>(fAtoms.netWmPing), serial,
		static_cast<long>(window.xid), 0, 0);
}

void X11WindowHints::SendToRoot(Window xid, Atom type, long l0, long l1, long l2, long l3, long l4)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.display = fDisplay;
	event.xclient.window = xid;
	event.xclient.message_type = type;
	event.xclient.format = 32;
	event.xclient.data.l[0] = l0;
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(fDisplay, fRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// What the window manager says.

std::optional<bool> X11WindowHints::MinimizedIn(X11Window& window, Atom property)
{
	if (property != fAtoms.wmState && property != fAtoms.netWmState)
		return std::nullopt;
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(fDisplay, window.xid, property, 0, 64, False, AnyPropertyType, &type,
			&format, &count, &after, &data) != Success)
		return std::nullopt;
	if (data == nullptr) {
		if (property == fAtoms.wmState)
			return false;
		return std::nullopt;
	}
	const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
	std::optional<bool> minimized;
	if (property == fAtoms.wmState && format == 32 && count >= 1)
		minimized = values[0] == IconicState;
	else if (property == fAtoms.netWmState && format == 32)
		minimized = std::find(values, values + count, fAtoms.netWmStateHidden) != values + count;
	XFree(data);
	return minimized;
}

BRect X11WindowHints::UsableFrame(X11Window& window, const BRect& screen)
{
	BRect area = screen;
	std::vector<long> workarea = Cardinals(fRoot, fAtoms.netWorkarea);
	size_t desktop = static_cast<size_t>(std::max(0l, CurrentWorkspace()));
	if (workarea.size() >= 4 * (desktop + 1)) {
		const long* box = &workarea[4 * desktop];
		area = area & X11Geometry::PointsOf(
			BRect(box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1), fScale);
	}
	std::vector<long> extents = window.xid != None ? Cardinals(window.xid, fAtoms.netFrameExtents)
		: std::vector<long>();
	if (extents.size() == 4) {
		// Whole points, so the frame stays wholly on the screen.
		auto points = [this](long pixels) {
			return static_cast<float>((pixels + fScale - 1) / fScale);
		};
		area.left += points(extents[0]);
		area.right -= points(extents[1]);
		area.top += points(extents[2]);
		area.bottom -= points(extents[3]);
	}
	return area;
}

long X11WindowHints::CurrentWorkspace()
{
	return RootCardinal(fAtoms.netCurrentDesktop, 0);
}

long X11WindowHints::CountWorkspaces()
{
	return RootCardinal(fAtoms.netNumberOfDesktops, 1);
}

std::vector<long> X11WindowHints::Cardinals(Window xid, Atom property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	std::vector<long> values;
	X11ErrorTrap trap(fDisplay);
	if (XGetWindowProperty(fDisplay, xid, property, 0, 1024, False, XA_CARDINAL, &type, &format,
			&count, &after, &data) == Success && data != nullptr) {
		if (format == 32)
			values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
		XFree(data);
	}
	return values;
}

long X11WindowHints::RootCardinal(Atom property, long fallback)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	long value = fallback;
	if (XGetWindowProperty(fDisplay, fRoot, property, 0, 1, False, XA_CARDINAL, &type, &format,
			&count, &after, &data) == Success && data != nullptr) {
		if (format == 32 && count == 1)
			value = *reinterpret_cast<long*>(data);
		XFree(data);
	}
	return value;
}
