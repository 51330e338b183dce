// Runs on its window's thread, as every view: call it with the window locked.
#ifndef TAMBLET_TOP_VIEW_H
#define TAMBLET_TOP_VIEW_H

#include <View.h>

#include "WindowDrag.h"

class BBitmap;

// The drag bar: a striped strip that moves its window when dragged and, when the pointer enters
// it with modifier keys held, tells what a drop would do.
class TopView : public BView {
public:
	TopView(BRect frame, const char* name);
	~TopView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

	// The hint for the keys held on entering the bar, or NULL when they call for none.
	static const char* DropHint(uint32 modifierKeys);

private:
	static BBitmap* LoadBackground();
	void ShowDropHint();

	BBitmap* fBackground;
	WindowDrag fDrag;
};

#endif
