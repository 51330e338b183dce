// A window is a looper: after Show its messages are dispatched on its own thread, with the window
// locked, and its views' hooks run there. Call its operations from another thread only with the
// window locked (Lock / Unlock); never wait for another looper while holding the lock.
#ifndef KIT_WINDOW_H
#define KIT_WINDOW_H

#include <atomic>
#include <memory>
#include <vector>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>
#include <Region.h>
#include <String.h>

class Backend;
class BackendListener;
class BButton;
class BMenuBar;
class BMessageRunner;
class BView;
class FramePacer;
class WindowCanvas;
class WindowInput;

// The display server's handle of a window, as its backend declares it.
typedef int32 backend_window;

// Kit-internal: a window answers this message with "idle" (bool), true when no other message
// waits behind it; the test desktop uses it to tell when windows are done.
enum : uint32 {
	_KIT_IDLE_PROBE_ = '_IPR'
};

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	// Kit-internal, for screen-saver hosts: a window that shows a saver
	// (Backend::CreateSaverWindow), over every monitor when foreign is 0, else drawing into the
	// foreign window. Its frame is the backend's; when the backend could not make it, the reason
	// goes to error and the window shows nothing.
	BWindow(const char* title, uint64 foreign, status_t* error);
	// Windows end through Quit; delete one directly only when it was never shown.
	~BWindow() override;

	// Closes the window for good: its views are detached and deleted, it leaves be_app's window
	// list and the window deletes itself, as a looper does. Call it with the window locked.
	void Quit() override;
	bool QuitRequested() override;
	void DispatchMessage(BMessage* message, BHandler* target) override;
	void MessageReceived(BMessage* message) override;

	// Hooks.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual void WorkspaceActivated(int32 workspace, bool active);
	virtual void WindowActivated(bool active);
	virtual void ScreenChanged(BRect screenFrame, color_space depth);
	virtual void MenusBeginning();
	virtual void MenusEnded();
	// Minimises (true) or restores the window; also called when the user minimises it.
	virtual void Minimize(bool minimize);
	// Moves and resizes the window to the zoomed frame.
	virtual void Zoom(BPoint origin, float width, float height);
	// Toggles between the frame the zoom limits and the screen allow and the frame before.
	void Zoom();

	// The first Show starts the window's thread. Show and Hide nest.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	bool IsMinimized() const;
	void Activate(bool active = true);
	bool IsActive() const;
	bool IsFront() const;
	status_t SendBehind(const BWindow* window);

	// The view tree: views added to the window hang under its top view, which fills its bounds.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	// The deepest visible view under a point in window coordinates.
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const;
	BView* LastMouseMovedView() const;

	// Enter with no other taker presses the default button.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;
	// Command+key sends the message (the window keeps it) to the target, or to the window.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers);
	// The menu bar that takes the window's menu shortcuts (the menu kit registers them through
	// AddShortcut with the bar as their target).
	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const;

	// The frame is the content's rectangle on screen, edges included; the bounds start at (0, 0).
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
		float* maxHeight) const;
	void SetZoomLimits(float maxWidth, float maxHeight);

	void SetTitle(const char* title);
	const char* Title() const;
	// A type sets look and feel together.
	status_t SetType(window_type type);
	window_type Type() const;
	status_t SetLook(window_look look);
	window_look Look() const;
	status_t SetFeel(window_feel feel);
	window_feel Feel() const;
	status_t SetFlags(uint32 flags);
	uint32 Flags() const;
	void SetWorkspaces(uint32 workspaces);
	uint32 Workspaces() const;

	// Redraws what is invalid now, when called on the window's thread.
	void UpdateIfNeeded();
	bool NeedsUpdate() const;
	void DisableUpdates();
	void EnableUpdates();
	void BeginViewTransaction();
	void EndViewTransaction();
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	// Presents what has been drawn; Sync also waits until the display has it.
	void Flush() const;
	void Sync() const;

	// Kit-internal: the display's handle of the window.
	backend_window _BackendWindow() const { return fBackendWindow; }
	// Kit-internal: what the window's views draw into.
	WindowCanvas* _Canvas() const { return fCanvas.get(); }
	// Kit-internal: where the window's input goes.
	WindowInput* _Input() const { return fInput.get(); }
	// Kit-internal: makes the window, before it shows, a pop-up of the display
	// (kServerPopUpMenu...).
	void _SetPopUpKind(uint32 kind);
	// Kit-internal, for the views: a view and its children entered or are leaving the window; a
	// view's need of pulses changed; a rectangle of the window needs drawing.
	void _ViewAttached(BView* view);
	void _ViewDetached(BView* root);
	void _PulseNeedChanged(bool needed);
	void _Invalidate(BRect rect);

protected:
	void DispatchCompleted(bool queueEmpty) override;
	void WillReleaseLock() override;

private:
	// Without withBackendWindow only the kit's side is built (a saver window's backend window is
	// made after it).
	void Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspaces, bool withBackendWindow = true);
	// The frame a saver window got from the backend.
	void TakeSaverFrame(BRect frame);
	void Teardown();
	void DeleteViews();

	void HandleActivated(bool active);
	void HandleMoved(BPoint leftTop);
	void HandleResized(float width, float height);
	void ApplySize(float width, float height);

	void UpdatePulse();

	// Drawing.
	void DeferFrame();
	void UpdateAndPresent();
	void DrawView(BView* view, const BRegion& update);

	Backend* fBackend;
	// Takes the display server's events for this window to its queue.
	std::unique_ptr<BackendListener> fEvents;
	backend_window fBackendWindow;
	std::unique_ptr<WindowCanvas> fCanvas;
	BView* fTopView;
	BString fTitle;
	BRect fFrame;
	window_type fType;
	window_look fLook;
	window_feel fFeel;
	uint32 fFlags;
	// The kind of pop-up the window is for the display, or 0.
	uint32 fPopUpKind;
	uint32 fWorkspaces;
	float fMinWidth;
	float fMaxWidth;
	float fMinHeight;
	float fMaxHeight;
	float fMaxZoomWidth;
	float fMaxZoomHeight;
	BRect fPreZoomFrame;
	BPoint fReportedPosition;
	float fReportedWidth;
	float fReportedHeight;
	int32 fShowLevel;
	bool fStarted;
	bool fMinimized;
	bool fActive;
	bool fTornDown;

	std::unique_ptr<WindowInput> fInput;

	BRegion fUpdateRegion;
	std::atomic<bool> fUpdatePosted;
	int32 fUpdatesDisabled;
	std::unique_ptr<FramePacer> fPacer;
	// A frame is due at the end of the current frame interval; until it comes, invalidating the
	// window asks for nothing more.
	std::atomic<bool> fFrameDeferred;
	// The message just dispatched only asked for drawing on behalf of another thread.
	bool fDispatchedUpdate;
	std::unique_ptr<BMessageRunner> fFrameTimer;

	bigtime_t fPulseRate;
	std::unique_ptr<BMessageRunner> fPulseRunner;
	int32 fPulseViews;
};

#endif
