#include "WindowCanvas.h"

#include <vector>

#include <Backend.h>
#include <Painter.h>


WindowCanvas::WindowCanvas(Backend* backend, BRect frame)
	:
	fBackend(backend),
	fPainter(std::make_unique<Painter>(frame.IntegerWidth() + 1, frame.IntegerHeight() + 1,
		backend->ScaleFactor())),
	fPreparedView(NULL),
	fUpdatingView(NULL)
{
}


WindowCanvas::~WindowCanvas() = default;


void
WindowCanvas::Resize(BRect frame)
{
	fPainter->Resize(frame.IntegerWidth() + 1, frame.IntegerHeight() + 1);
	ForgetPreparedView();
}


void
WindowCanvas::PrepareFor(const BView* view, BPoint origin, const BRegion& clipping)
{
	std::vector<BRect> rects;
	for (int32 i = 0; i < clipping.CountRects(); i++)
		rects.push_back(clipping.RectAt(i));
	fPainter->SetOrigin(origin);
	fPainter->SetClipping(rects.data(), (int32)rects.size());
	fPreparedView = view;
	fPreparedFrame = clipping.Frame();
}


void
WindowCanvas::BeginUpdate(const BView* view, const BRegion& clip)
{
	fUpdatingView = view;
	fUpdateClip = clip;
	ForgetPreparedView();
}


void
WindowCanvas::EndUpdate()
{
	fUpdatingView = NULL;
	ForgetPreparedView();
}


void
WindowCanvas::NoteDrawn(BRect rect)
{
	const BRect drawn = rect & fPreparedFrame;
	if (drawn.IsValid())
		fUnpresented.Include(drawn);
}


void
WindowCanvas::Present(backend_window window, BRegion* update)
{
	update->Include(&fUnpresented);
	fUnpresented.MakeEmpty();
	PresentRegion(window, *update);
}


void
WindowCanvas::Flush(backend_window window)
{
	if (!HasUnpresented())
		return;
	PresentRegion(window, fUnpresented);
	fUnpresented.MakeEmpty();
}


void
WindowCanvas::PresentRegion(backend_window window, const BRegion& region) const
{
	if (region.CountRects() == 0 || window == 0)
		return;
	std::vector<BRect> rects;
	rects.reserve(region.CountRects());
	for (int32 i = 0; i < region.CountRects(); i++)
		rects.push_back(region.RectAt(i));
	fBackend->Present(window, fPainter->Bits(), fPainter->BytesPerRow(), fPainter->PixelWidth(),
		fPainter->PixelHeight(), rects.data(), (int32)rects.size());
}
