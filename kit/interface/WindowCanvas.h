// Owned by its window and used with the window locked, by whichever thread holds the lock.
#ifndef KIT_WINDOW_CANVAS_H
#define KIT_WINDOW_CANVAS_H

#include <memory>

#include <Rect.h>
#include <Region.h>
#include <SupportDefs.h>

class Backend;
class BView;
class Painter;

// The display server's handle of a window, as its backend declares it.
typedef int32 backend_window;

// A window's pixels on their way to the display: the painter its views draw with, the view the
// painter is prepared for (its origin and clipping set), the update being drawn, and what was
// drawn outside updates and waits to be presented. Coordinates are the window's.
class WindowCanvas {
public:
	// An image the size of frame, at the backend's scale.
	WindowCanvas(Backend* backend, BRect frame);
	~WindowCanvas();

	Painter* GetPainter() const { return fPainter.get(); }
	// The image takes the frame's size; the painter is prepared again for the next view.
	void Resize(BRect frame);

	// Setting the painter's origin and clipping costs a region: a view drawing many shapes in a
	// row sets them once.
	bool IsPreparedFor(const BView* view) const { return fPreparedView == view; }
	void PrepareFor(const BView* view, BPoint origin, const BRegion& clipping);
	// The view's origin or clipping may have changed.
	void ForgetPreparedView() { fPreparedView = NULL; }

	// While the window draws view in an update, its drawing stays inside clip and needs no
	// separate presenting.
	void BeginUpdate(const BView* view, const BRegion& clip);
	void EndUpdate();
	bool IsUpdating(const BView* view) const { return fUpdatingView == view; }
	const BRegion& UpdateClip() const { return fUpdateClip; }

	// Drawing outside an update, as far as the prepared view may draw.
	void NoteDrawn(BRect rect);
	// The display lost these pixels and needs them again.
	void NoteExposed(BRect rect) { fUnpresented.Include(rect); }
	bool HasUnpresented() const { return fUnpresented.CountRects() > 0; }
	// Presents update and whatever waits to be presented; update is left holding both.
	void Present(backend_window window, BRegion* update);
	// Presents what waits to be presented.
	void Flush(backend_window window);

private:
	void PresentRegion(backend_window window, const BRegion& region) const;

	Backend* fBackend;
	std::unique_ptr<Painter> fPainter;
	const BView* fPreparedView;
	BRect fPreparedFrame;
	const BView* fUpdatingView;
	BRegion fUpdateClip;
	BRegion fUnpresented;
};

#endif
