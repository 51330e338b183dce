/*
 * Draws a fixed list of names and turns clicks and arrow keys into a selection. Mouse and keyboard
 * both go through SelectAndTell, which calls Select to move the highlight and then posts the
 * message to the window. Callers that use Select directly cause no message. Drawing and hit
 * testing rely on the same row height and one-pixel border, so they must change together.
 */
#include "ModuleListView.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kSelected = {0, 90, 130, 255};
const rgb_color kFrame = {152, 152, 152, 255};

} // namespace

const float ModuleListView::kItemHeight = 18;


ModuleListView::ModuleListView(BRect frame, const char* name,
	const std::vector<std::string>& items, uint32 selectionMessage)
	:
	BView(frame, name, B_FOLLOW_LEFT_TOP, B_WILL_DRAW | B_NAVIGABLE),
	fItems(items),
	fMessage(selectionMessage),
	fSelected(-1)
{
	SetViewColor(kWhite);
	SetLowColor(kWhite);
}


void
ModuleListView::Draw(BRect)
{
	for (int32 i = 0; i < static_cast<int32>(fItems.size()); i++) {
		const BRect item = ItemFrame(i);
		const bool selected = i == fSelected;
		SetHighColor(selected ? kSelected : kWhite);
		FillRect(item);
		SetHighColor(selected ? kWhite : kBlack);
		SetLowColor(selected ? kSelected : kWhite);
		DrawString(fItems[i].c_str(), BPoint(item.left + 5, item.bottom - 4));
	}
	SetLowColor(kWhite);
	SetHighColor(IsFocus() ? kSelected : kFrame);
	StrokeRect(Bounds());
}


void
ModuleListView::MouseDown(BPoint where)
{
	MakeFocus(true);
	// Rows start one pixel down, inside the border: y 18 gives 17 / 18, row 0, and y 19 gives 18 /
	// 18, row 1. ItemFrame has the same limits, 1 to 18 and 19 to 36.
	const int32 index = static_cast<int32>((where.y - 1) / kItemHeight);
	if (index >= 0 && index < static_cast<int32>(fItems.size()))
		SelectAndTell(index);
}


void
ModuleListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes[0] == B_UP_ARROW && fSelected > 0)
		SelectAndTell(fSelected - 1);
	else if (bytes[0] == B_DOWN_ARROW && fSelected + 1 < static_cast<int32>(fItems.size()))
		SelectAndTell(fSelected + 1);
	else
		BView::KeyDown(bytes, numBytes);
}


void
ModuleListView::Select(int32 index)
{
	if (index == fSelected)
		return;
	// With nothing selected yet, index -1 gives a frame from -17 to 0, above the first row.
	Invalidate(ItemFrame(fSelected));
	fSelected = index;
	Invalidate(ItemFrame(fSelected));
}


void
ModuleListView::SelectAndTell(int32 index)
{
	if (index == fSelected)
		return;
	Select(index);
	BMessage message(fMessage);
	message.AddInt32("index", index);
	Window()->PostMessage(&message);
}


BRect
ModuleListView::ItemFrame(int32 index) const
{
	const BRect bounds = Bounds();
	return BRect(bounds.left + 1, 1 + index * kItemHeight, bounds.right - 1,
		index * kItemHeight + kItemHeight);
}
