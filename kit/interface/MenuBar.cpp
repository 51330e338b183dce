#include "MenuBar.h"

#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "MenuPrivate.h"
#include "MenuTracker.h"

using namespace menu_private;


BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
	fBorder(B_BORDER_FRAME),
	fStretchesItem(false)
{
}


BMenuBar::~BMenuBar()
{
}


void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	BWindow* window = Window();
	if (window->KeyMenuBar() == NULL && !fStretchesItem)
		window->SetKeyMenuBar(this);
	_RegisterShortcuts(window, this);
}


void
BMenuBar::DetachedFromWindow()
{
	MenuTracker::Stop(this);
	BWindow* window = Window();
	if (window->KeyMenuBar() == this)
		window->SetKeyMenuBar(NULL);
	_UnregisterShortcuts(window);
	BMenu::DetachedFromWindow();
}


void
BMenuBar::Draw(BRect updateRect)
{
	// Items fill their frames, which span the bar's height: the bevel goes over them.
	DrawItems(updateRect);
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	BRect bounds = Bounds();
	if (fBorder == B_BORDER_FRAME) {
		SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
		StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
		SetHighColor(tint_color(background, B_DARKEN_2_TINT));
		StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
		StrokeLine(bounds.RightTop(), bounds.RightBottom());
	}
	if (fBorder != B_BORDER_EACH_ITEM)
		return;
	SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	for (int32 i = 0; i < CountItems(); i++)
		StrokeRect(ItemAt(i)->Frame());
}


void
BMenuBar::MouseDown(BPoint where)
{
	if (MenuTracker::IsTracking()) {
		MenuTracker::PostViewMouse(this, true, where);
		return;
	}
	if (!IsEnabled())
		return;
	for (int32 i = 0; i < CountItems(); i++) {
		BMenuItem* item = ItemAt(i);
		if (!item->Frame().Contains(where))
			continue;
		if (item->Submenu() == NULL || !item->IsEnabled())
			return;
		SetMouseEventMask(B_POINTER_EVENTS);
		MenuTracker::StartFromBar(this, i, Window()->CurrentMessage());
		return;
	}
}


void
BMenuBar::MouseUp(BPoint where)
{
	MenuTracker::PostViewMouse(this, false, where);
}


void
BMenuBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgShortcut:
		{
			BMenuItem* item = FindShortcut((uint32)message->GetInt32("key", 0),
				(uint32)message->GetInt32("modifiers", 0));
			if (item != NULL && item->IsEnabled())
				_ChooseItem(item);
			break;
		}
		case kMsgItemChosen:
		{
			void* pointer = NULL;
			message->FindPointer("item", &pointer);
			BMenuItem* item = static_cast<BMenuItem*>(pointer);
			if (_ContainsItem(item) && item->IsEnabled())
				_ChooseItem(item);
			break;
		}
		default:
			BMenu::MessageReceived(message);
	}
}


void
BMenuBar::FrameResized(float newWidth, float newHeight)
{
	BMenu::FrameResized(newWidth, newHeight);
	LayoutItems();
	Invalidate();
}


void
BMenuBar::SetBorder(menu_bar_border border)
{
	fBorder = border;
	Invalidate();
}


menu_bar_border
BMenuBar::Border() const
{
	return fBorder;
}


BRect
BMenuBar::LayoutItems()
{
	BRect size = BMenu::LayoutItems();
	BRect bounds = Bounds();
	if (fStretchesItem && CountItems() > 0) {
		ItemAt(0)->SetFrame(bounds);
		return size;
	}
	if (Layout() != B_ITEMS_IN_ROW || fResizeToFit)
		return size;
	// A bar of a fixed size gives its items its own height.
	for (int32 i = 0; i < CountItems(); i++) {
		BRect frame = ItemAt(i)->Frame();
		frame.top = bounds.top;
		frame.bottom = bounds.bottom;
		ItemAt(i)->SetFrame(frame);
	}
	return bounds;
}


void
BMenuBar::_SetStretchesItem(bool stretches)
{
	fStretchesItem = stretches;
	LayoutItems();
}
