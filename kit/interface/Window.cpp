#include "Window.h"

#include <algorithm>

#include <AppDefs.h>
#include <Application.h>
#include <Backend.h>
#include <FramePacer.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <OS.h>
#include <ReplyDelivery.h>
#include <View.h>

#include "ServerLink.h"
#include "WindowCanvas.h"
#include "WindowEvents.h"
#include "WindowInput.h"

namespace {

// Asks the window to draw what is invalid; posted when the window is invalidated from outside
// its own message handling.
const uint32 kMsgUpdate = '_UPD';
// Brings the frame that was held back because the last one was presented too recently.
const uint32 kMsgFrameDue = '_FDU';
// The frame timer's period while no frame is held back: long enough never to come.
const bigtime_t kFrameTimerParked = 3600000000LL;
const float kNoSizeLimit = 32768;

// A look without a case of its own is shown as a titled window.
ServerLook
ServerLookFor(window_look look)
{
	switch (look) {
		case B_DOCUMENT_WINDOW_LOOK:
			return ServerLook::kDocument;
		case B_FLOATING_WINDOW_LOOK:
			return ServerLook::kFloating;
		case B_MODAL_WINDOW_LOOK:
			return ServerLook::kModal;
		case B_BORDERED_WINDOW_LOOK:
			return ServerLook::kBordered;
		case B_NO_BORDER_WINDOW_LOOK:
			return ServerLook::kNone;
		case B_TITLED_WINDOW_LOOK:
		default:
			return ServerLook::kTitled;
	}
}

// The backend has no separate subset feels: a subset window behaves like one that is modal or
// floating for its whole application.
ServerFeel
ServerFeelFor(window_feel feel)
{
	switch (feel) {
		case B_MODAL_APP_WINDOW_FEEL:
		case B_MODAL_SUBSET_WINDOW_FEEL:
			return ServerFeel::kModalApp;
		case B_MODAL_ALL_WINDOW_FEEL:
			return ServerFeel::kModalAll;
		case B_FLOATING_APP_WINDOW_FEEL:
		case B_FLOATING_SUBSET_WINDOW_FEEL:
			return ServerFeel::kFloatingApp;
		case B_FLOATING_ALL_WINDOW_FEEL:
			return ServerFeel::kFloatingAll;
		case B_NORMAL_WINDOW_FEEL:
		default:
			return ServerFeel::kNormal;
	}
}

// Translates the kit's flags for the backend. Resizing is split by axis there, so B_NOT_RESIZABLE
// sets both the horizontal and the vertical bit, while B_NOT_H_RESIZABLE alone leaves the height
// free. Flags without a counterpart, such as B_QUIT_ON_WINDOW_CLOSE, are dropped and matter in the
// kit alone.
uint32
ServerFlagsFor(uint32 flags)
{
	uint32 server = 0;
	if ((flags & B_NOT_MOVABLE) != 0)
		server |= kServerNotMovable;
	if ((flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0)
		server |= kServerNotHResizable;
	if ((flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0)
		server |= kServerNotVResizable;
	if ((flags & B_NOT_ZOOMABLE) != 0)
		server |= kServerNotZoomable;
	if ((flags & B_NOT_CLOSABLE) != 0)
		server |= kServerNotClosable;
	if ((flags & B_NOT_MINIMIZABLE) != 0)
		server |= kServerNotMinimizable;
	if ((flags & B_AVOID_FOCUS) != 0)
		server |= kServerAvoidFocus;
	if ((flags & B_WILL_ACCEPT_FIRST_CLICK) != 0)
		server |= kServerAcceptFirstClick;
	return server;
}

// A window that floats over all others, has no title bar, cannot be moved and never takes the
// focus is help text that comes and goes with the pointer: a tooltip, which the window manager
// never sees.
uint32
PopUpKindFor(window_look look, window_feel feel, uint32 flags)
{
	bool untitled = look == B_BORDERED_WINDOW_LOOK || look == B_NO_BORDER_WINDOW_LOOK;
	uint32 pinned = B_NOT_MOVABLE | B_AVOID_FOCUS;
	// Both pinned bits must be set, hence the comparison with the whole mask; a floating
	// borderless window that merely cannot be moved stays an ordinary window.
	if (untitled && feel == B_FLOATING_ALL_WINDOW_FEEL && (flags & pinned) == pinned)
		return kServerToolTip;
	return 0;
}

// Fills both results for whatever type it gets. The feel starts as normal, so the cases set it
// just where it differs.
void
LookAndFeelOfType(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		case B_TITLED_WINDOW:
		case B_UNTYPED_WINDOW:
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

// The reverse of LookAndFeelOfType, found by trying the types in turn. A pair that no type
// produces, such as the modal look with the normal feel, gives B_UNTYPED_WINDOW.
window_type
TypeOfLookAndFeel(window_look look, window_feel feel)
{
	for (window_type type : {B_TITLED_WINDOW, B_DOCUMENT_WINDOW, B_MODAL_WINDOW,
			B_FLOATING_WINDOW, B_BORDERED_WINDOW}) {
		window_look typeLook;
		window_feel typeFeel;
		LookAndFeelOfType(type, &typeLook, &typeFeel);
		if (typeLook == look && typeFeel == feel)
			return type;
	}
	return B_UNTYPED_WINDOW;
}

}


BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	uint32 workspace)
	:
	BLooper(title)
{
	window_look look;
	window_feel feel;
	LookAndFeelOfType(type, &look, &feel);
	Init(frame, title, look, feel, flags, workspace);
	// Init derives the type from look and feel, which would turn B_UNTYPED_WINDOW into
	// B_TITLED_WINDOW; the type asked for is put back.
	fType = type;
}


BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	:
	BLooper(title)
{
	Init(frame, title, look, feel, flags, workspace);
}


// Sets the window up without a backend window of its own, then has the backend create one for the
// foreign window. The real frame is known just after that, so the empty frame given to Init is
// replaced by TakeSaverFrame on success. The error pointer may be null.
BWindow::BWindow(const char* title, uint64 foreign, status_t* error)
	:
	BLooper(title)
{
	Init(BRect(0, 0, 0, 0), title, B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_RESIZABLE, B_ALL_WORKSPACES, false);
	BRect frame;
	const status_t status = fBackend->CreateSaverWindow(foreign, fEvents.get(), &fBackendWindow,
		&frame);
	if (error != NULL)
		*error = status;
	if (status == B_OK)
		TakeSaverFrame(frame);
}


void
BWindow::TakeSaverFrame(BRect frame)
{
	fFrame = frame;
	fReportedPosition = frame.LeftTop();
	fReportedWidth = frame.Width();
	fReportedHeight = frame.Height();
	fCanvas->Resize(frame);
	fTopView->ResizeTo(frame.Width(), frame.Height());
}


void
BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	uint32 workspaces, bool withBackendWindow)
{
	fBackend = ServerLink::Get();
	fEvents = std::make_unique<WindowEvents>(this);
	fBackendWindow = 0;
	fTitle = title != NULL ? title : "";
	fFrame = frame;
	fLook = look;
	fFeel = feel;
	fType = TypeOfLookAndFeel(look, feel);
	fFlags = flags;
	fPopUpKind = PopUpKindFor(look, feel, flags);
	fWorkspaces = workspaces == B_CURRENT_WORKSPACE
		? 1u << fBackend->CurrentWorkspace() : workspaces;
	fMinWidth = 0;
	fMaxWidth = kNoSizeLimit;
	fMinHeight = 0;
	fMaxHeight = kNoSizeLimit;
	fMaxZoomWidth = kNoSizeLimit;
	fMaxZoomHeight = kNoSizeLimit;
	fPreZoomFrame = BRect();
	fReportedPosition = frame.LeftTop();
	fReportedWidth = frame.Width();
	fReportedHeight = frame.Height();
	fShowLevel = 1;
	fStarted = false;
	fMinimized = false;
	fActive = false;
	fTornDown = false;
	fUpdatePosted.store(false);
	fUpdatesDisabled = 0;
	fPacer = std::make_unique<FramePacer>();
	fFrameDeferred.store(false);
	fDispatchedUpdate = false;
	fPulseRate = 500000;
	fPulseViews = 0;

	fCanvas = std::make_unique<WindowCanvas>(fBackend, frame);
	fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL_SIDES, 0);
	fTopView->fIsTopView = true;
	fInput = std::make_unique<WindowInput>(this, fTopView);
	fTopView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fTopView->AttachTo(this);

	uint32 serverWorkspaces = workspaces == B_ALL_WORKSPACES ? kServerAllWorkspaces
		: fWorkspaces;
	if (withBackendWindow) {
		fBackend->CreateWindow(fFrame, fTitle.String(), ServerLookFor(look), ServerFeelFor(feel),
			ServerFlagsFor(flags) | fPopUpKind, serverWorkspaces, fEvents.get(), &fBackendWindow);
	}
	if (be_app != NULL)
		be_app->_AddWindow(this, this);
}


BWindow::~BWindow()
{
	Teardown();
	DeleteViews();
}


// #pragma mark - life


void
BWindow::Quit()
{
	// The application is told before BLooper::Quit, which ends the looper and has to stay the last
	// step: nothing here may use the window after it.
	bool quitApplication = (fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0;
	Teardown();
	if (quitApplication && be_app != NULL)
		be_app->PostMessage(B_QUIT_REQUESTED);
	BLooper::Quit();
}


bool
BWindow::QuitRequested()
{
	return true;
}


// Ends the window's presence on the display and in the application; what follows is only the
// end of its thread.
void
BWindow::Teardown()
{
	// Both Quit and the destructor come here; the second call finds the work done.
	if (fTornDown)
		return;
	fTornDown = true;
	// The timers stop before the backend window goes, so they bring no more pulses or frames for
	// it.
	fPulseRunner.reset();
	fFrameTimer.reset();
	if (be_app != NULL)
		be_app->_RemoveWindow(this);
	if (fBackendWindow != 0) {
		fBackend->DestroyWindow(fBackendWindow);
		fBackendWindow = 0;
	}
}


void
BWindow::DeleteViews()
{
	// Null once the views are gone.
	if (fTopView == NULL)
		return;
	// Each child leaves the window before it is deleted, as a view's destructor requires. Taking
	// the last one first keeps the other indices as they are. The top view has no parent to remove
	// it, so it is detached directly.
	while (fTopView->CountChildren() > 0) {
		BView* child = fTopView->ChildAt(fTopView->CountChildren() - 1);
		fTopView->RemoveChild(child);
		delete child;
	}
	fTopView->DetachFrom();
	delete fTopView;
	fTopView = NULL;
}


// #pragma mark - messages


void
BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (fTornDown)
		return;
	switch (message->what) {
		case B_KEY_DOWN:
			fInput->KeyDown(message);
			return;
		case B_KEY_UP:
			fInput->KeyUp(message);
			return;
		case B_MOUSE_DOWN:
			fInput->MouseDown(message);
			return;
		case B_MOUSE_UP:
			fInput->MouseUp(message);
			return;
		case B_MOUSE_MOVED:
			fInput->MouseMoved(message);
			return;
		case B_MOUSE_WHEEL_CHANGED:
			fInput->WheelTurned(message);
			return;
		case B_WINDOW_ACTIVATED:
			if (target == this) {
				HandleActivated(message->GetBool("active", false));
				return;
			}
			break;
		case B_WINDOW_MOVED:
			HandleMoved(message->GetPoint("where", fFrame.LeftTop()));
			return;
		case B_WINDOW_RESIZED:
			HandleResized(message->GetFloat("width", fFrame.Width()),
				message->GetFloat("height", fFrame.Height()));
			return;
		case B_MINIMIZE:
			Minimize(message->GetBool("minimize", true));
			return;
		case B_ZOOM:
			Zoom();
			return;
		case B_WORKSPACE_ACTIVATED:
			WorkspaceActivated(message->GetInt32("workspace", 0),
				message->GetBool("active", false));
			return;
		case B_SCREEN_CHANGED:
			ScreenChanged(message->GetRect("frame", fBackend->ScreenFrame()), B_RGB32);
			return;
		case kServerWindowExposed:
			fCanvas->NoteExposed(message->GetRect("frame", Bounds()));
			return;
		case kServerPing:
			fBackend->AnswerPing(fBackendWindow, message->GetInt64("serial", 0));
			return;
		case kMsgUpdate:
			fUpdatePosted.store(false);
			fDispatchedUpdate = true;
			return;
		case kMsgFrameDue:
			if (fFrameTimer != nullptr)
				fFrameTimer->SetInterval(kFrameTimerParked);
			fFrameDeferred.store(false);
			UpdateAndPresent();
			return;
		case _KIT_IDLE_PROBE_:
		{
			// A frame held back is work still to do.
			BMessage reply(B_REPLY);
			reply.AddBool("idle", CountQueuedMessages() == 0 && !fFrameDeferred.load());
			ReplyDelivery::SendReply(message, &reply);
			return;
		}
		case B_PULSE:
			if (target == this) {
				std::vector<BView*> pulsing;
				for (int32 i = 0; i < CountHandlers(); i++) {
					BView* view = dynamic_cast<BView*>(HandlerAt(i));
					if (view != NULL && (view->Flags() & B_PULSE_NEEDED) != 0)
						pulsing.push_back(view);
				}
				for (BView* view : pulsing)
					view->Pulse();
				return;
			}
			break;
		case B_SIMPLE_DATA:
		case B_MIME_DATA:
			if (target == this && message->HasPoint("_drop_point_")) {
				fInput->Dropped(message);
				return;
			}
			break;
		default:
			break;
	}
	BLooper::DispatchMessage(message, target);
}


void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


// Hooks that do nothing unless a subclass overrides them. FrameMoved and FrameResized come after
// the frame has changed, and WorkspacesChanged gets the old mask before the new one.
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WorkspacesChanged(uint32, uint32) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::WindowActivated(bool) {}
void BWindow::ScreenChanged(BRect, color_space) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}


void
BWindow::HandleActivated(bool active)
{
	fActive = active;
	WindowActivated(active);
	// Collected before any hook runs, because a hook may add or remove handlers and shift the
	// indices. A view that is no longer in this window when its turn comes is passed over.
	std::vector<BView*> views;
	for (int32 i = 0; i < CountHandlers(); i++) {
		if (BView* view = dynamic_cast<BView*>(HandlerAt(i)))
			views.push_back(view);
	}
	for (BView* view : views) {
		if (view->fWindow == this)
			view->WindowActivated(active);
	}
}


// fFrame may already hold the new position when MoveTo set it, so the hook depends on
// fReportedPosition. After MoveTo from (0, 0) to (100, 50) the posted message calls FrameMoved
// once; a further report of (100, 50) finds it reported.
void
BWindow::HandleMoved(BPoint leftTop)
{
	fFrame.OffsetTo(leftTop);
	if (leftTop == fReportedPosition)
		return;
	fReportedPosition = leftTop;
	FrameMoved(leftTop);
}


void
BWindow::HandleResized(float width, float height)
{
	// A size set through ResizeTo is in place by now; one that comes from the display is applied
	// here. It is not clamped to the limits, as the display has the final word.
	if (width != fFrame.Width() || height != fFrame.Height())
		ApplySize(width, height);
	if (width == fReportedWidth && height == fReportedHeight)
		return;
	fReportedWidth = width;
	fReportedHeight = height;
	FrameResized(width, height);
}


// #pragma mark - showing


void
BWindow::Show()
{
	if (fTornDown)
		return;
	// Calls are counted: a window hidden twice needs two calls to come back. An extra Show takes
	// the level to -1, and the next Hide then brings it to 0 without hiding the window.
	if (--fShowLevel == 0) {
		fBackend->Show(fBackendWindow);
		// Nothing is drawn while hidden, so the whole window is drawn anew.
		fTopView->Invalidate();
	}
	if (!fStarted) {
		// Set before UpdatePulse, which starts no runner for a window that has not been started.
		fStarted = true;
		UpdatePulse();
		Run();
	}
}


void
BWindow::Hide()
{
	if (fTornDown)
		return;
	// Only the step from 0 to 1 reaches the backend; deeper levels are just counted.
	if (fShowLevel++ == 0)
		fBackend->Hide(fBackendWindow);
}


bool
BWindow::IsHidden() const
{
	return fShowLevel > 0;
}


void
BWindow::Minimize(bool minimize)
{
	fMinimized = minimize;
	fBackend->Minimize(fBackendWindow, minimize);
}


bool
BWindow::IsMinimized() const
{
	return fMinimized;
}


void
BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}


// The window manager may place the zoomed window a little off the point asked for; its size tells
// that the window is still zoomed.
void
BWindow::Zoom()
{
	BRect screen = fBackend->UsableFrame(fBackendWindow);
	// The smallest of the screen, the zoom limit and the maximum, but not below the minimum: a
	// screen width of 1919 with a zoom limit of 800 gives 800, and a minimum of 900 would make it
	// 900.
	float width = std::max(fMinWidth, std::min({screen.Width(), fMaxZoomWidth, fMaxWidth}));
	float height = std::max(fMinHeight, std::min({screen.Height(), fMaxZoomHeight, fMaxHeight}));
	// A second zoom goes back. The saved frame is invalid until the window has been zoomed, and a
	// size changed since then makes this a fresh zoom that saves the new frame.
	if (fPreZoomFrame.IsValid() && fFrame.Width() == width && fFrame.Height() == height) {
		BRect before = fPreZoomFrame;
		fPreZoomFrame = BRect();
		Zoom(before.LeftTop(), before.Width(), before.Height());
		return;
	}
	fPreZoomFrame = fFrame;
	Zoom(screen.LeftTop(), width, height);
}


// Activation is the display's: it raises the window and gives it the keyboard. A window cannot
// give the focus away by itself, so Activate(false) leaves things as they are.
void
BWindow::Activate(bool active)
{
	if (active && !fTornDown)
		fBackend->Activate(fBackendWindow);
}


bool
BWindow::IsActive() const
{
	return fActive;
}


// The display tells the kit which window is active, not how the others stack; the active window
// is the front one.
bool
BWindow::IsFront() const
{
	return fActive;
}


status_t
BWindow::SendBehind(const BWindow* window)
{
	// The order is reached by raising the other window, so that one needs a backend window.
	if (window == NULL || window->fBackendWindow == 0)
		return B_BAD_VALUE;
	return fBackend->Raise(window->fBackendWindow);
}


// #pragma mark - views


void
BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}


bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}


int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}


BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}


// Looks below the top view and not at the top view itself, so the kit's own name for it is not
// found.
BView*
BWindow::FindView(const char* name) const
{
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		if (BView* found = fTopView->ChildAt(i)->FindView(name))
			return found;
	}
	return NULL;
}


// Null for a point outside the window and for bare background alike; callers that need a view fall
// back to fTopView.
BView*
BWindow::FindView(BPoint point) const
{
	if (!fTopView->fFrame.Contains(point))
		return NULL;
	BView* view = fTopView->ViewAt(point);
	return view != fTopView ? view : NULL;
}


BView*
BWindow::CurrentFocus() const
{
	return fInput->Focus();
}


BView*
BWindow::LastMouseMovedView() const
{
	return fInput->LastMouseMovedView();
}


void
BWindow::_ViewAttached(BView* view)
{
	fCanvas->ForgetPreparedView();
	if ((view->Flags() & B_PULSE_NEEDED) != 0) {
		fPulseViews++;
		UpdatePulse();
	}
}


// Forgets every reference into the subtree that leaves the window.
void
BWindow::_ViewDetached(BView* root)
{
	fCanvas->ForgetPreparedView();
	std::vector<BView*> stack{root};
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		for (BView* child : view->fChildren)
			stack.push_back(child);
		fInput->Forget(view);
		if ((view->Flags() & B_PULSE_NEEDED) != 0)
			fPulseViews--;
	}
	UpdatePulse();
}


void
BWindow::SetDefaultButton(BButton* button)
{
	fInput->SetDefaultButton(button);
}


BButton*
BWindow::DefaultButton() const
{
	return fInput->DefaultButton();
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, NULL);
}


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	fInput->Shortcuts().Add(key, modifiers, message, target);
}


void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	fInput->Shortcuts().Remove(key, modifiers);
}


bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	return fInput->Shortcuts().Has(key, modifiers);
}


void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fInput->SetKeyMenuBar(bar);
}


BMenuBar*
BWindow::KeyMenuBar() const
{
	return fInput->KeyMenuBar();
}


// #pragma mark - frame


BRect
BWindow::Frame() const
{
	return fFrame;
}


BRect
BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}


void
BWindow::MoveTo(BPoint where)
{
	if (where == fFrame.LeftTop())
		return;
	// The frame changes at once, so Frame is right immediately after the call. FrameMoved waits
	// for the posted message and so comes from the window's own message handling.
	fFrame.OffsetTo(where);
	fBackend->MoveWindow(fBackendWindow, where);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", where);
	PostMessage(&moved, this);
}


void
BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}


void
BWindow::ResizeTo(float width, float height)
{
	// std::clamp needs its lower bound not to exceed the upper one, which the inner max ensures:
	// with 200 and 100 as minimum and maximum, both bounds are 200.
	width = std::clamp(width, fMinWidth, std::max(fMinWidth, fMaxWidth));
	height = std::clamp(height, fMinHeight, std::max(fMinHeight, fMaxHeight));
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	ApplySize(width, height);
	fBackend->ResizeWindow(fBackendWindow, width, height);
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", width);
	resized.AddFloat("height", height);
	PostMessage(&resized, this);
}


void
BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}


void
BWindow::ApplySize(float width, float height)
{
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fCanvas->Resize(fFrame);
	fTopView->ResizeFrame(width, height);
	_Invalidate(Bounds());
}


void
BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	// Negative minimums become 0 and a maximum below its minimum is raised to it: 300 and 100 end
	// as 300 and 300.
	fMinWidth = std::max(0.0f, minWidth);
	fMaxWidth = std::max(fMinWidth, maxWidth);
	fMinHeight = std::max(0.0f, minHeight);
	fMaxHeight = std::max(fMinHeight, maxHeight);
	fBackend->SetSizeLimits(fBackendWindow, fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
	// Asking for the present size again puts it through the new limits; a window that already fits
	// is left alone.
	ResizeTo(fFrame.Width(), fFrame.Height());
}


void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight) const
{
	// Results the caller does not want may be null.
	if (minWidth != NULL)
		*minWidth = fMinWidth;
	if (maxWidth != NULL)
		*maxWidth = fMaxWidth;
	if (minHeight != NULL)
		*minHeight = fMinHeight;
	if (maxHeight != NULL)
		*maxHeight = fMaxHeight;
}


void
BWindow::SetZoomLimits(float maxWidth, float maxHeight)
{
	// Used by the next Zoom; the present size is not touched.
	fMaxZoomWidth = maxWidth;
	fMaxZoomHeight = maxHeight;
}


// #pragma mark - properties


void
BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
	fBackend->SetTitle(fBackendWindow, fTitle.String());
}


const char*
BWindow::Title() const
{
	return fTitle.String();
}


status_t
BWindow::SetType(window_type type)
{
	window_look look;
	window_feel feel;
	LookAndFeelOfType(type, &look, &feel);
	SetLook(look);
	SetFeel(feel);
	// SetLook and SetFeel each work the type out anew and may pass through B_UNTYPED_WINDOW on the
	// way, so the type is set last.
	fType = type;
	return B_OK;
}


window_type
BWindow::Type() const
{
	return fType;
}


status_t
BWindow::SetLook(window_look look)
{
	fLook = look;
	fType = TypeOfLookAndFeel(fLook, fFeel);
	return fBackend->SetLook(fBackendWindow, ServerLookFor(look));
}


window_look
BWindow::Look() const
{
	return fLook;
}


status_t
BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	fType = TypeOfLookAndFeel(fLook, fFeel);
	return fBackend->SetFeel(fBackendWindow, ServerFeelFor(feel));
}


window_feel
BWindow::Feel() const
{
	return fFeel;
}


status_t
BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	// The pop-up kind shares the backend's flags but is not among the kit's, so it is added again;
	// otherwise a change of flags would lose it.
	return fBackend->SetFlags(fBackendWindow, ServerFlagsFor(flags) | fPopUpKind);
}


void
BWindow::_SetPopUpKind(uint32 kind)
{
	fPopUpKind = kind;
	fBackend->SetFlags(fBackendWindow, ServerFlagsFor(fFlags) | fPopUpKind);
}


uint32
BWindow::Flags() const
{
	return fFlags;
}


void
BWindow::SetWorkspaces(uint32 workspaces)
{
	uint32 old = fWorkspaces;
	fWorkspaces = workspaces == B_CURRENT_WORKSPACE
		? 1u << fBackend->CurrentWorkspace() : workspaces;
	fBackend->SetWorkspaces(fBackendWindow,
		workspaces == B_ALL_WORKSPACES ? kServerAllWorkspaces : fWorkspaces);
	// The masks are compared after B_CURRENT_WORKSPACE has been resolved, so asking for the
	// workspace the window already has calls no hook.
	if (old != fWorkspaces)
		WorkspacesChanged(old, fWorkspaces);
}


uint32
BWindow::Workspaces() const
{
	return fWorkspaces;
}


// #pragma mark - updates


void
BWindow::UpdateIfNeeded()
{
	// Works for the window's own thread and for a thread that holds its lock; for others it does
	// nothing, as the views and regions are not theirs to touch.
	if (Thread() == find_thread(NULL) || (IsLocked() && LockingThread() == find_thread(NULL)))
		UpdateAndPresent();
}


// Tells of invalid areas alone: drawing that is finished but not yet presented does not count.
bool
BWindow::NeedsUpdate() const
{
	return fUpdateRegion.CountRects() > 0;
}


void
BWindow::DisableUpdates()
{
	fUpdatesDisabled++;
}


void
BWindow::EnableUpdates()
{
	// Calls nest, and only the last one asks for the drawing; one too many is ignored. exchange
	// returns the old flag, so just the first caller posts and the queue holds one update instead
	// of many.
	if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0 && NeedsUpdate()
		&& !fUpdatePosted.exchange(true))
		PostMessage(kMsgUpdate, this);
}


void
BWindow::BeginViewTransaction()
{
	DisableUpdates();
}


void
BWindow::EndViewTransaction()
{
	EnableUpdates();
}


void
BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate;
	// A running timer keeps its old rate, so it is dropped and UpdatePulse makes a new one. A rate
	// of 0 or less leaves the pulse off.
	fPulseRunner.reset();
	UpdatePulse();
}


bigtime_t
BWindow::PulseRate() const
{
	return fPulseRate;
}


void
BWindow::_PulseNeedChanged(bool needed)
{
	fPulseViews += needed ? 1 : -1;
	UpdatePulse();
}


void
BWindow::UpdatePulse()
{
	// The timer exists just while some attached view wants pulses, so an idle window is not woken
	// for nothing. A runner that already exists is kept, and its rhythm is not disturbed by
	// further views.
	bool wanted = fStarted && !fTornDown && fPulseViews > 0 && fPulseRate > 0;
	if (!wanted) {
		fPulseRunner.reset();
		return;
	}
	if (fPulseRunner == nullptr) {
		BMessage pulse(B_PULSE);
		fPulseRunner = std::make_unique<BMessageRunner>(BMessenger(this), &pulse, fPulseRate);
	}
}


// #pragma mark - coordinates


void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	// The frame is that of the content, so its left-top corner is the whole difference: with the
	// window at (100, 50), the point (10, 10) lies at (110, 60) on the screen.
	return point + fFrame.LeftTop();
}


void
BWindow::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BRect
BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}


void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fFrame.LeftTop();
}


void
BWindow::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-fFrame.LeftTop());
}


// #pragma mark - drawing


void
BWindow::_Invalidate(BRect rect)
{
	fUpdateRegion.Include(rect);
	// On the window's own thread the redraw follows the current message anyway, and a frame held
	// back draws everything invalid when it comes.
	if (Thread() != find_thread(NULL) && !fFrameDeferred.load() && !fUpdatePosted.exchange(true))
		PostMessage(kMsgUpdate, this);
}


// Another thread draws with the window locked, and often presents its drawing itself (Sync) before
// it lets go: only what it left unpresented needs the window's thread, which could not have shown
// it earlier anyway, as it waits for the lock.
void
BWindow::WillReleaseLock()
{
	if (Thread() != find_thread(NULL) && fCanvas->HasUnpresented() && !fFrameDeferred.load()
		&& !fUpdatePosted.exchange(true))
		PostMessage(kMsgUpdate, this);
}


void
BWindow::DispatchCompleted(bool queueEmpty)
{
	if (fTornDown)
		return;
	// What answers the user (a key, a click, a report) goes out as soon as the queue is empty;
	// only drawing asked for from other threads, and a busy queue, keep to the frame rate.
	const bool drawingFromElsewhere = fDispatchedUpdate;
	fDispatchedUpdate = false;
	switch (fPacer->AfterMessage(queueEmpty, drawingFromElsewhere, fFrameDeferred.load())) {
		case FramePacer::Step::kNow:
			UpdateAndPresent();
			break;
		case FramePacer::Step::kLater:
			DeferFrame();
			break;
		case FramePacer::Step::kLeave:
			break;
	}
}


void
BWindow::DeferFrame()
{
	if (fUpdatesDisabled > 0 || (!NeedsUpdate() && !fCanvas->HasUnpresented()))
		return;
	bigtime_t wait = std::max<bigtime_t>(fPacer->UntilDue(system_time()), 1);
	fFrameDeferred.store(true);
	// One timer per window, armed for each held-back frame and parked in between.
	if (fFrameTimer == nullptr) {
		BMessage due(kMsgFrameDue);
		fFrameTimer = std::make_unique<BMessageRunner>(BMessenger(this), &due, wait);
	} else
		fFrameTimer->SetInterval(wait);
}


void
BWindow::UpdateAndPresent()
{
	// A hidden window keeps what needs drawing; showing it invalidates everything anyway.
	if (fUpdatesDisabled > 0 || fTornDown || IsHidden())
		return;
	if (fUpdateRegion.CountRects() == 0 && !fCanvas->HasUnpresented())
		return;
	BRegion update(fUpdateRegion);
	fUpdateRegion.MakeEmpty();
	update.IntersectWith(Bounds());
	if (update.CountRects() > 0)
		DrawView(fTopView, update);
	fCanvas->Present(fBackendWindow, &update);
	fPacer->StartInterval(system_time());
	// Drawing may have invalidated more; make sure a message comes to draw it.
	if (fUpdateRegion.CountRects() > 0 && !fUpdatePosted.exchange(true))
		PostMessage(kMsgUpdate, this);
}


void
BWindow::DrawView(BView* view, const BRegion& update)
{
	if (view->fHideLevel > 0)
		return;
	BRegion visible = view->VisibleRegionInWindow();
	visible.IntersectWith(&update);
	if (visible.CountRects() == 0)
		return;
	BRect viewUpdate = view->ConvertFromWindow(visible.Frame());
	fCanvas->BeginUpdate(view, visible);
	view->DrawBackground(viewUpdate);
	if ((view->fFlags & B_WILL_DRAW) != 0)
		view->Draw(viewUpdate);
	fCanvas->EndUpdate();
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children)
		DrawView(child, update);
	if ((view->fFlags & (B_WILL_DRAW | B_DRAW_ON_CHILDREN))
			== (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) {
		fCanvas->BeginUpdate(view, visible);
		view->DrawAfterChildren(viewUpdate);
		fCanvas->EndUpdate();
	}
}


void
BWindow::Flush() const
{
	fCanvas->Flush(fBackendWindow);
}


// Also waits for the backend to finish presenting, even when Flush had nothing new to send.
void
BWindow::Sync() const
{
	Flush();
	fBackend->WaitPresented(fBackendWindow);
}
