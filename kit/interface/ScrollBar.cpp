/*
 * Draws two arrows, a track and a thumb, and turns presses, drags, held buttons and wheel turns
 * into a new value. The geometry is worked out afresh from the bounds, range, value and
 * proportion, so drawing and hit testing agree. Input goes through SetValue(), which clamps,
 * redraws and calls ValueChanged() to scroll the target; scrolling from elsewhere arrives in
 * _WatchedViewScrolled(), which just moves the thumb. fPressed holds the pressed part from
 * MouseDown() until StopTracking() and decides whether pointer moves drag or timer ticks step.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include <Message.h>
#include <MessageRunner.h>
#include <Window.h>

namespace {

const uint32 kRepeatStep = '_SBr';
const bigtime_t kRepeatInterval = 50000;
// Ticks of the repeat interval before a held arrow or track starts repeating.
const int32 kRepeatDelayTicks = 6;
const float kMinThumbLength = 12;
// One notch of the wheel moves three small steps (three lines of text), as desktop toolkits do.
const float kStepsPerNotch = 3;

}


BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	:
	BView(frame, name, direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
		: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(NULL),
	fOrientation(direction),
	fMin(min),
	fMax(std::max(min, max)),
	fValue(min),
	fProportion(0),
	fSmallStep(1),
	fLargeStep(10),
	fPressed(kNothing),
	fDragOffset(0),
	fRepeatTicks(0)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// fTarget is still NULL here, so SetTarget() sees a change, registers the bar as a watcher and
	// takes over the target's scroll position.
	SetTarget(target);
}


BScrollBar::~BScrollBar()
{
	// Undoes the registration made in SetTarget(), so the target does not go on notifying a bar
	// that is gone.
	if (fTarget != NULL)
		fTarget->_RemoveScrollWatcher(this);
}


void
BScrollBar::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (fTarget != NULL)
		_WatchedViewScrolled(fTarget, fTarget->Bounds().LeftTop());
}


void
BScrollBar::DetachedFromWindow()
{
	// Ends the repeat timer and forgets the press, since the release may not reach a detached
	// view.
	StopTracking();
	BView::DetachedFromWindow();
}


void
BScrollBar::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	Invalidate();
}


// #pragma mark - geometry


float
BScrollBar::Along(BPoint point) const
{
	return fOrientation == B_VERTICAL ? point.y : point.x;
}


float
BScrollBar::Length() const
{
	return fOrientation == B_VERTICAL ? Bounds().Height() : Bounds().Width();
}


float
BScrollBar::Thickness() const
{
	return fOrientation == B_VERTICAL ? Bounds().Width() : Bounds().Height();
}


BRect
BScrollBar::ArrowRect(bool forward) const
{
	const BRect bounds = Bounds();
	const float size = Thickness();
	if (fOrientation == B_VERTICAL) {
		return forward ? BRect(bounds.left, bounds.bottom - size, bounds.right, bounds.bottom)
			: BRect(bounds.left, bounds.top, bounds.right, bounds.top + size);
	}
	return forward ? BRect(bounds.right - size, bounds.top, bounds.right, bounds.bottom)
		: BRect(bounds.left, bounds.top, bounds.left + size, bounds.bottom);
}


BRect
BScrollBar::TrackRect() const
{
	BRect track = Bounds();
	// Edges are inclusive, so an arrow covers Thickness() + 1 pixels. In a vertical bar with
	// bounds (0, 0, 13, 99) the arrows take rows 0 to 13 and 86 to 99, and the track rows 14 to
	// 85.
	const float size = Thickness() + 1;
	if (fOrientation == B_VERTICAL) {
		track.top += size;
		track.bottom -= size;
	} else {
		track.left += size;
		track.right -= size;
	}
	return track;
}


float
BScrollBar::ThumbLength() const
{
	const BRect track = TrackRect();
	const float trackLength = Along(track.RightBottom()) - Along(track.LeftTop()) + 1;
	float share = fProportion;
	// With no proportion set, the large step stands for the visible part: a range of 0 to 30 with
	// a large step of 10 gives 10 / 40, so 18 of 72 track pixels.
	if (share <= 0)
		share = fLargeStep / (fMax - fMin + fLargeStep);
	// On a track shorter than kMinThumbLength the lower limit drops to the track's length, because
	// std::clamp needs its lower bound not above its upper one.
	return std::clamp(std::floor(trackLength * share), std::min(kMinThumbLength, trackLength),
		trackLength);
}


BRect
BScrollBar::ThumbRect() const
{
	const BRect track = TrackRect();
	const float trackStart = Along(track.LeftTop());
	const float trackLength = Along(track.RightBottom()) - trackStart + 1;
	const float length = ThumbLength();
	// The value is clamped here because _WatchedViewScrolled() may store one outside the range.
	const float fraction = fMax > fMin ? (std::clamp(fValue, fMin, fMax) - fMin) / (fMax - fMin)
		: 0;
	// The thumb's start moves over the track less the thumb's own length. With a track from 14 to
	// 85, a thumb of 18 and the value halfway, it starts at 14 + 0.5 * 54 = 41.
	const float start = std::floor(trackStart + fraction * (trackLength - length));
	if (fOrientation == B_VERTICAL)
		return BRect(track.left, start, track.right, start + length - 1);
	return BRect(start, track.top, start + length - 1, track.bottom);
}


BScrollBar::Part
BScrollBar::PartAt(BPoint where) const
{
	// The arrows are tested first, so they win where a very short bar makes them overlap the
	// track.
	if (ArrowRect(false).Contains(where))
		return kArrowBack;
	if (ArrowRect(true).Contains(where))
		return kArrowForward;
	if (!TrackRect().Contains(where) || !IsEnabled())
		return kNothing;
	const BRect thumb = ThumbRect();
	if (thumb.Contains(where))
		return kThumb;
	return Along(where) < Along(thumb.LeftTop()) ? kPageBack : kPageForward;
}


bool
BScrollBar::IsEnabled() const
{
	return fMax > fMin;
}


// #pragma mark - drawing


void
BScrollBar::Draw(BRect)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	SetHighColor(tint_color(panel, B_DARKEN_1_TINT));
	FillRect(TrackRect());
	DrawArrow(false);
	DrawArrow(true);
	if (IsEnabled())
		DrawThumb();
	SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	StrokeRect(Bounds());
}


void
BScrollBar::DrawArrow(bool forward)
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const BRect box = ArrowRect(forward);
	const bool pressed = fPressed == (forward ? kArrowForward : kArrowBack);
	SetHighColor(pressed ? tint_color(panel, B_DARKEN_2_TINT) : panel);
	FillRect(box);
	SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	StrokeRect(box);

	const BPoint center((box.left + box.right) / 2, (box.top + box.bottom) / 2);
	// The sign of point turns the triangle around: its tip lies at center + point / 2 and its base
	// at center - point / 2. A box with a Width() of 13 gives a half of 3.
	const float half = std::max(2.0f, std::floor(box.Width() / 4));
	const float point = forward ? half : -half;
	BPoint triangle[3];
	if (fOrientation == B_VERTICAL) {
		triangle[0] = BPoint(center.x - half, center.y - point / 2);
		triangle[1] = BPoint(center.x + half, center.y - point / 2);
		triangle[2] = BPoint(center.x, center.y + point / 2);
	} else {
		triangle[0] = BPoint(center.x - point / 2, center.y - half);
		triangle[1] = BPoint(center.x - point / 2, center.y + half);
		triangle[2] = BPoint(center.x + point / 2, center.y);
	}
	SetHighColor(IsEnabled() ? tint_color(panel, B_DARKEN_4_TINT)
		: tint_color(panel, B_DARKEN_2_TINT));
	FillPolygon(triangle, 3);
}


void
BScrollBar::DrawThumb()
{
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const BRect thumb = ThumbRect();
	// The track is B_DARKEN_1_TINT: a pressed thumb goes one step darker, so it stays visible.
	SetHighColor(fPressed == kThumb ? tint_color(panel, B_DARKEN_2_TINT) : panel);
	FillRect(thumb);
	BeginLineArray(4);
	AddLine(thumb.LeftTop(), thumb.RightTop(), tint_color(panel, B_LIGHTEN_MAX_TINT));
	AddLine(thumb.LeftTop(), thumb.LeftBottom(), tint_color(panel, B_LIGHTEN_MAX_TINT));
	AddLine(thumb.LeftBottom(), thumb.RightBottom(), tint_color(panel, B_DARKEN_3_TINT));
	AddLine(thumb.RightTop(), thumb.RightBottom(), tint_color(panel, B_DARKEN_3_TINT));
	EndLineArray();
}


// #pragma mark - mouse


void
BScrollBar::MouseDown(BPoint where)
{
	fPressed = PartAt(where);
	if (fPressed == kNothing || !IsEnabled()) {
		fPressed = kNothing;
		return;
	}
	// Keeps moves and the release coming to the bar when the pointer leaves it during the press.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	if (fPressed == kThumb) {
		// Remembers where inside the thumb it was grabbed, so the thumb does not jump to the
		// pointer on the first move.
		fDragOffset = Along(where) - Along(ThumbRect().LeftTop());
		Invalidate();
		return;
	}
	// The first step happens at once; the runner then supplies the ticks that Repeat() counts.
	Step(fPressed);
	fRepeatTicks = 0;
	BMessage repeat(kRepeatStep);
	fRepeater.reset(new BMessageRunner(BMessenger(this), &repeat, kRepeatInterval));
	Invalidate();
}


void
BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressed != kThumb)
		return;
	const BRect track = TrackRect();
	const float trackStart = Along(track.LeftTop());
	const float travel = Along(track.RightBottom()) - trackStart + 1 - ThumbLength();
	// A thumb that fills the track has nowhere to go, and the division below would be by zero.
	if (travel <= 0)
		return;
	const float position = Along(where) - fDragOffset - trackStart;
	// The reverse of ThumbRect(): with a travel of 54, a range of 0 to 30, the track at 14 and a
	// grab 5 pixels in, a pointer at 46 gives 27 / 54 * 30 = 15.
	SetValue(fMin + position / travel * (fMax - fMin));
}


void
BScrollBar::MouseUp(BPoint)
{
	StopTracking();
}


void
BScrollBar::StopTracking()
{
	fRepeater.reset();
	if (fPressed != kNothing) {
		fPressed = kNothing;
		Invalidate();
	}
}


void
BScrollBar::MessageReceived(BMessage* message)
{
	if (message->what == kRepeatStep) {
		Repeat();
		return;
	}
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		// Turned over the bar itself: either wheel moves it along its own direction.
		const float dy = message->GetFloat("be:wheel_delta_y", 0);
		_ScrollByWheel(dy != 0 ? dy : message->GetFloat("be:wheel_delta_x", 0));
		return;
	}
	BView::MessageReceived(message);
}


void
BScrollBar::_ScrollByWheel(float notches)
{
	// With a small step of 1, -2 notches take the value from 10 to 4.
	if (notches != 0 && IsEnabled())
		SetValue(fValue + notches * kStepsPerNotch * fSmallStep);
}


// A held arrow or track steps again once the delay has passed, while the pointer stays on the
// part it pressed; the track stops when the thumb has come under the pointer.
void
BScrollBar::Repeat()
{
	// A tick already queued when the tracking stopped can still arrive here.
	if (fRepeater == NULL || fPressed == kNothing || fPressed == kThumb)
		return;
	// Ticks 1 to 5 are skipped; the sixth steps, 300 ms after the press, and later ones follow
	// every 50 ms.
	if (++fRepeatTicks < kRepeatDelayTicks)
		return;
	BPoint where;
	uint32 buttons = 0;
	GetMouse(&where, &buttons, false);
	if (buttons == 0) {
		StopTracking();
		return;
	}
	// A mismatch skips this tick but leaves the runner going, so stepping resumes when the pointer
	// returns to the part.
	if (PartAt(where) == fPressed)
		Step(fPressed);
}


void
BScrollBar::Step(Part part)
{
	switch (part) {
		case kArrowBack:
			SetValue(fValue - fSmallStep);
			break;
		case kArrowForward:
			SetValue(fValue + fSmallStep);
			break;
		case kPageBack:
			SetValue(fValue - fLargeStep);
			break;
		case kPageForward:
			SetValue(fValue + fLargeStep);
			break;
		default:
			break;
	}
}


// #pragma mark - value and range


void
BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == NULL)
		return;
	// The other axis keeps its position, which a second bar may control.
	const BPoint scroll = fTarget->Bounds().LeftTop();
	if (fOrientation == B_VERTICAL)
		fTarget->ScrollTo(scroll.x, newValue);
	else
		fTarget->ScrollTo(newValue, scroll.y);
}


void
BScrollBar::SetValue(float value)
{
	// Rounding makes drags to 15.3 and 15.4 the same value, so the second one neither redraws nor
	// scrolls.
	value = std::round(std::clamp(value, fMin, fMax));
	if (value == fValue)
		return;
	// Stored before ValueChanged(), so when the target reports this scroll back,
	// _WatchedViewScrolled() finds the value unchanged and stops.
	fValue = value;
	Invalidate();
	ValueChanged(value);
}


float
BScrollBar::Value() const
{
	return fValue;
}


void
BScrollBar::SetProportion(float proportion)
{
	proportion = std::clamp(proportion, 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}


float
BScrollBar::Proportion() const
{
	return fProportion;
}


void
BScrollBar::SetRange(float min, float max)
{
	// A max below min collapses the range to min, which disables the bar: (0, -50) becomes 0 to 0.
	max = std::max(min, max);
	if (min == fMin && max == fMax)
		return;
	fMin = min;
	fMax = max;
	Invalidate();
	// SetValue() does the clamping: a value of 70 in a range cut to 0 to 40 becomes 40, and the
	// target scrolls along.
	if (fValue < fMin || fValue > fMax)
		SetValue(fValue);
}


void
BScrollBar::GetRange(float* min, float* max) const
{
	if (min != NULL)
		*min = fMin;
	if (max != NULL)
		*max = fMax;
}


void
BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = smallStep;
	fLargeStep = largeStep;
}


void
BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}


void
BScrollBar::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	if (fTarget != NULL)
		fTarget->_RemoveScrollWatcher(this);
	fTarget = target;
	if (fTarget != NULL) {
		fTarget->_AddScrollWatcher(this);
		_WatchedViewScrolled(fTarget, fTarget->Bounds().LeftTop());
	}
}


void
BScrollBar::SetTarget(const char* targetName)
{
	if (targetName == NULL || Window() == NULL)
		return;
	// A name that no view has yields NULL, which leaves the bar without a target.
	SetTarget(Window()->FindView(targetName));
}


BView*
BScrollBar::Target() const
{
	return fTarget;
}


orientation
BScrollBar::Orientation() const
{
	return fOrientation;
}


// The target scrolled (by the bar, by itself following its caret, by anyone): the thumb follows,
// without scrolling the target back.
void
BScrollBar::_WatchedViewScrolled(BView*, BPoint where)
{
	const float value = fOrientation == B_VERTICAL ? where.y : where.x;
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}
