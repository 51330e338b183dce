// Runs on its window's thread, with the window locked, as every view.
#ifndef YLIB_Y_STRING_VIEW_H
#define YLIB_Y_STRING_VIEW_H

#include <StringView.h>

// A bold text of at most 12 points on light grey that turns blue while the pointer is over it.
class YStringView : public BStringView {
public:
	YStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
		uint32 flags);
	~YStringView() override;

	void AllAttached() override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
};

#endif
