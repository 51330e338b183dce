// Draws into one window's ARGB32 image. Not shared: used by one thread at a time, the one that
// holds the window's lock.
#ifndef KIT_PAINTER_H
#define KIT_PAINTER_H

#include <vector>

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

class ServerFont;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Coordinates of the drawing calls are view coordinates: the origin moves them into the image,
// and only pixels inside the clipping change. Rectangles cover both edges, a one-pixel line
// covers both end points, and shapes other than text are drawn without antialiasing.
// At a scale of 2 or 3 the image holds that many pixels for each point in either direction:
// coordinates stay in points, every point's pixels are painted alike, and text is laid out in
// points but drawn with the finer pixels.
class Painter {
public:
	// An image of width x height points, opaque white.
	Painter(int32 width, int32 height, int32 scale = 1);
	~Painter();
	Painter(const Painter&) = delete;
	Painter& operator=(const Painter&) = delete;

	// Keeps the pixels that fit; new pixels are opaque white. Origin and clipping are reset.
	void Resize(int32 width, int32 height);
	// In points.
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	int32 Scale() const { return fScale; }
	// The image in pixels.
	int32 PixelWidth() const { return fWidth * fScale; }
	int32 PixelHeight() const { return fHeight * fScale; }
	// Premultiplied ARGB32 words, 0xAARRGGBB in native order, top row first.
	const uint32* Bits() const;
	uint32* Bits();
	int32 BytesPerRow() const;
	// The first pixel of the point.
	uint32 PixelAt(int32 x, int32 y) const;
	status_t WritePNG(const char* path) const;
	// Writes any ARGB32 image as a PNG file.
	static status_t WritePNG(const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
		const char* path);

	// Where view coordinate (0, 0) lies in the image.
	void SetOrigin(BPoint origin);
	BPoint Origin() const { return fOrigin; }
	// Rectangles in image coordinates; drawing is limited to their union. No rectangles: nothing
	// is drawn.
	void SetClipping(const BRect* rects, int32 count);
	// Drawing may touch the whole image.
	void ClearClipping();

	void SetHighColor(rgb_color color) { fHighColor = color; }
	void SetLowColor(rgb_color color) { fLowColor = color; }
	rgb_color HighColor() const { return fHighColor; }
	rgb_color LowColor() const { return fLowColor; }
	void SetPenSize(float size) { fPenSize = size; }
	float PenSize() const { return fPenSize; }
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	drawing_mode DrawingMode() const { return fDrawingMode; }
	void SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction);

	void StrokeLine(BPoint from, BPoint to, const pattern& p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	// Angles in degrees, counter-clockwise from the positive x axis.
	void StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
		const pattern& p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, const pattern& p = B_SOLID_HIGH);
	// Inverts the colour of every pixel of the rectangle, whatever the drawing mode.
	void InvertRect(BRect rect);

	// Draws length bytes of UTF-8 text (negative: up to the null) in the high colour, antialiased,
	// with the baseline's left end at the point; returns the width drawn (the font's StringWidth).
	float DrawString(const char* string, int32 length, BPoint baseline, const ServerFont& font);

	// Draws the src part of a bitmap (bitmap coordinates) scaled into dst (view coordinates).
	// Colour spaces: B_RGB32, B_RGBA32, B_CMAP8 (the system colour map), B_GRAY8.
	status_t DrawBitmap(const void* bits, color_space space, int32 bytesPerRow, BRect bounds,
		BRect src, BRect dst);
	// Fills the area (view coordinates) with copies of the whole bitmap, one of them with its
	// left-top corner at tileOrigin (view coordinates).
	status_t FillTiled(const void* bits, color_space space, int32 bytesPerRow, BRect bounds,
		BRect area, BPoint tileOrigin);
	// Copies the pixels of src to dst (same size; view coordinates), as for scrolling; the copy is
	// clipped to the clipping, its source is read before anything is written.
	void CopyBits(BRect src, BRect dst);

private:
	struct Span {
		int32 y;
		int32 x0;
		int32 x1;
	};
	struct PixelRect {
		int32 left;
		int32 top;
		int32 right;
		int32 bottom;
	};
	typedef PixelRect ClipRect;

	void CreateSurface(int32 width, int32 height);
	PixelRect ToImage(BRect rect) const;
	// A rectangle of points as the pixels that show it.
	PixelRect ToPixels(PixelRect points) const;
	int32 PenPixels() const;
	uint32 Apply(uint32 dst, rgb_color color) const;
	uint32 Shade(uint32 dst, bool high) const;
	void PaintSpan(int32 y, int32 x0, int32 x1, const pattern& p);
	void PaintSpans(std::vector<Span>& spans, const pattern& p);
	void PaintBitmapPixel(uint32& dst, rgb_color source, bool transparent);
	void AddLine(std::vector<Span>& spans, BPoint from, BPoint to) const;
	void AddPolygonOutline(std::vector<Span>& spans, const BPoint* points, int32 count,
		bool closed) const;
	static std::vector<Span> RoundRectRows(PixelRect rect, float xRadius, float yRadius);
	static std::vector<Span> Outline(const std::vector<Span>& rows, int32 width);
	static std::vector<Span> ClipToArc(const std::vector<Span>& spans, PixelRect rect,
		float startAngle, float arcAngle);

	int32 fWidth;
	int32 fHeight;
	int32 fScale;
	cairo_surface_t* fSurface;
	cairo_t* fCairo;
	BPoint fOrigin;
	std::vector<ClipRect> fClipping;
	bool fClipped;
	rgb_color fHighColor;
	rgb_color fLowColor;
	float fPenSize;
	drawing_mode fDrawingMode;
	source_alpha fSourceAlpha;
	alpha_function fAlphaFunction;
};

#endif
