#include "ConfigView.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <StringView.h>
#include <YCheckBox.h>
#include <YStringView.h>
#include <YTextControl.h>

#include "SaverColors.h"

namespace {

enum : uint32 {
	kCommandChanged = 'cmdc',
	kRepeatFlipped = 'rept',
	kBlackScreenFlipped = 'blks'
};

const char* const kCopyright = "Copyright (c) tessel. Distributed under the MIT licence.";
const char* const kWebAddress = "https://tessel.example.org/nocturo";

BStringView*
ColoredLabel(BRect frame, const char* name, const char* text, rgb_color color)
{
	BStringView* label = new BStringView(frame, name, text, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	label->SetHighColor(color);
	return label;
}

// A what of 0 gives a box without a message, so a click on it reports nothing to the view.
YCheckBox*
Box(float top, float width, const char* name, const char* label, uint32 what)
{
	return new YCheckBox(BRect(5, top, width, top + 15), name, label,
		what != 0 ? new BMessage(what) : NULL, B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE);
}

} // namespace


ConfigView::ConfigView(BRect frame, const char* name, BString* command, bool* blackScreen,
	bool* repeat)
	:
	BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW),
	fCommand(command),
	fBlackScreen(blackScreen),
	fRepeat(repeat)
{
	const float width = frame.Width();
	const float height = frame.Height();
	AddLabels(width);
	AddControls(width);
	fWebLabel = new YStringView(BRect(5, height - 20, width, height), "", kWebAddress,
		B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	AddChild(fWebLabel);
}


ConfigView::~ConfigView()
{
}


void
ConfigView::AddLabels(float width)
{
	AddChild(new YStringView(BRect(5, 10, width, 30), "", "Nocturo 0.2 alpha", B_FOLLOW_LEFT_TOP,
		B_WILL_DRAW));
	AddChild(new BStringView(BRect(5, 32, width, 52), "", kCopyright, B_FOLLOW_LEFT_TOP,
		B_WILL_DRAW));
	AddChild(ColoredLabel(BRect(5, 58, width, 70), "warn",
		"WARNING: Alpha software, use with caution!", redCol));
	AddChild(ColoredLabel(BRect(5, 70, width, 105), "", "Input new shell command and press ENTER:",
		blueCol));
}


void
ConfigView::AddControls(float width)
{
	fCommandControl = new YTextControl(BRect(5, 110, width, 140), "commbar", NULL,
		fCommand != NULL ? fCommand->String() : "", new BMessage(kCommandChanged),
		B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, true, true);
	AddChild(fCommandControl);

	YCheckBox* noKill
		= Box(155, width, "nokill_cb", "Wait for program-exit when stopping Saver", 0);
	noKill->SetValue(B_CONTROL_ON);
	noKill->SetEnabled(false);
	AddChild(noKill);

	fRepeatBox = Box(175, width, "repeat_cb", "Repeatedly execute while ScreenSaver runs",
		kRepeatFlipped);
	fRepeatBox->SetValue(*fRepeat ? B_CONTROL_ON : B_CONTROL_OFF);
	AddChild(fRepeatBox);

	fBlackScreenBox = Box(195, width, "black_cb", "Black screen background (else white)",
		kBlackScreenFlipped);
	fBlackScreenBox->SetValue(*fBlackScreen ? B_CONTROL_ON : B_CONTROL_OFF);
	AddChild(fBlackScreenBox);
}


void
ConfigView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kCommandChanged:
			*fCommand = fCommandControl->Text();
			break;
		// Flips the variable without reading the box. The two agree because AddControls set the
		// box from the variable, so any other code that changes one must change the other.
		case kRepeatFlipped:
			*fRepeat = !*fRepeat;
			break;
		case kBlackScreenFlipped:
			*fBlackScreen = !*fBlackScreen;
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}


void
ConfigView::AttachedToWindow()
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// A handler can be a target only once it belongs to a looper, so this waits until the view is
	// in a window.
	fCommandControl->SetTarget(this);
	fRepeatBox->SetTarget(this);
	fBlackScreenBox->SetTarget(this);
	BView::AttachedToWindow();
}


void
ConfigView::AllAttached()
{
	BView::AllAttached();
}


void
ConfigView::Draw(BRect updateRect)
{
	BView::Draw(updateRect);
}


void
ConfigView::MouseDown(BPoint where)
{
	MakeFocus(true);
	fDrag.GrabOrActivate(this, where);
	BView::MouseDown(where);
}


void
ConfigView::MouseUp(BPoint where)
{
	fDrag.Release();
	BView::MouseUp(where);
}


void
ConfigView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fDrag.Follow(this, where))
		BView::MouseMoved(where, transit, dragMessage);
}
