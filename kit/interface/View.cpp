#include "View.h"

#include <algorithm>
#include <cstring>

#include <Backend.h>
#include <Bitmap.h>
#include <Message.h>
#include <Painter.h>
#include <ScrollBar.h>
#include <ServerFont.h>
#include <Window.h>

#include "ServerLink.h"
#include "WindowCanvas.h"
#include "WindowInput.h"

namespace {

// The painter of an attached view's window, prepared for the view by PrepareToDraw.
Painter*
PainterOf(const BWindow* window)
{
	return window->_Canvas()->GetPainter();
}

// How far an edge moves for a rule of the resizing mode when the parent grows by delta.
float
EdgeShift(uint32 rule, uint32 fallback, float delta)
{
	// A rule of 0 means the mode names none for this edge. For a delta of 10, a right or bottom
	// rule gives 10, the centre 5, and left or top 0.
	if (rule == 0)
		rule = fallback;
	switch (rule) {
		case _VIEW_RIGHT_:
		case _VIEW_BOTTOM_:
			return delta;
		case _VIEW_CENTER_:
			return delta / 2;
		default:
			return 0;
	}
}

}


BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fWindow(NULL),
	fParent(NULL),
	fFrame(frame),
	fScroll(0, 0),
	fResizingMode(resizingMode),
	fFlags(flags),
	fHideLevel(0),
	fIsTopView(false),
	fViewColor(make_color(255, 255, 255)),
	fHighColor(make_color(0, 0, 0)),
	fLowColor(make_color(255, 255, 255)),
	fPenSize(1.0f),
	fDrawingMode(B_OP_COPY),
	fSourceAlpha(B_PIXEL_ALPHA),
	fAlphaFunction(B_ALPHA_OVERLAY),
	fFont(be_plain_font),
	fViewBitmap(NULL),
	fUserClipping(NULL),
	fLineArray(NULL)
{
}


// Leaving the parent runs the detach hooks if the view is in a window. The subclass part is
// already destroyed by then, so for this view the calls reach BView's empty hooks; a subclass that
// relies on its own must be removed before it is deleted. The children are still whole and get
// theirs.
BView::~BView()
{
	if (fParent != NULL)
		fParent->RemoveChild(this);
	// RemoveChild shortens the list, which ends the loop, and clears the child's fParent, so the
	// child's destructor has no parent left to leave.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		RemoveChild(child);
		delete child;
	}
	delete fViewBitmap;
	delete fUserClipping;
	delete fLineArray;
}


void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::DrawAfterChildren(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}
void BView::Pulse() {}


void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	if (fWindow != NULL)
		fWindow->_Input()->KeyNotTaken(bytes, numBytes);
}


void
BView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		ScrollByWheel(message);
		return;
	}
	BHandler::MessageReceived(message);
}


// The wheel turns the scroll bars that follow this view; a view without them hands the wheel to
// its parent, so that turning it over a scroll view's page or frame scrolls the page.
void
BView::ScrollByWheel(BMessage* wheel)
{
	BScrollBar* vertical = NULL;
	BScrollBar* horizontal = NULL;
	for (BView* watcher : fScrollWatchers) {
		// If several bars of one orientation watch this view, the one registered last is turned.
		if (BScrollBar* bar = dynamic_cast<BScrollBar*>(watcher))
			(bar->Orientation() == B_VERTICAL ? vertical : horizontal) = bar;
	}
	if (vertical == NULL && horizontal == NULL) {
		// Handing on the whole message lets a parent's own MessageReceived take it first. At the
		// root of the tree the wheel is dropped.
		if (fParent != NULL)
			fParent->MessageReceived(wheel);
		return;
	}
	const float dx = wheel->GetFloat("be:wheel_delta_x", 0);
	const float dy = wheel->GetFloat("be:wheel_delta_y", 0);
	// Without a vertical bar the plain wheel turns the horizontal one, as desktop toolkits do.
	if (vertical != NULL)
		vertical->_ScrollByWheel(dy);
	// With deltas of 1 across and 3 down, a horizontal bar beside a vertical one gets 1, while a
	// horizontal bar alone gets 4.
	if (horizontal != NULL)
		horizontal->_ScrollByWheel(vertical != NULL ? dx : dx + dy);
}


void
BView::MakeFocus(bool focus)
{
	if (fWindow == NULL)
		return;
	WindowInput* input = fWindow->_Input();
	if (focus)
		input->SetFocus(this);
	else if (input->Focus() == this)
		input->SetFocus(NULL, false);
}


// The default is the present size, so ResizeToPreferred changes nothing unless a subclass
// overrides this. Either pointer may be NULL.
void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fFrame.Width();
	if (height != NULL)
		*height = fFrame.Height();
}


void
BView::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


// #pragma mark - the view tree


void
BView::AddChild(BView* child, BView* before)
{
	// A view that already has a parent isn't moved over: it must be removed there first, or this
	// call does nothing.
	if (child == NULL || child->fParent != NULL || child == this)
		return;
	// If before is NULL or not a child, find returns end() and the new child goes last, which puts
	// it on top of its siblings.
	auto at = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(at, child);
	child->fParent = this;
	// Outside a window only the links are made. The child gets its window later, when AttachTo
	// comes down the tree from an ancestor.
	if (fWindow == NULL)
		return;
	// The whole subtree gets its window and handlers before the first hook runs, so a hook can use
	// any view below it. AttachedToWindow then goes from parents to children, and AllAttached from
	// children to parents.
	child->AttachTo(fWindow);
	child->CallAttachedHooks();
	child->CallAllAttachedHooks();
	child->InvalidateInParent();
}


bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || child->fParent != this)
		return false;
	if (fWindow != NULL) {
		child->InvalidateInParent();
		fWindow->_ViewDetached(child);
		child->CallDetachedHooks();
		child->CallAllDetachedHooks();
		child->DetachFrom();
	}
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = NULL;
	return true;
}


bool
BView::RemoveSelf()
{
	return fParent != NULL && fParent->RemoveChild(this);
}


int32
BView::CountChildren() const
{
	return (int32)fChildren.size();
}


BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fChildren[index];
}


BView*
BView::NextSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	// Having fParent set and being in its fChildren go together, so the search finds this view.
	auto at = std::find(siblings.begin(), siblings.end(), this);
	return at + 1 < siblings.end() ? *(at + 1) : NULL;
}


BView*
BView::PreviousSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	return at != siblings.begin() ? *(at - 1) : NULL;
}


BView*
BView::Parent() const
{
	// The top view is kept from callers: a view directly below it seems to have no parent. Walks
	// inside this class read fParent instead, so that they include it where needed.
	return fParent != NULL && !fParent->fIsTopView ? fParent : NULL;
}


// Searches depth first, starting with this view, so among equal names a parent comes before its
// children and an earlier child's subtree before a later one's.
BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	if (Name() != NULL && std::strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}


BWindow*
BView::Window() const
{
	return fWindow;
}


bool
BView::IsFocus() const
{
	return fWindow != NULL && fWindow->CurrentFocus() == this;
}


void
BView::AttachTo(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	SetNextHandler(fParent != NULL ? static_cast<BHandler*>(fParent) : window);
	window->_ViewAttached(this);
	for (BView* child : fChildren)
		child->AttachTo(window);
}


void
BView::CallAttachedHooks()
{
	AttachedToWindow();
	// A hook may add or remove children. An index with the size read afresh each time survives
	// that, where an iterator could be left dangling.
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAttachedHooks();
}


void
BView::CallAllAttachedHooks()
{
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAllAttachedHooks();
	AllAttached();
}


void
BView::DetachFrom()
{
	for (BView* child : fChildren)
		child->DetachFrom();
	fWindow->RemoveHandler(this);
	SetNextHandler(NULL);
	fWindow = NULL;
}


void
BView::CallDetachedHooks()
{
	DetachedFromWindow();
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallDetachedHooks();
}


void
BView::CallAllDetachedHooks()
{
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAllDetachedHooks();
	AllDetached();
}


// Finds the deepest visible view under a point given in this view's coordinates. Child frames are
// in those same coordinates, so they are compared directly, and the point is converted only on the
// way down. This view's own bounds aren't tested: a point that hits no child returns this view.
BView*
BView::ViewAt(BPoint where)
{
	// Later children lie on top of earlier ones.
	for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child) {
		if ((*child)->fHideLevel <= 0 && (*child)->fFrame.Contains(where))
			return (*child)->ViewAt((*child)->ConvertFromParent(where));
	}
	return this;
}


// Lists a parent before its children and siblings in child order. A hidden view leaves out its
// whole subtree, whatever the hide levels below it.
void
BView::CollectNavigable(std::vector<BView*>* views)
{
	if (fHideLevel > 0)
		return;
	if ((fFlags & B_NAVIGABLE) != 0)
		views->push_back(this);
	for (BView* child : fChildren)
		child->CollectNavigable(views);
}


// #pragma mark - geometry


BRect
BView::Frame() const
{
	return fFrame;
}


BRect
BView::Bounds() const
{
	// Scrolling moves the bounds and leaves the frame alone: a view 200 wide and 50 high, scrolled
	// to (0, 100), has bounds from (0, 100) to (200, 150).
	return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}


void
BView::ScrollTo(BPoint where)
{
	if (where == fScroll)
		return;
	fScroll = where;
	if (fWindow != NULL) {
		fWindow->_Canvas()->ForgetPreparedView();
		Invalidate();
	}
	std::vector<BView*> watchers = fScrollWatchers;
	for (BView* watcher : watchers)
		watcher->_WatchedViewScrolled(this, where);
}


// Watchers are kept as plain pointers that ScrollTo calls through, so one must be taken out with
// _RemoveScrollWatcher before it is deleted. Adding it twice still leaves one entry.
void
BView::_AddScrollWatcher(BView* watcher)
{
	if (watcher != NULL && std::find(fScrollWatchers.begin(), fScrollWatchers.end(), watcher)
			== fScrollWatchers.end())
		fScrollWatchers.push_back(watcher);
}


void
BView::_RemoveScrollWatcher(BView* watcher)
{
	fScrollWatchers.erase(std::remove(fScrollWatchers.begin(), fScrollWatchers.end(), watcher),
		fScrollWatchers.end());
}


void
BView::_WatchedViewScrolled(BView*, BPoint)
{
}


void
BView::ScrollTo(float x, float y)
{
	ScrollTo(BPoint(x, y));
}


void
BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}


void
BView::MoveTo(BPoint where)
{
	MoveFrame(where);
}


void
BView::MoveTo(float x, float y)
{
	MoveFrame(BPoint(x, y));
}


void
BView::MoveBy(float dx, float dy)
{
	MoveFrame(BPoint(fFrame.left + dx, fFrame.top + dy));
}


void
BView::ResizeTo(float width, float height)
{
	ResizeFrame(width, height);
}


void
BView::ResizeBy(float dx, float dy)
{
	ResizeFrame(fFrame.Width() + dx, fFrame.Height() + dy);
}


uint32
BView::ResizingMode() const
{
	return fResizingMode;
}


void
BView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}


uint32
BView::Flags() const
{
	return fFlags;
}


void
BView::SetFlags(uint32 flags)
{
	uint32 old = fFlags;
	fFlags = flags;
	if (fWindow != NULL && ((old ^ flags) & B_PULSE_NEEDED) != 0) {
		fWindow->_PulseNeedChanged((flags & B_PULSE_NEEDED) != 0);
	}
	if (fWindow != NULL && ((old ^ flags) & B_DRAW_ON_CHILDREN) != 0)
		fWindow->_Canvas()->ForgetPreparedView();
}


void
BView::Show()
{
	if (--fHideLevel == 0 && fWindow != NULL) {
		fWindow->_Canvas()->ForgetPreparedView();
		InvalidateInParent();
	}
}


void
BView::Hide()
{
	if (fHideLevel++ == 0 && fWindow != NULL) {
		InvalidateInParent();
		fWindow->_Canvas()->ForgetPreparedView();
		for (BView* view = fWindow->CurrentFocus(); view != NULL; view = view->fParent) {
			if (view == this) {
				fWindow->_Input()->SetFocus(NULL);
				break;
			}
		}
	}
}


bool
BView::IsHidden() const
{
	if (IsHidden(NULL))
		return true;
	return fWindow != NULL && fWindow->IsHidden();
}


bool
BView::IsHidden(const BView* lookingFrom) const
{
	// The hide level of lookingFrom itself still counts, since it is tested before the walk stops
	// there. With NULL the walk goes up to the top view, whose own level is not looked at.
	for (const BView* view = this; view != NULL && !view->fIsTopView; view = view->fParent) {
		if (view->fHideLevel > 0)
			return true;
		if (view == lookingFrom)
			break;
	}
	return false;
}


void
BView::MoveFrame(BPoint leftTop)
{
	if (leftTop == fFrame.LeftTop())
		return;
	InvalidateInParent();
	fFrame.OffsetTo(leftTop);
	if (fWindow != NULL) {
		fWindow->_Canvas()->ForgetPreparedView();
		InvalidateInParent();
	}
	if ((fFlags & B_FRAME_EVENTS) != 0)
		FrameMoved(leftTop);
}


void
BView::ResizeFrame(float width, float height)
{
	float dx = width - fFrame.Width();
	float dy = height - fFrame.Height();
	if (dx == 0 && dy == 0)
		return;
	InvalidateInParent();
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->ParentResized(dx, dy);
	if (fWindow != NULL) {
		fWindow->_Canvas()->ForgetPreparedView();
		InvalidateInParent();
	}
	if ((fFlags & B_FRAME_EVENTS) != 0)
		FrameResized(width, height);
}


void
BView::ParentResized(float dx, float dy)
{
	// The resizing mode packs four rules of four bits each: from the high end top, left, bottom
	// and right. Each says which edge or centre of the parent that side follows.
	uint32 top = (fResizingMode >> 12) & 0xf;
	uint32 left = (fResizingMode >> 8) & 0xf;
	uint32 bottom = (fResizingMode >> 4) & 0xf;
	uint32 right = fResizingMode & 0xf;
	float leftShift = EdgeShift(left, _VIEW_LEFT_, dx);
	// A right side without a rule follows the left side's rule, and a bottom without one the
	// top's, so such a view keeps its size.
	float rightShift = EdgeShift(right, left, dx);
	float topShift = EdgeShift(top, _VIEW_TOP_, dy);
	float bottomShift = EdgeShift(bottom, top, dy);
	if (leftShift != 0 || topShift != 0)
		MoveFrame(BPoint(fFrame.left + leftShift, fFrame.top + topShift));
	// The move has already applied the left and top shifts, so only the difference is left for the
	// size. If the parent grows by 10, a view following left and right has shifts 0 and 10 and
	// becomes 10 wider; one following the right edge with both sides has 10 and 10 and only moves.
	if (rightShift != leftShift || bottomShift != topShift) {
		ResizeFrame(fFrame.Width() + rightShift - leftShift,
			fFrame.Height() + bottomShift - topShift);
	}
}


void
BView::InvalidateInParent()
{
	if (fWindow == NULL || fParent == NULL)
		return;
	// The frame is in the parent's coordinates. Going through the parent also works for a view
	// that has just been hidden, whose own visible region is empty.
	fParent->Invalidate(fFrame);
}


void
BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}


BPoint
BView::ConvertToParent(BPoint point) const
{
	// With the frame at (20, 10) and scrolled to (0, 50), the view's point (5, 55) is (25, 15) in
	// the parent. ConvertFromParent takes the same steps backwards.
	return point - fScroll + fFrame.LeftTop();
}


void
BView::ConvertToParent(BRect* rect) const
{
	*rect = ConvertToParent(*rect);
}


BRect
BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop() - fScroll);
}


void
BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}


BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fScroll;
}


void
BView::ConvertFromParent(BRect* rect) const
{
	*rect = ConvertFromParent(*rect);
}


BRect
BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(fScroll - fFrame.LeftTop());
}


BPoint
BView::ConvertToWindow(BPoint point) const
{
	// Stops below the top view, so that view's coordinates count as the window's.
	for (const BView* view = this; view != NULL && !view->fIsTopView; view = view->fParent)
		point = view->ConvertToParent(point);
	return point;
}


BRect
BView::ConvertToWindow(BRect rect) const
{
	// Views are shifted against each other but not scaled, so where the origin ends up is the
	// offset for a whole rectangle. The conversions back subtract the same offset.
	return rect.OffsetByCopy(ConvertToWindow(B_ORIGIN));
}


BPoint
BView::ConvertFromWindow(BPoint point) const
{
	return point - ConvertToWindow(B_ORIGIN);
}


BRect
BView::ConvertFromWindow(BRect rect) const
{
	return rect.OffsetByCopy(-ConvertToWindow(B_ORIGIN));
}


void
BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BPoint
BView::ConvertToScreen(BPoint point) const
{
	point = ConvertToWindow(point);
	// A view without a window has no place on the screen, so its result stays as ConvertToWindow
	// left it.
	return fWindow != NULL ? fWindow->ConvertToScreen(point) : point;
}


void
BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BRect
BView::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(ConvertToScreen(B_ORIGIN));
}


void
BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BPoint
BView::ConvertFromScreen(BPoint point) const
{
	return point - ConvertToScreen(B_ORIGIN);
}


void
BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


BRect
BView::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-ConvertToScreen(B_ORIGIN));
}


// #pragma mark - input


status_t
BView::SetMouseEventMask(uint32 mask, uint32)
{
	if (fWindow == NULL)
		return B_ERROR;
	if ((mask & B_POINTER_EVENTS) != 0)
		fWindow->_Input()->SetMouseHolder(this);
	return B_OK;
}


void
BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
	BPoint screenWhere;
	uint32 held = 0;
	// When the pointer can't be read, no button is reported as held, so a loop waiting for the
	// release comes to an end.
	if (ServerLink::Get()->GetPointer(&screenWhere, &held) != B_OK)
		held = 0;
	if (location != NULL)
		*location = ConvertFromScreen(screenWhere);
	if (buttons != NULL)
		*buttons = held;
}


// #pragma mark - drawing state


void
BView::SetViewColor(rgb_color color)
{
	// Unlike the high and low colours, which count only for later drawing, the view colour is the
	// background already on screen, so a change repaints the view.
	if (fViewColor == color)
		return;
	fViewColor = color;
	if (fWindow != NULL)
		Invalidate();
}


void
BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::ViewColor() const
{
	return fViewColor;
}


void
BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}


void
BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::HighColor() const
{
	return fHighColor;
}


void
BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}


void
BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::LowColor() const
{
	return fLowColor;
}


void
BView::SetPenSize(float size)
{
	fPenSize = size;
}


float
BView::PenSize() const
{
	return fPenSize;
}


void
BView::SetDrawingMode(drawing_mode mode)
{
	fDrawingMode = mode;
}


drawing_mode
BView::DrawingMode() const
{
	return fDrawingMode;
}


void
BView::SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction)
{
	fSourceAlpha = sourceAlpha;
	fAlphaFunction = alphaFunction;
}


void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	fFont.SetTo(*font, mask);
	// The view draws in it, most likely soon after its window is built.
	fFont.ServerFontOf().PrepareAhead();
}


void
BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fFont;
}


void
BView::SetFontSize(float size)
{
	fFont.SetSize(size);
}


void
BView::GetFontHeight(font_height* height) const
{
	fFont.GetHeight(height);
}


float
BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}


float
BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}


void
BView::MovePenTo(BPoint where)
{
	fPenLocation = where;
}


void
BView::MovePenTo(float x, float y)
{
	fPenLocation.Set(x, y);
}


void
BView::MovePenBy(float dx, float dy)
{
	fPenLocation += BPoint(dx, dy);
}


BPoint
BView::PenLocation() const
{
	return fPenLocation;
}


// #pragma mark - drawing


BPoint
BView::OriginInWindow() const
{
	return ConvertToWindow(B_ORIGIN);
}


BRegion
BView::VisibleRegionInWindow() const
{
	if (fWindow == NULL || IsHidden(NULL))
		return BRegion();
	BRect visible = ConvertToWindow(Bounds());
	// Cuts the bounds down by those of each ancestor, the top view included, all in window
	// coordinates. Siblings lying on top are not taken out.
	for (const BView* view = fParent; view != NULL; view = view->fParent)
		visible = visible & view->ConvertToWindow(view->Bounds());
	return visible.IsValid() ? BRegion(visible) : BRegion();
}


BRegion
BView::ClippingInWindow() const
{
	BRegion clip = VisibleRegionInWindow();
	if ((fFlags & B_DRAW_ON_CHILDREN) == 0) {
		for (const BView* child : fChildren) {
			if (child->fHideLevel <= 0)
				clip.Exclude(child->ConvertToWindow(child->Bounds()));
		}
	}
	if (fUserClipping != NULL) {
		BRegion user(*fUserClipping);
		user.OffsetBy(OriginInWindow());
		clip.IntersectWith(&user);
	}
	if (fWindow != NULL && fWindow->_Canvas()->IsUpdating(this))
		clip.IntersectWith(&fWindow->_Canvas()->UpdateClip());
	return clip;
}


// Sets the painter's origin and clipping for this view, unless it is set for it already, and
// hands it the view's drawing state.
bool
BView::PrepareToDraw() const
{
	if (fWindow == NULL)
		return false;
	WindowCanvas* canvas = fWindow->_Canvas();
	if (!canvas->IsPreparedFor(this))
		canvas->PrepareFor(this, OriginInWindow(), ClippingInWindow());
	Painter* painter = canvas->GetPainter();
	painter->SetHighColor(fHighColor);
	painter->SetLowColor(fLowColor);
	painter->SetPenSize(fPenSize);
	painter->SetDrawingMode(fDrawingMode);
	painter->SetBlendingMode(fSourceAlpha, fAlphaFunction);
	return true;
}


bool
BView::_IsDrawingUpdate() const
{
	return fWindow != NULL && fWindow->_Canvas()->IsUpdating(this);
}


// Drawing outside an update is presented after the window's current message.
void
BView::NoteDrawn(BRect viewRect) const
{
	WindowCanvas* canvas = fWindow->_Canvas();
	if (canvas->IsUpdating(this))
		return;
	float margin = fPenSize + 1;
	canvas->NoteDrawn(ConvertToWindow(viewRect).InsetByCopy(-margin, -margin));
}


void
BView::StrokeLine(BPoint to, const pattern& p)
{
	StrokeLine(fPenLocation, to, p);
}


void
BView::StrokeLine(BPoint from, BPoint to, const pattern& p)
{
	fPenLocation = to;
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokeLine(from, to, p);
	NoteDrawn(BRect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
		std::max(from.y, to.y)));
}


void
BView::BeginLineArray(int32 count)
{
	// Beginning again without EndLineArray drops the lines collected so far.
	delete fLineArray;
	fLineArray = new std::vector<LineArrayEntry>();
	// The count only reserves room: AddLine takes more than that, and a negative count is treated
	// as 0.
	fLineArray->reserve(std::max<int32>(count, 0));
}


void
BView::AddLine(BPoint from, BPoint to, rgb_color color)
{
	if (fLineArray != NULL)
		fLineArray->push_back(LineArrayEntry{from, to, color});
}


void
BView::EndLineArray()
{
	if (fLineArray == NULL)
		return;
	std::vector<LineArrayEntry>* lines = fLineArray;
	fLineArray = NULL;
	rgb_color high = fHighColor;
	for (const LineArrayEntry& line : *lines) {
		// StrokeLine draws in fHighColor, so each line lends it its colour, and the caller's is
		// put back after the loop. The pen is left at the end of the last line.
		fHighColor = line.color;
		StrokeLine(line.from, line.to, B_SOLID_HIGH);
	}
	fHighColor = high;
	delete lines;
}


void
BView::StrokeRect(BRect rect, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokeRect(rect, p);
	NoteDrawn(rect);
}


void
BView::FillRect(BRect rect, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->FillRect(rect, p);
	NoteDrawn(rect);
}


void
BView::FillRegion(BRegion* region, const pattern& p)
{
	if (region == NULL)
		return;
	for (int32 i = 0; i < region->CountRects(); i++)
		FillRect(region->RectAt(i), p);
}


void
BView::InvertRect(BRect rect)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->InvertRect(rect);
	NoteDrawn(rect);
}


void
BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokeRoundRect(rect, xRadius, yRadius, p);
	NoteDrawn(rect);
}


void
BView::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->FillRoundRect(rect, xRadius, yRadius, p);
	NoteDrawn(rect);
}


void
BView::StrokeEllipse(BRect rect, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokeEllipse(rect, p);
	NoteDrawn(rect);
}


void
BView::FillEllipse(BRect rect, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->FillEllipse(rect, p);
	NoteDrawn(rect);
}


void
BView::StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokeArc(rect, startAngle, arcAngle, p);
	NoteDrawn(rect);
}


void
BView::FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->FillArc(rect, startAngle, arcAngle, p);
	NoteDrawn(rect);
}


static BRect
BoundsOfPoints(const BPoint* points, int32 count)
{
	// Needs at least one point; both polygon methods turn away a count of 0 or less before they
	// call this.
	BRect bounds(points[0], points[0]);
	for (int32 i = 1; i < count; i++) {
		bounds.left = std::min(bounds.left, points[i].x);
		bounds.top = std::min(bounds.top, points[i].y);
		bounds.right = std::max(bounds.right, points[i].x);
		bounds.bottom = std::max(bounds.bottom, points[i].y);
	}
	return bounds;
}


void
BView::StrokePolygon(const BPoint* points, int32 count, bool closed, const pattern& p)
{
	if (points == NULL || count <= 0 || !PrepareToDraw())
		return;
	PainterOf(fWindow)->StrokePolygon(points, count, closed, p);
	NoteDrawn(BoundsOfPoints(points, count));
}


void
BView::FillPolygon(const BPoint* points, int32 count, const pattern& p)
{
	if (points == NULL || count <= 0 || !PrepareToDraw())
		return;
	PainterOf(fWindow)->FillPolygon(points, count, p);
	NoteDrawn(BoundsOfPoints(points, count));
}


void
BView::DrawString(const char* string)
{
	DrawString(string, -1, fPenLocation);
}


void
BView::DrawString(const char* string, BPoint where)
{
	DrawString(string, -1, where);
}


void
BView::DrawString(const char* string, int32 length)
{
	DrawString(string, length, fPenLocation);
}


void
BView::DrawString(const char* string, int32 length, BPoint where)
{
	if (string == NULL)
		return;
	if (!PrepareToDraw()) {
		fPenLocation = where + BPoint(StringWidth(string, length), 0);
		return;
	}
	float width = PainterOf(fWindow)->DrawString(string, length, where, fFont.ServerFontOf());
	fPenLocation = where + BPoint(width, 0);
	font_height height;
	fFont.GetHeight(&height);
	NoteDrawn(BRect(where.x, where.y - height.ascent - 1, where.x + width + 1,
		where.y + height.descent + 1));
}


void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fPenLocation);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	BRect bounds = bitmap->Bounds();
	DrawBitmapInto(bitmap, bounds, bounds.OffsetToCopy(where));
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect dstRect)
{
	if (bitmap != NULL)
		DrawBitmapInto(bitmap, bitmap->Bounds(), dstRect);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect srcRect, BRect dstRect)
{
	DrawBitmapInto(bitmap, srcRect, dstRect);
}


// The Async forms take the same path as DrawBitmap and have no queue of their own.
void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect dstRect)
{
	DrawBitmap(bitmap, dstRect);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect srcRect, BRect dstRect)
{
	DrawBitmap(bitmap, srcRect, dstRect);
}


void
BView::DrawBitmapInto(const BBitmap* bitmap, BRect srcRect, BRect dstRect)
{
	if (bitmap == NULL || !bitmap->IsValid() || !PrepareToDraw())
		return;
	PainterOf(fWindow)->DrawBitmap(bitmap->Bits(), bitmap->ColorSpace(), bitmap->BytesPerRow(),
		bitmap->Bounds(), srcRect, dstRect);
	NoteDrawn(dstRect);
}


void
BView::CopyBits(BRect src, BRect dst)
{
	if (!PrepareToDraw())
		return;
	PainterOf(fWindow)->CopyBits(src, dst);
	NoteDrawn(dst);
}


void
BView::SetViewBitmap(const BBitmap* bitmap, BRect srcRect, BRect dstRect, uint32 followFlags,
	uint32 options)
{
	// The old bitmap goes first, so passing NULL or an invalid bitmap leaves the view without one.
	ClearViewBitmap();
	if (bitmap == NULL || !bitmap->IsValid())
		return;
	const uint8* bits = (const uint8*)bitmap->Bits();
	// The pixels are copied, so the caller may change or delete its bitmap afterwards. The present
	// bounds are kept as the size from which DrawBackground measures growth.
	fViewBitmap = new ViewBitmap{std::vector<uint8>(bits, bits + bitmap->BitsLength()),
		bitmap->ColorSpace(), bitmap->BytesPerRow(), bitmap->Bounds(), srcRect, dstRect,
		followFlags, options, Bounds()};
	if (fWindow != NULL)
		Invalidate();
}


void
BView::SetViewBitmap(const BBitmap* bitmap, uint32 followFlags, uint32 options)
{
	if (bitmap == NULL) {
		ClearViewBitmap();
		return;
	}
	SetViewBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds(), followFlags, options);
}


void
BView::ClearViewBitmap()
{
	if (fViewBitmap == NULL)
		return;
	delete fViewBitmap;
	fViewBitmap = NULL;
	if (fWindow != NULL)
		Invalidate();
}


// Erases the update with the view colour, or paints the view bitmap there, before Draw.
void
BView::DrawBackground(BRect viewUpdate)
{
	Painter* painter = PainterOf(fWindow);
	if (fViewColor != B_TRANSPARENT_COLOR && PrepareToDraw()) {
		painter->SetDrawingMode(B_OP_COPY);
		painter->SetHighColor(fViewColor);
		painter->FillRect(viewUpdate);
	}
	if (fViewBitmap == NULL || !PrepareToDraw())
		return;
	const ViewBitmap& image = *fViewBitmap;
	BRect bounds = Bounds();
	float dx = bounds.Width() - image.boundsWhenSet.Width();
	float dy = bounds.Height() - image.boundsWhenSet.Height();
	uint32 rules = image.followFlags;
	BRect dst = image.dst.OffsetByCopy(EdgeShift((rules >> 8) & 0xf, _VIEW_LEFT_, dx),
		EdgeShift((rules >> 12) & 0xf, _VIEW_TOP_, dy));
	painter->SetDrawingMode(B_OP_COPY);
	if ((image.options & B_TILE_BITMAP) == 0) {
		painter->DrawBitmap(image.bits.data(), image.space, image.bytesPerRow, image.bounds,
			image.src, dst);
		return;
	}
	BRect area = viewUpdate;
	if ((image.options & B_TILE_BITMAP_X) == 0) {
		area.left = std::max(area.left, dst.left);
		area.right = std::min(area.right, dst.right);
	}
	if ((image.options & B_TILE_BITMAP_Y) == 0) {
		area.top = std::max(area.top, dst.top);
		area.bottom = std::min(area.bottom, dst.bottom);
	}
	if (area.IsValid()) {
		painter->FillTiled(image.bits.data(), image.space, image.bytesPerRow, image.bounds, area,
			dst.LeftTop());
	}
}


void
BView::Invalidate()
{
	Invalidate(Bounds());
}


void
BView::Invalidate(BRect rect)
{
	if (fWindow == NULL || !rect.IsValid())
		return;
	BRect visible = VisibleRegionInWindow().Frame();
	BRect dirty = ConvertToWindow(rect) & visible;
	if (dirty.IsValid())
		fWindow->_Invalidate(dirty);
}


void
BView::GetClippingRegion(BRegion* region) const
{
	if (region == NULL)
		return;
	// The caller's region is overwritten in any case, so without a window the answer is empty and
	// not what was there before.
	region->MakeEmpty();
	if (fWindow == NULL)
		return;
	*region = ClippingInWindow();
	// The clipping is worked out in window coordinates, while callers expect the view's own.
	region->OffsetBy(-OriginInWindow());
}


void
BView::ConstrainClippingRegion(BRegion* region)
{
	delete fUserClipping;
	fUserClipping = region != NULL ? new BRegion(*region) : NULL;
	if (fWindow != NULL)
		fWindow->_Canvas()->ForgetPreparedView();
}


void
BView::Sync() const
{
	if (fWindow != NULL)
		fWindow->Sync();
}


void
BView::Flush() const
{
	if (fWindow != NULL)
		fWindow->Flush();
}
