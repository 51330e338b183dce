// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_SCROLL_VIEW_H
#define KIT_SCROLL_VIEW_H

#include <InterfaceDefs.h>
#include <View.h>

class BScrollBar;

// A border around a target view and the scroll bars that scroll it. The scroll view's frame is
// the target's frame grown by the border and the bars; the target moves inside it.
class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT_TOP,
		uint32 flags = 0, bool horizontal = false, bool vertical = false,
		border_style border = B_FANCY_BORDER);
	~BScrollView() override;

	void Draw(BRect updateRect) override;
	void WindowActivated(bool active) override;

	BScrollBar* ScrollBar(orientation posture) const;
	BView* Target() const;
	void SetBorder(border_style border);
	border_style Border() const;

private:
	static float BorderSize(border_style border);
	static BRect FrameFor(BView* target, bool horizontal, bool vertical, border_style border);
	void PlaceChildren();

	BView* fTarget;
	BScrollBar* fVertical;
	BScrollBar* fHorizontal;
	border_style fBorder;
};

#endif
