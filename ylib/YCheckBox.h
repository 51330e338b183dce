// Runs on its window's thread, with the window locked, as every view.
#ifndef YLIB_Y_CHECK_BOX_H
#define YLIB_Y_CHECK_BOX_H

#include <CheckBox.h>

// A check box in a font of at most 12 points whose label turns blue while the pointer is over it.
class YCheckBox : public BCheckBox {
public:
	// Takes ownership of message.
	YCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	~YCheckBox() override;

	void AllAttached() override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
};

#endif
