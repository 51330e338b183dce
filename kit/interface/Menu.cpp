#include "Menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <SeparatorItem.h>
#include <Window.h>

#include "MenuPrivate.h"
#include "MenuTracker.h"
#include "MenuWindow.h"

using namespace menu_private;


BMenu::BMenu(const char* name, menu_layout layout)
	:
	BMenu(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT_TOP, B_WILL_DRAW, layout, true)
{
}


BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	menu_layout layout, bool resizeToFit)
	:
	BView(frame, name, resizingMode, flags),
	fResizeToFit(resizeToFit),
	fSuperitem(NULL),
	fLayout(layout),
	fSelected(-1),
	fEnabled(true),
	fRadioMode(false),
	fLabelFromMarked(false),
	fLayoutStale(false)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}


BMenu::~BMenu()
{
	for (BMenuItem* item : fItems) {
		item->SetSuper(NULL);
		delete item;
	}
	if (fSuperitem != NULL)
		fSuperitem->fSubmenu = NULL;
}


void
BMenu::AttachedToWindow()
{
	BRect size = LayoutItems();
	if (fResizeToFit)
		ResizeTo(size.Width(), size.Height());
}


void
BMenu::DetachedFromWindow()
{
	Select(-1);
}


void
BMenu::Draw(BRect updateRect)
{
	if (fLayout != B_ITEMS_IN_ROW) {
		SetHighColor(tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_3_TINT));
		StrokeRect(Bounds());
	}
	DrawItems(updateRect);
}


void
BMenu::DrawItems(BRect updateRect)
{
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect))
			item->Draw();
	}
}


void
BMenu::MouseDown(BPoint where)
{
	MenuTracker::PostViewMouse(this, true, where);
}


void
BMenu::MouseUp(BPoint where)
{
	MenuTracker::PostViewMouse(this, false, where);
}


void
BMenu::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1)
		MenuTracker::PostKey((uint8)bytes[0]);
}


void
BMenu::MessageReceived(BMessage* message)
{
	if (message->what == kMsgSelectItem) {
		Select(message->GetInt32("index", -1));
		return;
	}
	BView::MessageReceived(message);
}


void
BMenu::GetPreferredSize(float* width, float* height)
{
	BRect size = LayoutItems();
	if (width != NULL)
		*width = size.Width();
	if (height != NULL)
		*height = size.Height();
}


void
BMenu::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	ItemChanged();
}


// #pragma mark - items


bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}


bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	if (item == NULL || item->fSuper != NULL || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->SetSuper(this);
	if (fSelected >= index)
		fSelected++;
	ItemChanged();
	item->RegisterShortcut();
	return true;
}


bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}


bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == NULL || submenu->fSuperitem != NULL)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (AddItem(item, index))
		return true;
	item->fSubmenu = NULL;
	submenu->fSuperitem = NULL;
	delete item;
	return false;
}


bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}


BMenuItem*
BMenu::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return NULL;
	BMenuItem* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	item->SetSuper(NULL);
	if (fSelected == index)
		fSelected = -1;
	else if (fSelected > index)
		fSelected--;
	ItemChanged();
	return item;
}


bool
BMenu::RemoveItem(BMenuItem* item)
{
	return RemoveItem(IndexOf(item)) != NULL;
}


bool
BMenu::RemoveItem(BMenu* submenu)
{
	return RemoveItem(IndexOf(submenu)) != NULL;
}


bool
BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}


BMenuItem*
BMenu::ItemAt(int32 index) const
{
	return index >= 0 && index < CountItems() ? fItems[index] : NULL;
}


BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}


int32
BMenu::CountItems() const
{
	return (int32)fItems.size();
}


int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto at = std::find(fItems.begin(), fItems.end(), item);
	return at != fItems.end() ? (int32)(at - fItems.begin()) : -1;
}


int32
BMenu::IndexOf(BMenu* submenu) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (submenu != NULL && fItems[i]->Submenu() == submenu)
			return i;
	}
	return -1;
}


BMenuItem*
BMenu::FindItem(const char* label) const
{
	for (BMenuItem* item : fItems) {
		if (label != NULL && std::strcmp(item->Label(), label) == 0)
			return item;
		BMenuItem* found = item->Submenu() != NULL ? item->Submenu()->FindItem(label) : NULL;
		if (found != NULL)
			return found;
	}
	return NULL;
}


BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Message() != NULL && item->Command() == command)
			return item;
		BMenuItem* found = item->Submenu() != NULL ? item->Submenu()->FindItem(command) : NULL;
		if (found != NULL)
			return found;
	}
	return NULL;
}


BMenuItem*
BMenu::FindMarked() const
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return NULL;
}


// #pragma mark - settings


status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		if (result == B_OK)
			result = status;
	}
	return result;
}


status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}


void
BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
	if (fSuperitem != NULL && fSuperitem->fSuper != NULL)
		fSuperitem->fSuper->Invalidate(fSuperitem->Frame());
}


bool
BMenu::IsEnabled() const
{
	return fEnabled && (fSuperitem == NULL || fSuperitem->IsEnabled());
}


void
BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
}


bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}


void
BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	BMenuItem* marked = FindMarked();
	if (on && marked != NULL && fSuperitem != NULL)
		fSuperitem->SetLabel(marked->Label());
}


bool
BMenu::IsLabelFromMarked() const
{
	return fLabelFromMarked;
}


BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}


BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}


menu_layout
BMenu::Layout() const
{
	return fLayout;
}


// #pragma mark - layout


BRect
BMenu::LayoutItems()
{
	font_height metrics;
	GetFontHeight(&metrics);
	float lineHeight = std::ceil(metrics.ascent + metrics.descent) + 1 + kItemPadding;
	if (fLayout == B_ITEMS_IN_ROW) {
		float x = 0;
		for (BMenuItem* item : fItems) {
			float width;
			item->GetContentSize(&width, NULL);
			item->SetFrame(BRect(x, 0, x + width + 2 * kRowPadding - 1, lineHeight - 1));
			x += width + 2 * kRowPadding;
		}
		return BRect(0, 0, std::max(x - 1, 0.0f), lineHeight - 1);
	}

	float width = kMinimumWidth;
	float y = 1;
	for (BMenuItem* item : fItems) {
		float contentWidth;
		float contentHeight;
		item->GetContentSize(&contentWidth, &contentHeight);
		float itemWidth = kMarkSpace + contentWidth + kRightPadding;
		if (item->Shortcut() != 0)
			itemWidth += kShortcutGap + std::ceil(StringWidth(item->ShortcutText().String()));
		if (item->Submenu() != NULL)
			itemWidth += kArrowSpace;
		width = std::max(width, itemWidth);
		item->SetFrame(BRect(1, y, 1, y + contentHeight + kItemPadding - 1));
		y += contentHeight + kItemPadding;
	}
	for (BMenuItem* item : fItems) {
		BRect frame = item->Frame();
		frame.right = width;
		item->SetFrame(frame);
	}
	if (fItems.empty())
		y += lineHeight;
	return BRect(0, 0, width + 1, y);
}


// A menu out of any window (a pop-up's, filled with thousands of history entries) lays its items
// out once, when a frame is first asked for, rather than at every item added.
void
BMenu::ItemChanged()
{
	if (Window() == NULL) {
		fLayoutStale = true;
		return;
	}
	BRect size = LayoutItems();
	if (fResizeToFit)
		ResizeTo(size.Width(), size.Height());
	Invalidate();
}


void
BMenu::ValidateLayout()
{
	if (!fLayoutStale)
		return;
	// Cleared first: the layout reads the frames it sets.
	fLayoutStale = false;
	LayoutItems();
}


// #pragma mark - kit-internal


BWindow*
BMenu::_OwnerWindow() const
{
	BWindow* window = Root()->Window();
	return dynamic_cast<MenuWindow*>(window) == NULL ? window : NULL;
}


int32
BMenu::_SelectedIndex() const
{
	return fSelected;
}


void
BMenu::_ChooseItem(BMenuItem* item)
{
	BMenu* menu = item->Menu();
	if (menu != NULL && menu->IsRadioMode())
		item->SetMarked(true);
	item->Invoke();
}


bool
BMenu::_ContainsItem(const BMenuItem* item) const
{
	for (BMenuItem* candidate : fItems) {
		if (candidate == item)
			return true;
		if (candidate->Submenu() != NULL && candidate->Submenu()->_ContainsItem(item))
			return true;
	}
	return false;
}


void
BMenu::_RegisterShortcuts(BWindow* window, BHandler* target) const
{
	for (BMenuItem* item : fItems) {
		if (item->fShortcut != 0) {
			BMessage* message = new BMessage(kMsgShortcut);
			message->AddInt32("key", (int32)(uint8)item->fShortcut);
			message->AddInt32("modifiers", (int32)item->fModifiers);
			window->AddShortcut((uint32)(uint8)item->fShortcut, item->fModifiers, message,
				target);
		}
		if (item->Submenu() != NULL)
			item->Submenu()->_RegisterShortcuts(window, target);
	}
}


void
BMenu::_UnregisterShortcuts(BWindow* window) const
{
	for (BMenuItem* item : fItems) {
		if (item->fShortcut != 0)
			window->RemoveShortcut((uint32)(uint8)item->fShortcut, item->fModifiers);
		if (item->Submenu() != NULL)
			item->Submenu()->_UnregisterShortcuts(window);
	}
}


BMenu*
BMenu::Root() const
{
	const BMenu* menu = this;
	while (menu->Supermenu() != NULL)
		menu = menu->Supermenu();
	return const_cast<BMenu*>(menu);
}


BView*
BMenu::ShortcutOwner() const
{
	BMenuBar* bar = dynamic_cast<BMenuBar*>(Root());
	if (bar == NULL || bar->Window() == NULL || dynamic_cast<MenuWindow*>(bar->Window()) != NULL)
		return NULL;
	return bar;
}


void
BMenu::ItemMarked(BMenuItem* item)
{
	if (fRadioMode) {
		for (BMenuItem* other : fItems) {
			if (other != item)
				other->SetMarked(false);
		}
	}
	if (fLabelFromMarked && fSuperitem != NULL)
		fSuperitem->SetLabel(item->Label());
}


void
BMenu::Select(int32 index)
{
	if (index == fSelected)
		return;
	if (BMenuItem* old = ItemAt(fSelected))
		old->Highlight(false);
	fSelected = ItemAt(index) != NULL ? index : -1;
	if (BMenuItem* item = ItemAt(fSelected))
		item->Highlight(true);
}


BMenuItem*
BMenu::FindShortcut(uint32 key, uint32 modifiers) const
{
	for (BMenuItem* item : fItems) {
		if (item->fShortcut != 0
			&& (uint32)std::tolower((uint8)item->fShortcut) == (uint32)std::tolower((int)key)
			&& (item->fModifiers & kShortcutModifierMask) == (modifiers & kShortcutModifierMask))
			return item;
		BMenuItem* found = item->Submenu() != NULL
			? item->Submenu()->FindShortcut(key, modifiers) : NULL;
		if (found != NULL)
			return found;
	}
	return NULL;
}
