// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_BOX_H
#define KIT_BOX_H

#include <String.h>
#include <View.h>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = NULL, uint32 resizingMode = B_FOLLOW_LEFT_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	~BBox() override;

	void AttachedToWindow() override;
	// A frame (etched for B_FANCY_BORDER, one line for B_PLAIN_BORDER) with the label set
	// into its top edge.
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetBorder(border_style border);
	border_style Border() const;

private:
	float TopEdge() const;

	BString fLabel;
	border_style fBorder;
};

#endif
