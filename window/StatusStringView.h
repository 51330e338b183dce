// Runs on its window's thread, as every view: call it with the window locked.
#ifndef TAMBLET_STATUS_STRING_VIEW_H
#define TAMBLET_STATUS_STRING_VIEW_H

#include <StringView.h>

#include "WindowDrag.h"

// The status text, black on a framed grey field; dragging it moves the window.
class StatusStringView : public BStringView {
public:
	StatusStringView(BRect frame, const char* name);

	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

private:
	WindowDrag fDrag;
};

#endif
