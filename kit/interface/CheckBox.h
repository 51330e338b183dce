// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_CHECK_BOX_H
#define KIT_CHECK_BOX_H

#include <Control.h>

class BCheckBox : public BControl {
public:
	// The frame grows to the font's height when it is lower.
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BCheckBox() override;

	// The label is drawn in the high colour.
	void Draw(BRect updateRect) override;
	// A click that ends over the box toggles it and invokes it.
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	// The space bar toggles.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;

private:
	BRect BoxFrame() const;
	void Toggle();

	bool fPressedInside;
};

#endif
