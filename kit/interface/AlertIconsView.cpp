/*
 * Paints the stripe at an alert's left edge. Draw works out one fixed icon square and hands it to
 * the routine for the alert type, which builds the picture from filled and stroked shapes placed
 * relative to that square. The type is set once in the constructor, so a redraw needs no other
 * state. The routines leave their last high colour set, so each sets its own before drawing.
 */
#include "AlertIconsView.h"

namespace {

constexpr float kIconSize = 32;
constexpr float kIconLeft = 18;
constexpr float kIconTop = 6;

}


AlertIconsView::AlertIconsView(BRect frame, alert_type type)
	:
	BView(frame, "_iv_", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW),
	fType(type)
{
	SetViewColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
}


AlertIconsView::~AlertIconsView()
{
}


BRect
AlertIconsView::IconFrame() const
{
	// A BRect includes its right and bottom edges, hence the - 1: the square runs from (18, 6) to
	// (49, 37), 32 pixels each way.
	return BRect(kIconLeft, kIconTop, kIconLeft + kIconSize - 1, kIconTop + kIconSize - 1);
}


void
AlertIconsView::Draw(BRect)
{
	BRect icon = IconFrame();
	switch (fType) {
		case B_INFO_ALERT:
			DrawInfo(icon);
			break;
		case B_IDEA_ALERT:
			DrawIdea(icon);
			break;
		case B_WARNING_ALERT:
			DrawWarning(icon);
			break;
		case B_STOP_ALERT:
			DrawStop(icon);
			break;
		// B_EMPTY_ALERT ends up here too and leaves the stripe bare.
		default:
			break;
	}
}


void
AlertIconsView::DrawInfo(BRect icon)
{
	SetHighColor(0, 90, 200);
	FillEllipse(icon);
	SetHighColor(0, 40, 120);
	StrokeEllipse(icon);
	SetHighColor(255, 255, 255);
	// The column just right of the centre line: left 18 gives 34, and the dot covers columns 31 to
	// 36, three on either side.
	float middle = icon.left + kIconSize / 2;
	FillEllipse(BRect(middle - 3, icon.top + 5, middle + 2, icon.top + 10));
	FillRect(BRect(middle - 3, icon.top + 13, middle + 2, icon.bottom - 5));
}


void
AlertIconsView::DrawIdea(BRect icon)
{
	float middle = icon.left + kIconSize / 2;
	BRect bulb(icon.left + 5, icon.top, icon.right - 5, icon.top + 21);
	SetHighColor(255, 220, 0);
	FillEllipse(bulb);
	FillRect(BRect(middle - 5, icon.top + 17, middle + 4, icon.top + 23));
	SetHighColor(150, 110, 0);
	StrokeEllipse(bulb);
	SetHighColor(140, 140, 140);
	FillRect(BRect(middle - 5, icon.top + 24, middle + 4, icon.bottom - 2));
	SetHighColor(80, 80, 80);
	StrokeLine(BPoint(middle - 5, icon.top + 26), BPoint(middle + 4, icon.top + 26));
	StrokeLine(BPoint(middle - 5, icon.top + 28), BPoint(middle + 4, icon.top + 28));
	StrokeLine(BPoint(middle - 3, icon.bottom), BPoint(middle + 2, icon.bottom));
}


void
AlertIconsView::DrawWarning(BRect icon)
{
	BPoint triangle[3] = {BPoint(icon.left + kIconSize / 2, icon.top),
		BPoint(icon.right, icon.bottom), BPoint(icon.left, icon.bottom)};
	SetHighColor(255, 204, 0);
	FillPolygon(triangle, 3);
	SetHighColor(0, 0, 0);
	StrokePolygon(triangle, 3);
	float middle = icon.left + kIconSize / 2;
	FillRect(BRect(middle - 2, icon.top + 10, middle + 1, icon.bottom - 9));
	FillRect(BRect(middle - 2, icon.bottom - 6, middle + 1, icon.bottom - 3));
}


void
AlertIconsView::DrawStop(BRect icon)
{
	// Leaves straight sides 13 long between diagonals of about 12.7, so the octagon looks regular.
	float cut = 9;
	BPoint octagon[8] = {BPoint(icon.left + cut, icon.top), BPoint(icon.right - cut, icon.top),
		BPoint(icon.right, icon.top + cut), BPoint(icon.right, icon.bottom - cut),
		BPoint(icon.right - cut, icon.bottom), BPoint(icon.left + cut, icon.bottom),
		BPoint(icon.left, icon.bottom - cut), BPoint(icon.left, icon.top + cut)};
	SetHighColor(210, 0, 0);
	FillPolygon(octagon, 8);
	SetHighColor(120, 0, 0);
	StrokePolygon(octagon, 8);
	SetHighColor(255, 255, 255);
	// A row here, not a column: top 6 gives 22, so the bar covers rows 19 to 24.
	float middle = icon.top + kIconSize / 2;
	FillRect(BRect(icon.left + 6, middle - 3, icon.right - 6, middle + 2));
}
