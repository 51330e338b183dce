// Runs on its window's thread, with the window locked, as every view; SetMouseOff may also be
// called from the thread of an opening menu's window.
#ifndef YLIB_Y_MENU_BAR_H
#define YLIB_Y_MENU_BAR_H

#include <atomic>

#include <MenuBar.h>

// A menu bar in a font of at most 12 points that doubles as a handle for dragging its window.
class YMenuBar : public BMenuBar {
public:
	YMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
		bool resizeToFit);
	~YMenuBar() override;

	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void FrameResized(float newWidth, float newHeight) override;

	// Ends a window drag.
	virtual void SetMouseOff();

private:
	std::atomic<bool> fDragging;
	BPoint fGrabPoint;
};

#endif
