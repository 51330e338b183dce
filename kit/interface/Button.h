// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_BUTTON_H
#define KIT_BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BButton() override;

	void Draw(BRect updateRect) override;
	void AttachedToWindow() override;
	// A press shows the button down; releasing over it invokes it.
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	// Enter and the space bar invoke the button.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;

	// The window's default button is pressed by Enter when no other view takes it, and drawn
	// with a heavier frame.
	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const;

private:
	void DrawFrame(BRect frame, bool pressed);
	void DrawLabel(BRect frame);
	void PressAndInvoke();

	bool fIsDefault;
};

#endif
