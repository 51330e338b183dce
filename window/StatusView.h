// Runs on its window's thread, as every view: call it with the window locked.
#ifndef TAMBLET_STATUS_VIEW_H
#define TAMBLET_STATUS_VIEW_H

#include <GraphicsDefs.h>
#include <String.h>
#include <View.h>

#include "WindowDrag.h"

class StatusStringView;

// The status line: a lamp in the status colour (the view colour) and the status text beside it;
// dragging either moves the window.
class StatusView : public BView {
public:
	StatusView(BRect frame, const char* name, rgb_color colour);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

	virtual void NewCol(rgb_color colour);
	virtual void NewText(const char* text);
	virtual void AppendText(const char* text);

	rgb_color CurrentColor() const;
	BString CurrentText() const;

private:
	StatusStringView* fStringView;
	WindowDrag fDrag;
};

#endif
