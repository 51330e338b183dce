/*
 * Keeps one menu entry's label, state and shortcut, draws it, and sends its message. The item has
 * no view of its own: drawing, measuring and redraw requests go through fSuper, the menu holding
 * it, and are skipped or give zero widths while that is null. Setters return early when nothing
 * changes, store the new value, then tell the menu: a label or shortcut change goes to
 * ItemChanged, while a change of look invalidates the item's frame. Enabled state is worked out on
 * demand by climbing through the menus above.
 */
#include "MenuItem.h"

#include <cctype>
#include <cmath>

#include <Menu.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>

#include "MenuPrivate.h"

using namespace menu_private;


// Without a shortcut the modifiers are dropped, so a plain item stores 0; 'S' with B_SHIFT_KEY is
// stored as Shift plus Command.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, NULL, NULL),
	fLabel(label),
	fSubmenu(NULL),
	fSuper(NULL),
	fModifiers(shortcut != 0 ? modifiers | B_COMMAND_KEY : 0),
	fShortcut(shortcut),
	fMarked(false),
	fEnabled(true),
	fSelected(false)
{
}


BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BMenuItem(submenu != NULL ? submenu->Name() : NULL, message)
{
	fSubmenu = submenu;
	if (submenu == NULL)
		return;
	submenu->fSuperitem = this;
	// An item may already be marked when the submenu is attached; its label then replaces the
	// submenu's name straight away.
	BMenuItem* marked = submenu->FindMarked();
	if (submenu->IsLabelFromMarked() && marked != NULL)
		fLabel = marked->Label();
}


BMenuItem::~BMenuItem()
{
	// The item leaves its menu before it is destroyed, then takes the submenu it owns with it.
	if (fSuper != NULL)
		fSuper->RemoveItem(this);
	delete fSubmenu;
}


void
BMenuItem::SetLabel(const char* label)
{
	if (fLabel == label)
		return;
	fLabel = label;
	if (fSuper != NULL)
		fSuper->ItemChanged();
}


const char*
BMenuItem::Label() const
{
	return fLabel.String();
}


void
BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	// The flag is stored before the menu hears of it, and unmarking is not reported, so a menu
	// that unmarks other items in response starts no further round.
	fMarked = marked;
	if (fSuper == NULL)
		return;
	fSuper->Invalidate(fFrame);
	if (marked)
		fSuper->ItemMarked(this);
}


bool
BMenuItem::IsMarked() const
{
	return fMarked;
}


void
BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fSuper != NULL)
		fSuper->Invalidate(fFrame);
}


bool
BMenuItem::IsEnabled() const
{
	// The item's own flag and its submenu's are tested first; after that the answer depends on the
	// holding menu, so one disabled menu greys everything beneath it.
	if (!fEnabled || (fSubmenu != NULL && !fSubmenu->fEnabled))
		return false;
	return fSuper == NULL || fSuper->IsEnabled();
}


void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
	if (fSuper == NULL)
		return;
	fSuper->ItemChanged();
	RegisterShortcut();
}


char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}


BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}


BMenu*
BMenuItem::Menu() const
{
	return fSuper;
}


BRect
BMenuItem::Frame() const
{
	// A pending layout would leave an outdated frame, so it is settled before the frame is read.
	if (fSuper != NULL)
		fSuper->ValidateLayout();
	return fFrame;
}


bool
BMenuItem::IsSelected() const
{
	return fSelected;
}


status_t
BMenuItem::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy: added to the stored message, they would pile up with each
	// invocation.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fSuper != NULL ? fSuper->IndexOf(this) : -1);
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	// With no valid target, the window that owns the menu receives the message; an item in no menu
	// has neither and gets B_BAD_VALUE.
	BWindow* window = fSuper != NULL ? fSuper->_OwnerWindow() : NULL;
	if (window == NULL)
		return B_BAD_VALUE;
	return BMessenger(window).SendMessage(&copy);
}


// #pragma mark - drawing


void
BMenuItem::GetContentSize(float* width, float* height)
{
	// The zeros stand in when there is no menu to measure with, giving width 0 and height 1. With
	// ascent 9.5 and descent 2.8 the height is ceil(12.3) + 1 = 14.
	font_height metrics{0, 0, 0};
	if (fSuper != NULL)
		fSuper->GetFontHeight(&metrics);
	if (width != NULL)
		*width = fSuper != NULL ? std::ceil(fSuper->StringWidth(fLabel.String())) : 0;
	if (height != NULL)
		*height = std::ceil(metrics.ascent + metrics.descent) + 1;
}


void
BMenuItem::Draw()
{
	if (fSuper == NULL)
		return;
	// A disabled item keeps the plain background even while selected.
	bool highlighted = fSelected && IsEnabled();
	rgb_color background = highlighted ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR)
		: ui_color(B_MENU_BACKGROUND_COLOR);
	fSuper->SetHighColor(background);
	fSuper->FillRect(fFrame);
	fSuper->SetLowColor(background);
	if (highlighted)
		fSuper->SetHighColor(ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR));
	else if (IsEnabled())
		fSuper->SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
	else
		fSuper->SetHighColor(tint_color(background, B_DISABLED_LABEL_TINT));

	font_height metrics;
	fSuper->GetFontHeight(&metrics);
	// Centres the text on whole pixels: a frame of Height() 17 covers 18 rows, so ascent 10 and
	// descent 3 put the baseline floor(2.5 + 10) = 12 below the top.
	float baseline = fFrame.top
		+ std::floor((fFrame.Height() + 1 - (metrics.ascent + metrics.descent)) / 2
			+ metrics.ascent);
	bool column = fSuper->Layout() != B_ITEMS_IN_ROW;
	fSuper->MovePenTo(fFrame.left + (column ? kMarkSpace : kRowPadding), baseline);
	DrawContent();
	if (fMarked)
		DrawMark(fFrame);
	if (fShortcut != 0 && column)
		DrawShortcut(fFrame, baseline);
	if (fSubmenu != NULL && column)
		DrawSubmenuArrow(fFrame);
	fSuper->SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}


void
BMenuItem::DrawContent()
{
	fSuper->DrawString(fLabel.String());
}


void
BMenuItem::Highlight(bool highlight)
{
	SetSelected(highlight);
}


BString
BMenuItem::ShortcutText() const
{
	BString text;
	if ((fModifiers & B_CONTROL_KEY) != 0)
		text << "Ctrl+";
	if ((fModifiers & B_SHIFT_KEY) != 0)
		text << "Shift+";
	if ((fModifiers & B_COMMAND_KEY) != 0)
		text << "Alt+";
	// The cast keeps characters above 127 from reaching toupper as negative values, for which it
	// is undefined.
	text << (char)std::toupper((unsigned char)fShortcut);
	return text;
}


void
BMenuItem::DrawMark(BRect frame)
{
	float middle = std::floor((frame.top + frame.bottom) / 2);
	float left = frame.left + 6;
	fSuper->SetPenSize(2);
	fSuper->StrokeLine(BPoint(left, middle), BPoint(left + 3, middle + 3));
	fSuper->StrokeLine(BPoint(left + 3, middle + 3), BPoint(left + 9, middle - 4));
	fSuper->SetPenSize(1);
}


void
BMenuItem::DrawShortcut(BRect frame, float baseline)
{
	BString text = ShortcutText();
	// Shortcuts end at a common right edge, moved left by the arrow's room if there is a submenu:
	// with frame.right 150 the text ends at 140, or at 124.
	float right = frame.right - kRightPadding - (fSubmenu != NULL ? kArrowSpace : 0);
	fSuper->DrawString(text.String(), BPoint(right - fSuper->StringWidth(text.String()), baseline));
}


void
BMenuItem::DrawSubmenuArrow(BRect frame)
{
	float middle = std::floor((frame.top + frame.bottom) / 2);
	float right = frame.right - 6;
	BPoint arrow[3] = {BPoint(right - 4, middle - 4), BPoint(right, middle),
		BPoint(right - 4, middle + 4)};
	fSuper->FillPolygon(arrow, 3);
}


// #pragma mark - kit-internal


bool
BMenuItem::IsSelectable() const
{
	return true;
}


void
BMenuItem::SetSuper(BMenu* menu)
{
	// A selection belongs to the menu it was made in, so it is dropped when the item changes
	// menus.
	fSuper = menu;
	fSelected = false;
}


void
BMenuItem::SetFrame(BRect frame)
{
	fFrame = frame;
}


void
BMenuItem::SetSelected(bool selected)
{
	if (selected == fSelected)
		return;
	fSelected = selected;
	if (fSuper != NULL)
		fSuper->Invalidate(fFrame);
}


void
BMenuItem::RegisterShortcut()
{
	BView* owner = fSuper != NULL ? fSuper->ShortcutOwner() : NULL;
	if (owner == NULL)
		return;
	if (fShortcut != 0) {
		BMessage* message = new BMessage(kMsgShortcut);
		// Going through uint8 keeps a character above 127 from being sign-extended into a negative
		// key.
		message->AddInt32("key", (int32)(uint8)fShortcut);
		message->AddInt32("modifiers", (int32)fModifiers);
		owner->Window()->AddShortcut((uint32)(uint8)fShortcut, fModifiers, message, owner);
	}
	// Items of the submenu register with the same owner, so shortcuts work at any depth.
	if (fSubmenu != NULL)
		fSubmenu->_RegisterShortcuts(owner->Window(), owner);
}
