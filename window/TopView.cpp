#include "TopView.h"

#include <cstdio>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Resources.h>
#include <Window.h>

#include "Colors.h"
#include "ShellWindow.h"

namespace {

constexpr type_code kBackgroundType = 'BBMP';
constexpr int32 kBackgroundId = 1;

}


TopView::TopView(BRect frame, const char* name)
	:
	BView(frame, name, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW),
	fBackground(LoadBackground())
{
}


TopView::~TopView()
{
	delete fBackground;
}


// Gives a new bitmap that the caller owns, or NULL when the resource is missing, does not
// unflatten or makes no valid bitmap. NULL is no error for the view: the bar then keeps its plain
// panel colour.
BBitmap*
TopView::LoadBackground()
{
	const BResources* resources = BResources::ForRunningExecutable();
	size_t size = 0;
	const void* data = resources != NULL
		? resources->LoadResource(kBackgroundType, kBackgroundId, &size) : NULL;
	if (data == NULL) {
		std::printf("*** Resource not found\n");
		return NULL;
	}
	BMessage archive;
	if (archive.Unflatten(static_cast<const char*>(data), size) != B_OK)
		return NULL;
	BBitmap* bitmap = new BBitmap(&archive);
	if (bitmap->InitCheck() != B_OK) {
		delete bitmap;
		return NULL;
	}
	return bitmap;
}


void
TopView::AttachedToWindow()
{
	SetViewColor(greyCol);
	SetLowColor(lightGreyCol);
	BView::AttachedToWindow();
	if (fBackground != NULL)
		SetViewBitmap(fBackground, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_TILE_BITMAP);
}


void
TopView::Draw(BRect updateRect)
{
	SetPenSize(1);
	StrokeLine(updateRect.LeftBottom(), updateRect.RightBottom(), B_SOLID_LOW);
	BView::Draw(updateRect);
}


void
TopView::MouseDown(BPoint where)
{
	fDrag.GrabOrActivate(this, where);
	BView::MouseDown(where);
}


void
TopView::MouseUp(BPoint where)
{
	fDrag.Release();
	BView::MouseUp(where);
}


void
TopView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fDrag.Follow(this, where))
		return;
	if (transit == B_ENTERED_VIEW)
		ShowDropHint();
	BView::MouseMoved(where, transit, dragMessage);
}


// The pairs are tested before the single keys, since Shift with left Control would otherwise stop
// at the plain Shift hint. With Shift, left Control and Command all held, the first pair wins. The
// right Control key alone gives NULL.
const char*
TopView::DropHint(uint32 modifierKeys)
{
	bool shift = (modifierKeys & B_SHIFT_KEY) != 0;
	bool leftControl = (modifierKeys & B_LEFT_CONTROL_KEY) != 0;
	bool command = (modifierKeys & B_COMMAND_KEY) != 0;
	if (shift && leftControl)
		return "Drop + SHIFT + LEFT-CTRL appends filenames without path at the end.";
	if (shift && command)
		return "Drop + SHIFT + COMMAND_KEY prepends filenames without path at start.";
	if (shift)
		return "Drop + SHIFT means strip off path from filename.";
	if (leftControl)
		return "Drop + LEFT_CTRL appends filenames at the end of command.";
	if (command)
		return "Drop + COMMAND_KEY prepends filenames at start of command.";
	return NULL;
}


void
TopView::ShowDropHint()
{
	const char* hint = DropHint(modifiers());
	// The cast gives NULL in a window of another class, and the hint is then dropped.
	ShellWindow* window = dynamic_cast<ShellWindow*>(Window());
	if (hint != NULL && window != NULL)
		window->DisplayStatus(hint, yelCol, false);
}
