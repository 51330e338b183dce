#include "YTextControl.h"

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Window.h>

#include "Colors.h"
#include "YTextView.h"

namespace {

const bigtime_t kAnimationStep = 10000;
// Short, so that a busy window never keeps a stopping animation waiting.
const bigtime_t kLockTimeout = 5000;

// The edge the segments travel along (0 top, 1 right, 2 bottom, 3 left), shared by the
// animations of every control of the process.
std::atomic<int32> stage{0};

// The control whose MakeFocus(true) runs on this thread, if any.
thread_local const YTextControl* sTakingFocus = NULL;

// Moves the segment p-q one step along the current edge and turns the corner at its end.
void
StepSegment(BPoint& p, BPoint& q, float width, float height, float left)
{
	switch (stage.load()) {
		case 0:
			p.x += 2.0f;
			q.x += 2.5f;
			if (q.x >= width - 2) {
				q.x = width - 2;
				if (p.x >= width - 2) {
					p = q = BPoint(width, p.y + 2);
					stage.store(1);
				}
			}
			break;
		case 1:
			p.y += 2;
			q.y += 1;
			if (p.y >= height - 2) {
				p.y = height - 2;
				if (q.y >= height - 2) {
					p = q = BPoint(p.x - 2, height);
					stage.store(2);
				}
			}
			break;
		case 2:
			p.x -= 2.0f;
			q.x -= 2.5f;
			if (q.x <= left + 2) {
				q.x = left + 2;
				if (p.x <= left + 2) {
					p = q = BPoint(left, p.y - 2);
					stage.store(3);
				}
			}
			break;
		default:
			p.y -= 2;
			q.y -= 1;
			if (p.y <= 2) {
				p.y = 2;
				if (q.y <= 2) {
					p = q = BPoint(p.x + 2, 0);
					stage.store(0);
				}
			}
			break;
	}
}

}


YTextControl::YTextControl(BRect frame, const char* name, const char*, const char* initialText,
	BMessage* message, uint32 resizingMode, uint32 flags, bool autoComplete, bool)
	:
	BControl(frame, name, NULL, message, resizingMode, flags),
	fAnimThread(-1),
	fAnimRunning(false),
	fTextViewChild(NULL),
	fWidth(0),
	fHeight(0),
	fBounds(0, 0, -1, -1),
	fActive(true),
	fMessage(message)
{
	BRect viewFrame = Bounds();
	viewFrame.InsetBy(1, 1);
	viewFrame.left += 2;
	viewFrame.top += 2;
	const BRect textRect(2, 3, Bounds().Width() - 2, viewFrame.Height() - 3);
	// No B_PULSE_NEEDED: the caret blinks on the text view's own timer and nothing here uses the
	// window's pulse, which would wake the window twice a second for nothing.
	fTextViewChild = new YTextView(viewFrame, "tviewchild", textRect, B_FOLLOW_LEFT_RIGHT,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, this, autoComplete);
	fTextViewChild->MakeResizable(true);
	fTextViewChild->MakeEditable(true);
	fTextViewChild->SetWordWrap(false);
	fTextViewChild->MakeSelectable(true);
	fTextViewChild->SetStylable(false);
	fTextViewChild->SetDoesUndo(true);
	fTextViewChild->SetAlignment(B_ALIGN_LEFT);
	// The text view sized itself to its font; the control follows it.
	if (fTextViewChild->Frame().Height() != viewFrame.Height())
		ResizeTo(Bounds().Width(), fTextViewChild->Frame().Height() + 5);
	RecordBounds();
	AddChild(fTextViewChild);
	if (initialText != NULL)
		fTextViewChild->SetText(initialText);
}


YTextControl::~YTextControl()
{
	StopAnimation();
}


void
YTextControl::AllAttached()
{
	SetViewColor(whiteCol);
	BControl::AllAttached();
	StartAnimation();
}


void
YTextControl::Draw(BRect updateRect)
{
	const float w = fWidth;
	const float h = fHeight;
	const float penSize = PenSize();
	SetPenSize(1);
	BeginLineArray(13);
	AddLine(BPoint(2, 1), BPoint(w - 2, 1), greyShadow);
	AddLine(BPoint(1, 2), BPoint(1, h - 2), greyShadow);
	AddLine(BPoint(0, 1), BPoint(1, 0), greyShadow);
	AddLine(BPoint(0, h - 1), BPoint(1, h), greyShadow);
	AddLine(BPoint(w - 1, 0), BPoint(w, 1), greyShadow);
	AddLine(BPoint(w - 1, h), BPoint(w, h - 1), greyShadow);
	AddLine(BPoint(2, 2), BPoint(w - 1, 2), greyColShade);
	AddLine(BPoint(2, 3), BPoint(2, h - 1), greyColShade);
	AddLine(BPoint(0, 0), BPoint(0, 0), greyCol);
	AddLine(BPoint(0, h), BPoint(0, h), greyCol);
	AddLine(BPoint(w, 0), BPoint(w, 0), greyCol);
	AddLine(BPoint(w, h), BPoint(w, h), greyCol);
	AddLine(BPoint(3, 3), BPoint(3, 3), greyCol);
	EndLineArray();
	SetHighColor(blackCol);
	StrokeRoundRect(fBounds, 3, 3, B_SOLID_HIGH);
	SetPenSize(penSize);
	BView::Draw(updateRect);
}


void
YTextControl::WindowActivated(bool active)
{
	SetActive(active);
	SetEnabled(active);
	BControl::WindowActivated(active);
}


void
YTextControl::KeyDown(const char* bytes, int32 numBytes)
{
	fTextViewChild->KeyDown(bytes, numBytes);
}


void
YTextControl::FrameResized(float newWidth, float newHeight)
{
	RecordBounds();
	BView::FrameResized(newWidth, newHeight);
	Invalidate();
}


// Losing the focus this way sends the message twice: once from the text view, once from here.
void
YTextControl::MakeFocus(bool focused)
{
	// Handing the focus on to the text view makes the window tell the control it lost the focus,
	// after the text view already holds it; that must not take it away again.
	if (!focused && sTakingFocus == this)
		return;
	const YTextControl* outer = sTakingFocus;
	if (focused)
		sTakingFocus = this;
	BControl::MakeFocus(focused);
	fTextViewChild->MakeFocus(focused);
	sTakingFocus = outer;
	if (focused)
		fTextViewChild->SelectAll();
	else
		Invoke(fMessage);
}


// The platform control's own enabled state is left alone: only the field's look and editing
// follow.
void
YTextControl::SetEnabled(bool enabled)
{
	SetActive(enabled);
	fTextViewChild->MakeEditable(enabled);
	const rgb_color color = enabled ? whiteCol : greyCol;
	fTextViewChild->SetViewColor(color);
	SetViewColor(color);
	Invalidate();
	fTextViewChild->Invalidate();
}


status_t
YTextControl::SetMessage(BMessage* message)
{
	fMessage = message;
	return BControl::SetMessage(message);
}


status_t
YTextControl::Invoke(BMessage* message)
{
	fMessage = message;
	return BControl::Invoke(message);
}


void
YTextControl::SetModificationMessage(BMessage* message)
{
	SetMessage(message);
}


void
YTextControl::AppendText(BString text)
{
	fTextViewChild->AppendText(text);
	const int32 end = fTextViewChild->TextLength();
	fTextViewChild->Select(end, end);
	fTextViewChild->ScrollToOffset(end);
}


void
YTextControl::AppendText(const char* text)
{
	fTextViewChild->AppendText(text);
	const int32 end = fTextViewChild->TextLength();
	fTextViewChild->Select(end, end);
	fTextViewChild->ScrollToOffset(end);
}


void
YTextControl::PrependText(BString text)
{
	fTextViewChild->PrependText(text);
	fTextViewChild->Select(0, 0);
	fTextViewChild->ScrollToOffset(0);
}


void
YTextControl::PrependText(const char* text)
{
	fTextViewChild->PrependText(text);
	fTextViewChild->Select(0, 0);
	fTextViewChild->ScrollToOffset(0);
}


void
YTextControl::SetText(BString text)
{
	fTextViewChild->SetText(text.String());
}


void
YTextControl::SetText(const char* text)
{
	fTextViewChild->SetText(text);
}


void
YTextControl::SelectAll()
{
	fTextViewChild->SelectAll();
}


void
YTextControl::SetAlignment(alignment, alignment text)
{
	fTextViewChild->SetAlignment(text);
}


void
YTextControl::SetAutoComplete(bool on)
{
	fTextViewChild->SetAutoComplete(on);
}


void
YTextControl::AddAutoText(BString* text, int32 index)
{
	fTextViewChild->AddAutoText(text, index);
}


void
YTextControl::AddAutoText(BString* text)
{
	fTextViewChild->AddAutoText(text);
}


void
YTextControl::RemoveAutoItem(int32 index)
{
	fTextViewChild->RemoveAutoItem(index);
}


YTextView*
YTextControl::TextView() const
{
	return fTextViewChild;
}


BMessage*
YTextControl::Message() const
{
	return fMessage;
}


BMessage*
YTextControl::ModificationMessage() const
{
	return fMessage;
}


bool
YTextControl::IsAutoComplete() const
{
	return fTextViewChild->IsAutoComplete();
}


const char*
YTextControl::Text() const
{
	return fTextViewChild->Text();
}


void
YTextControl::RecordBounds()
{
	fBounds = Bounds();
	fWidth = fBounds.right - fBounds.left;
	fHeight = fBounds.bottom - fBounds.top;
}


void
YTextControl::StartAnimation()
{
	// A control attached again gets a fresh thread; the old one has ended or is told to.
	StopAnimation();
	fAnimRunning = true;
	fAnimThread = spawn_thread(_focus, "FocusAnimation", B_NORMAL_PRIORITY, this);
	if (fAnimThread < 0) {
		fAnimRunning = false;
		return;
	}
	resume_thread(fAnimThread);
}


// The thread never waits long for the window's lock, so waiting for it here, even with the
// window locked, ends within a lock attempt.
void
YTextControl::StopAnimation()
{
	if (fAnimThread < 0)
		return;
	{
		std::lock_guard<std::mutex> guard(fWakeLock);
		fAnimRunning = false;
	}
	fWake.notify_all();
	kill_thread(fAnimThread);
	status_t exitValue;
	wait_for_thread(fAnimThread, &exitValue);
	fAnimThread = -1;
}


bool
YTextControl::AnimationStopping() const
{
	return !fAnimRunning.load() || thread_stop_requested();
}


void
YTextControl::SetActive(bool active)
{
	{
		std::lock_guard<std::mutex> guard(fWakeLock);
		fActive = active;
	}
	if (active)
		fWake.notify_all();
}


bool
YTextControl::WaitUntilActive()
{
	std::unique_lock<std::mutex> guard(fWakeLock);
	fWake.wait(guard, [this] { return fActive.load() || !fAnimRunning.load(); });
	return fAnimRunning.load();
}


status_t
YTextControl::_focus(void* data)
{
	static_cast<YTextControl*>(data)->focus_animation();
	return 0;
}


void
YTextControl::focus_animation()
{
	BPoint p;
	BPoint q;
	bool placed = false;
	int32 c = 0;
	while (!AnimationStopping()) {
		// An inactive window shows no segment, so the thread sleeps until it is activated
		// instead of waking at every step to find nothing to do.
		if (!WaitUntilActive())
			return;
		snooze(kAnimationStep);
		if (AnimationStopping())
			return;
		if (!fActive.load())
			continue;
		const status_t locked = LockLooperWithTimeout(kLockTimeout);
		if (locked == B_TIMED_OUT)
			continue;
		if (locked != B_OK)
			return;
		if (!placed) {
			p = q = fBounds.LeftTop();
			placed = true;
		}
		SetLowColor(blackCol);
		StrokeLine(p, q, B_SOLID_LOW);
		if (fTextViewChild->IsFocus()) {
			StepSegment(p, q, fWidth, fHeight, fBounds.left);
			c = c + 1 == 255 ? 0 : c + 1;
			SetLowColor(255, 100, uint8(c), 255);
			StrokeLine(p, q, B_SOLID_LOW);
		}
		// Presents the two short lines drawn and goes on without waiting for the display.
		Flush();
		UnlockLooper();
	}
}
