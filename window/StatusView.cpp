#include "StatusView.h"

#include "Colors.h"
#include "StatusStringView.h"

namespace {

// The lamp spans x = 0 to 27; the text starts right of it.
constexpr float kLampRight = 27;
constexpr float kTextLeft = 28;

}


StatusView::StatusView(BRect frame, const char* name, rgb_color colour)
	:
	BView(frame, name, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW),
	fStringView(NULL)
{
	SetViewColor(colour);
	BRect textFrame = Bounds();
	textFrame.left = kTextLeft;
	fStringView = new StatusStringView(textFrame, "statusTextView");
	AddChild(fStringView);
}


void
StatusView::Draw(BRect updateRect)
{
	BRect lamp(0, 0, kLampRight, Bounds().Height());
	SetHighColor(veryDarkGrey);
	StrokeRoundRect(lamp, 2, 2);
	SetHighColor(blackCol);
	// The insets add up: the outer frame spans x = 0 to 27, the two black ones 2 to 25 and 4 to
	// 23.
	for (int frame = 0; frame < 2; frame++) {
		lamp.InsetBy(2, 2);
		StrokeRoundRect(lamp, 2, 2);
	}
	BView::Draw(updateRect);
}


void
StatusView::MouseDown(BPoint where)
{
	fDrag.Grab(this, where);
	BView::MouseDown(where);
}


void
StatusView::MouseUp(BPoint where)
{
	fDrag.Release();
	BView::MouseUp(where);
}


void
StatusView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fDrag.Follow(this, where))
		BView::MouseMoved(where, transit, dragMessage);
}


void
StatusView::NewCol(rgb_color colour)
{
	// Setting the view colour does not repaint what is already on screen; the lamp changes with
	// the redraw that Invalidate asks for.
	SetViewColor(colour);
	Invalidate();
}


void
StatusView::NewText(const char* text)
{
	fStringView->SetText(text);
}


void
StatusView::AppendText(const char* text)
{
	// SetText replaces the whole string, so the old text is copied and extended first.
	BString joined = CurrentText();
	joined << text;
	fStringView->SetText(joined.String());
}


rgb_color
StatusView::CurrentColor() const
{
	return ViewColor();
}


BString
StatusView::CurrentText() const
{
	const char* text = fStringView->Text();
	return BString(text != NULL ? text : "");
}
