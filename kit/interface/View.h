// Runs on its window's thread: call a view's operations with its window locked (LockLooper);
// its hooks are called on the window's thread with the window locked.
#ifndef KIT_VIEW_H
#define KIT_VIEW_H

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>
#include <Region.h>

class BBitmap;
class BMessage;
class BWindow;

// Transit codes of MouseMoved.
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

// Event masks and options of SetMouseEventMask.
enum : uint32 {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002
};

enum : uint32 {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
	B_FULL_POINTER_HISTORY = 0x00000008
};

// Options of SetViewBitmap.
enum : uint32 {
	B_TILE_BITMAP_X = 0x00000001,
	B_TILE_BITMAP_Y = 0x00000002,
	B_TILE_BITMAP = 0x00000003
};

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Deletes the children; the view must be removed from its window first.
	~BView() override;

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void Draw(BRect updateRect);
	virtual void DrawAfterChildren(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// The default moves the keyboard focus on B_TAB and presses the window's default button on
	// B_ENTER; views that take other keys pass the rest here.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	virtual void Pulse();
	// Messages the view does not take go to its parent, and from a top view to its window.
	void MessageReceived(BMessage* message) override;
	virtual void MakeFocus(bool focus = true);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// The view tree.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	// Null for a view that hangs directly in its window.
	BView* Parent() const;
	BView* FindView(const char* name) const;
	BWindow* Window() const;
	bool IsFocus() const;

	// Geometry. The frame is in the parent's coordinates; the bounds in the view's own, their
	// left-top corner being the scrolling position.
	BRect Frame() const;
	BRect Bounds() const;
	virtual void ScrollTo(BPoint where);
	void ScrollTo(float x, float y);
	void ScrollBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	uint32 ResizingMode() const;
	virtual void SetResizingMode(uint32 mode);
	uint32 Flags() const;
	virtual void SetFlags(uint32 flags);
	virtual void Show();
	virtual void Hide();
	// True while the view or one of its parents is hidden.
	bool IsHidden() const;
	bool IsHidden(const BView* lookingFrom) const;

	void ConvertToParent(BPoint* point) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertToParent(BRect* rect) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertFromParent(BPoint* point) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertFromParent(BRect* rect) const;
	BRect ConvertFromParent(BRect rect) const;
	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	// Window coordinates: those of the window's content, (0, 0) at its left-top pixel.
	BPoint ConvertToWindow(BPoint point) const;
	BRect ConvertToWindow(BRect rect) const;
	BPoint ConvertFromWindow(BPoint point) const;
	BRect ConvertFromWindow(BRect rect) const;

	// Input.
	// B_POINTER_EVENTS: every pointer event goes to this view until all mouse buttons are up. The
	// window's keyboard focus stays where it is meanwhile, so the options change nothing more.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
	// The pointer in view coordinates and the buttons held, as the display has them now.
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);

	// Drawing state.
	virtual void SetViewColor(rgb_color color);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ViewColor() const;
	virtual void SetHighColor(rgb_color color);
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color HighColor() const;
	virtual void SetLowColor(rgb_color color);
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color LowColor() const;
	virtual void SetPenSize(float size);
	float PenSize() const;
	virtual void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction);
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void MovePenTo(BPoint where);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;

	// Drawing. Outside Draw the drawing shows once the window's message is done (or at Flush).
	void StrokeLine(BPoint to, const pattern& p = B_SOLID_HIGH);
	void StrokeLine(BPoint from, BPoint to, const pattern& p = B_SOLID_HIGH);
	void BeginLineArray(int32 count);
	void AddLine(BPoint from, BPoint to, rgb_color color);
	void EndLineArray();
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillRegion(BRegion* region, const pattern& p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
		const pattern& p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, const pattern& p = B_SOLID_HIGH);
	// Text in the high colour with its baseline starting at the pen (or the point); the pen moves
	// to the end of the text.
	void DrawString(const char* string);
	void DrawString(const char* string, BPoint where);
	void DrawString(const char* string, int32 length);
	void DrawString(const char* string, int32 length, BPoint where);
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect dstRect);
	void DrawBitmap(const BBitmap* bitmap, BRect srcRect, BRect dstRect);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect dstRect);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect srcRect, BRect dstRect);
	void CopyBits(BRect src, BRect dst);
	// The bitmap is drawn behind the view's drawing instead of the view colour; the view keeps a
	// copy. followFlags are B_FOLLOW_* rules for where dst sits when the view resizes.
	void SetViewBitmap(const BBitmap* bitmap, BRect srcRect, BRect dstRect,
		uint32 followFlags = B_FOLLOW_LEFT_TOP, uint32 options = B_TILE_BITMAP);
	void SetViewBitmap(const BBitmap* bitmap, uint32 followFlags = B_FOLLOW_LEFT_TOP,
		uint32 options = B_TILE_BITMAP);
	void ClearViewBitmap();

	void Invalidate();
	void Invalidate(BRect rect);
	// The view's visible area (view coordinates), limited by ConstrainClippingRegion.
	void GetClippingRegion(BRegion* region) const;
	// Null lifts the limit.
	void ConstrainClippingRegion(BRegion* region);
	void Sync() const;
	void Flush() const;

	// Kit-internal: a scroll bar follows its target's scrolling. A watcher removes itself before
	// it goes away.
	void _AddScrollWatcher(BView* watcher);
	void _RemoveScrollWatcher(BView* watcher);
	// Kit-internal: true while the window draws this view in an update, on its painted
	// background; false for a Draw called directly.
	bool _IsDrawingUpdate() const;

protected:
	// Kit-internal: called on each watcher after the watched view scrolled to where.
	virtual void _WatchedViewScrolled(BView* target, BPoint where);

private:
	friend class BWindow;
	friend class WindowInput;

	struct LineArrayEntry {
		BPoint from;
		BPoint to;
		rgb_color color;
	};

	struct ViewBitmap {
		std::vector<uint8> bits;
		color_space space;
		int32 bytesPerRow;
		BRect bounds;
		BRect src;
		BRect dst;
		uint32 followFlags;
		uint32 options;
		BRect boundsWhenSet;
	};

	void ScrollByWheel(BMessage* wheel);
	void AttachTo(BWindow* window);
	void CallAttachedHooks();
	void CallAllAttachedHooks();
	void DetachFrom();
	void CallDetachedHooks();
	void CallAllDetachedHooks();
	void ParentResized(float dx, float dy);
	void MoveFrame(BPoint leftTop);
	void ResizeFrame(float width, float height);
	void InvalidateInParent();
	BView* TopLevelParent() const;
	BView* ViewAt(BPoint parentPoint);
	void CollectNavigable(std::vector<BView*>* views);

	// Where view coordinate (0, 0) lies in the window, and the view's visible area there.
	BPoint OriginInWindow() const;
	BRegion VisibleRegionInWindow() const;
	// Where the view may draw now: visible, not under its children, within its own limit and
	// the update being drawn.
	BRegion ClippingInWindow() const;
	// Readies the window's painter for this view; false when nothing can be drawn.
	bool PrepareToDraw() const;
	void NoteDrawn(BRect viewRect) const;
	void DrawBackground(BRect viewUpdate);
	void DrawBitmapInto(const BBitmap* bitmap, BRect srcRect, BRect dstRect);

	BWindow* fWindow;
	BView* fParent;
	std::vector<BView*> fChildren;
	BRect fFrame;
	BPoint fScroll;
	uint32 fResizingMode;
	uint32 fFlags;
	int32 fHideLevel;
	bool fIsTopView;

	rgb_color fViewColor;
	rgb_color fHighColor;
	rgb_color fLowColor;
	float fPenSize;
	drawing_mode fDrawingMode;
	source_alpha fSourceAlpha;
	alpha_function fAlphaFunction;
	BFont fFont;
	BPoint fPenLocation;
	ViewBitmap* fViewBitmap;
	BRegion* fUserClipping;
	std::vector<LineArrayEntry>* fLineArray;
	std::vector<BView*> fScrollWatchers;
};

#endif
