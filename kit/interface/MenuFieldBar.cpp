#include "MenuFieldBar.h"

#include <cmath>

#include <MenuItem.h>

namespace {

constexpr float kLabelInset = 6;
constexpr float kArrowWidth = 14;

}


MenuFieldBar::MenuFieldBar(BRect frame, BMenu* menu, uint32 resizingMode)
	:
	BMenuBar(frame, "_mc_mb_", resizingMode, B_ITEMS_IN_ROW, false)
{
	_SetStretchesItem(true);
	AddItem(menu);
}


MenuFieldBar::~MenuFieldBar()
{
}


void
MenuFieldBar::Draw(BRect)
{
	BMenuItem* item = ItemAt(0);
	BRect bounds = Bounds();
	rgb_color background = ui_color(B_CONTROL_BACKGROUND_COLOR);
	bool open = item != NULL && item->IsSelected();
	SetHighColor(open ? tint_color(background, B_DARKEN_1_TINT) : background);
	FillRect(bounds.InsetByCopy(1, 1));
	SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
	StrokeLine(bounds.LeftTop(), bounds.RightTop());
	StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
	SetHighColor(tint_color(background, B_DARKEN_3_TINT));
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
	StrokeLine(bounds.RightTop(), bounds.RightBottom());
	if (item == NULL)
		return;

	bool enabled = IsEnabled() && item->IsEnabled();
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	SetHighColor(enabled ? text : tint_color(background, B_DISABLED_LABEL_TINT));
	SetLowColor(open ? tint_color(background, B_DARKEN_1_TINT) : background);
	font_height metrics;
	GetFontHeight(&metrics);
	float baseline = bounds.top
		+ std::floor((bounds.Height() + 1 - (metrics.ascent + metrics.descent)) / 2
			+ metrics.ascent);
	BString label(item->Label());
	BFont font;
	GetFont(&font);
	font.TruncateString(&label, B_TRUNCATE_END,
		std::max(0.0f, bounds.Width() - kLabelInset - kArrowWidth));
	DrawString(label.String(), BPoint(bounds.left + kLabelInset, baseline));

	float middle = std::floor((bounds.top + bounds.bottom) / 2);
	float right = bounds.right - 5;
	BPoint arrow[3] = {BPoint(right - 6, middle - 2), BPoint(right, middle - 2),
		BPoint(right - 3, middle + 1)};
	FillPolygon(arrow, 3);
}


void
MenuFieldBar::GetPreferredSize(float* width, float* height)
{
	BMenuItem* item = ItemAt(0);
	if (width != NULL)
		*width = std::ceil(StringWidth(item != NULL ? item->Label() : "")) + kLabelInset
			+ kArrowWidth + 4;
	if (height != NULL)
		*height = Bounds().Height();
}
