#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "LayoutCache.h"
#include "ServerFont.h"
#include "ServerFontFace.h"

namespace {

const uint32 kOpaqueWhite = 0xffffffff;
// The largest edge cairo makes an image surface with.
const int32 kMaxSurfaceEdge = 32767;
// Enough for the labels, menus and status lines of a few windows.
const size_t kRecentLayouts = 48;

// Halves round up, below zero too: 2.5 gives 3 and -2.5 gives -2, so a shape keeps its form when
// the origin moves it by whole points.
int32 ToPixel(float value)
{
	return int32(std::floor(value + 0.5f));
}

uint32 OpaqueWord(rgb_color color)
{
	return 0xff000000 | (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

uint8 channel(uint32 word, int shift)
{
	return uint8(word >> shift);
}

uint32 MakeWord(uint32 a, uint32 r, uint32 g, uint32 b)
{
	return (a << 24) | (r << 16) | (g << 8) | b;
}

// Source over destination, the destination premultiplied, the source given straight. Composing
// also merges the alphas; an overlay keeps the destination's.
uint32 composite(uint32 dst, rgb_color src, uint8 alpha, alpha_function function)
{
	const uint32 inverse = 255 - alpha;
	auto mix = [&](uint32 s, int shift) {
		// Adding 127 rounds to the nearest value: 200 at alpha 128 over 100 gives (25600 + 12700 +
		// 127) / 255 = 150.
		return (s * alpha + channel(dst, shift) * inverse + 127) / 255;
	};
	const uint32 resultAlpha = function == B_ALPHA_COMPOSITE
		? alpha + (channel(dst, 24) * inverse + 127) / 255 : channel(dst, 24);
	return MakeWord(resultAlpha, mix(src.red, 16), mix(src.green, 8), mix(src.blue, 0));
}

// The result is opaque whatever alpha the two colours had; the operation sees only red, green and
// blue.
template<typename Operation>
uint32 PerChannel(uint32 dst, rgb_color src, Operation operation)
{
	return MakeWord(255, operation(channel(dst, 16), src.red),
		operation(channel(dst, 8), src.green), operation(channel(dst, 0), src.blue));
}

bool PatternBit(const pattern& p, int32 x, int32 y)
{
	// The 8 x 8 pattern repeats over the image, with the leftmost pixel in a byte's highest bit: x
	// = 10 is column 2, so bit 5 is read.
	return (p.data[y & 7] >> (7 - (x & 7))) & 1;
}

bool IsSolid(const pattern& p, uint8 value)
{
	for (uint8 row : p.data) {
		if (row != value)
			return false;
	}
	return true;
}

// Reads one bitmap pixel as a straight colour; B_CMAP8 through the system map.
rgb_color ReadPixel(const uint8* bits, color_space space, int32 bytesPerRow, int32 x, int32 y,
	bool* transparent)
{
	const uint8* row = bits + y * bytesPerRow;
	*transparent = false;
	switch (space) {
		case B_CMAP8: {
			const uint8 index = row[x];
			*transparent = index == B_TRANSPARENT_MAGIC_CMAP8;
			return system_colors()[index];
		}
		case B_GRAY8:
			return rgb_color{row[x], row[x], row[x], 255};
		case B_RGBA32:
		case B_RGB32: {
			uint32 word;
			// Copied rather than read through a cast pointer, since nothing here ensures that the
			// caller's rows are aligned for 32-bit words.
			memcpy(&word, row + x * 4, 4);
			*transparent = word == B_TRANSPARENT_MAGIC_RGBA32;
			const uint8 alpha = space == B_RGBA32 ? channel(word, 24) : 255;
			return rgb_color{channel(word, 16), channel(word, 8), channel(word, 0), alpha};
		}
		default:
			return rgb_color{0, 0, 0, 0};
	}
}

// These are the spaces ReadPixel decodes. DrawBitmap and FillTiled refuse the others up front, so
// a space added to one function must be added to both.
bool ReadableSpace(color_space space)
{
	return space == B_CMAP8 || space == B_GRAY8 || space == B_RGB32 || space == B_RGBA32;
}

} // namespace

// The size is in points. The scale is held to 1 to 4 before the body runs, because CreateSurface
// divides by it.
Painter::Painter(int32 width, int32 height, int32 scale)
	:
	fWidth(0),
	fHeight(0),
	fScale(std::clamp<int32>(scale, 1, 4)),
	fSurface(nullptr),
	fCairo(nullptr),
	fOrigin(0, 0),
	fClipped(false),
	fHighColor{0, 0, 0, 255},
	fLowColor{255, 255, 255, 255},
	fPenSize(1),
	fDrawingMode(B_OP_COPY),
	fSourceAlpha(B_PIXEL_ALPHA),
	fAlphaFunction(B_ALPHA_OVERLAY)
{
	CreateSurface(width, height);
}

Painter::~Painter()
{
	cairo_destroy(fCairo);
	cairo_surface_destroy(fSurface);
}

// Replaces fSurface and fCairo without releasing the old ones, so a caller that already has a pair
// must save it first and destroy it later, as Resize does.
void Painter::CreateSurface(int32 width, int32 height)
{
	// Cairo refuses edges beyond its limit, and memory may run out: a surface that failed has no
	// pixels to write, so the window is given the smallest one instead.
	fWidth = std::clamp<int32>(width, 1, kMaxSurfaceEdge / fScale);
	// At scale 2 the limit is 32767 / 2 = 16383 points, which keeps the image's edge at 32766
	// pixels.
	fHeight = std::clamp<int32>(height, 1, kMaxSurfaceEdge / fScale);
	fSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelWidth(), PixelHeight());
	if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(fSurface);
		fWidth = 1;
		fHeight = 1;
		fSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelWidth(), PixelHeight());
	}
	// Text goes through cairo in points, drawn with the image's pixels.
	cairo_surface_set_device_scale(fSurface, fScale, fScale);
	fCairo = cairo_create(fSurface);
	uint32* bits = Bits();
	// Counted in 32-bit words to match the pointer. Cairo may make a row longer than its pixels,
	// so rows are stepped by the stride and not by the width.
	const int32 stride = BytesPerRow() / 4;
	for (int32 y = 0; y < PixelHeight(); y++)
		std::fill_n(bits + y * stride, PixelWidth(), kOpaqueWhite);
	// The painting loops trust the clip rectangles to lie inside the image, so rectangles made for
	// an earlier size must not survive.
	ClearClipping();
}

void Painter::Resize(int32 width, int32 height)
{
	cairo_surface_t* oldSurface = fSurface;
	cairo_t* oldCairo = fCairo;
	const int32 oldWidth = fWidth;
	const int32 oldHeight = fHeight;
	const int32 oldStride = cairo_image_surface_get_stride(oldSurface) / 4;
	const uint32* oldBits
		= reinterpret_cast<const uint32*>(cairo_image_surface_get_data(oldSurface));

	CreateSurface(width, height);
	uint32* bits = Bits();
	const int32 stride = BytesPerRow() / 4;
	const int32 keptWidth = std::min(oldWidth, fWidth) * fScale;
	for (int32 y = 0; y < std::min(oldHeight, fHeight) * fScale; y++)
		std::copy_n(oldBits + y * oldStride, keptWidth, bits + y * stride);

	cairo_destroy(oldCairo);
	cairo_surface_destroy(oldSurface);
	fOrigin = BPoint(0, 0);
}

const uint32* Painter::Bits() const
{
	return reinterpret_cast<const uint32*>(cairo_image_surface_get_data(fSurface));
}

uint32* Painter::Bits()
{
	return reinterpret_cast<uint32*>(cairo_image_surface_get_data(fSurface));
}

int32 Painter::BytesPerRow() const
{
	return cairo_image_surface_get_stride(fSurface);
}

// Takes points and answers the top left pixel of the point's block, or 0 outside the image: at
// scale 2, (3, 1) reads column 6 of row 2.
uint32 Painter::PixelAt(int32 x, int32 y) const
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return 0;
	return Bits()[y * fScale * (BytesPerRow() / 4) + x * fScale];
}

status_t Painter::WritePNG(const char* path) const
{
	return WritePNG(Bits(), PixelWidth(), PixelHeight(), BytesPerRow(), path);
}

// The pixels must be premultiplied ARGB32 words in native order, as they are copied unchanged into
// a cairo surface of that format.
status_t Painter::WritePNG(const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
	const char* path)
{
	if (pixels == nullptr || width <= 0 || height <= 0 || path == nullptr)
		return B_BAD_VALUE;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(surface);
		return B_NO_MEMORY;
	}
	uint8* data = cairo_image_surface_get_data(surface);
	const int32 stride = cairo_image_surface_get_stride(surface);
	// Goes row by row because the caller's row length and cairo's stride may differ.
	for (int32 y = 0; y < height; y++)
		memcpy(data + y * stride, reinterpret_cast<const uint8*>(pixels) + y * bytesPerRow,
			width * 4);
	// Cairo must be told that its pixels were changed directly before it reads them for the file.
	cairo_surface_mark_dirty(surface);
	const cairo_status_t status = cairo_surface_write_to_png(surface, path);
	cairo_surface_destroy(surface);
	return status == CAIRO_STATUS_SUCCESS ? B_OK : B_IO_ERROR;
}

void Painter::SetOrigin(BPoint origin)
{
	fOrigin = origin;
}

// Rectangles are in image points, edges included, without the origin. They should not overlap:
// each is painted on its own, so a pixel in two of them would be inverted or blended twice. With
// none left, nothing is drawn.
void Painter::SetClipping(const BRect* rects, int32 count)
{
	fClipping.clear();
	fClipped = true;
	for (int32 i = 0; i < count; i++) {
		ClipRect clip{ToPixel(rects[i].left), ToPixel(rects[i].top), ToPixel(rects[i].right),
			ToPixel(rects[i].bottom)};
		clip.left = std::max<int32>(clip.left, 0);
		clip.top = std::max<int32>(clip.top, 0);
		clip.right = std::min(clip.right, fWidth - 1);
		clip.bottom = std::min(clip.bottom, fHeight - 1);
		if (clip.left <= clip.right && clip.top <= clip.bottom)
			fClipping.push_back(clip);
	}
}

void Painter::ClearClipping()
{
	fClipped = false;
	// A single rectangle as large as the image stands for no clipping, so the drawing loops need
	// no special case and still stay within the pixels.
	fClipping.assign(1, ClipRect{0, 0, fWidth - 1, fHeight - 1});
}

void Painter::SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction)
{
	fSourceAlpha = sourceAlpha;
	fAlphaFunction = alphaFunction;
}

// #pragma mark - pixels

uint32 Painter::Apply(uint32 dst, rgb_color color) const
{
	// Serves shapes through Shade and bitmaps through PaintBitmapPixel, so a mode changed here
	// changes for both.
	switch (fDrawingMode) {
		case B_OP_ALPHA:
			return composite(dst, color, color.alpha, fAlphaFunction);
		case B_OP_BLEND:
			return PerChannel(dst, color, [](uint32 d, uint32 s) { return (d + s) / 2; });
		case B_OP_ADD:
			return PerChannel(dst, color, [](uint32 d, uint32 s) { return std::min(d + s, 255u); });
		case B_OP_SUBTRACT:
			return PerChannel(dst, color, [](uint32 d, uint32 s) { return d > s ? d - s : 0; });
		case B_OP_MIN:
			return PerChannel(dst, color, [](uint32 d, uint32 s) { return std::min(d, s); });
		case B_OP_MAX:
			return PerChannel(dst, color, [](uint32 d, uint32 s) { return std::max(d, s); });
		default:
			// Plain copying ends here for shapes; the colour's own alpha is dropped and 255 is
			// stored.
			return OpaqueWord(color);
	}
}

// One pixel of a shape: which colour a pattern bit selects, and what the drawing mode does
// with it.
uint32 Painter::Shade(uint32 dst, bool high) const
{
	// The modes named here leave the pixel alone where the pattern bit is clear. The others,
	// through the default case, paint those pixels in the low colour.
	switch (fDrawingMode) {
		case B_OP_OVER:
			return high ? OpaqueWord(fHighColor) : dst;
		case B_OP_ERASE:
			return high ? OpaqueWord(fLowColor) : dst;
		case B_OP_INVERT:
			// Only the colour bits flip and the alpha stays, so inverting a second time restores
			// the pixel.
			return high ? (dst & 0xff000000) | (~dst & 0x00ffffff) : dst;
		case B_OP_SELECT: {
			if (!high)
				return dst;
			// Swaps the high and low colours and leaves other pixels as they are. Whole words are
			// compared, so a pixel that is not fully opaque matches neither.
			if (dst == OpaqueWord(fHighColor))
				return OpaqueWord(fLowColor);
			return dst == OpaqueWord(fLowColor) ? OpaqueWord(fHighColor) : dst;
		}
		default:
			return Apply(dst, high ? fHighColor : fLowColor);
	}
}

// Takes points, with x1 included, and fills a block of fScale x fScale pixels for each: at scale
// 2, points 3 to 5 become pixels 6 to 11 on two rows.
void Painter::PaintSpan(int32 y, int32 x0, int32 x1, const pattern& p)
{
	const bool solidHigh = IsSolid(p, 0xff);
	const bool solidLow = IsSolid(p, 0x00);
	for (const ClipRect& clip : fClipping) {
		if (y < clip.top || y > clip.bottom)
			continue;
		const int32 from = std::max(x0, clip.left);
		const int32 to = std::min(x1, clip.right);
		if (from > to)
			continue;
		for (int32 pixelY = y * fScale; pixelY < (y + 1) * fScale; pixelY++) {
			uint32* row = Bits() + pixelY * (BytesPerRow() / 4);
			// A solid pattern in copy mode does not depend on the old pixels, so the run is filled
			// at once without asking Shade for each one.
			if (fDrawingMode == B_OP_COPY && (solidHigh || solidLow)) {
				std::fill(row + from * fScale, row + (to + 1) * fScale,
					OpaqueWord(solidHigh ? fHighColor : fLowColor));
				continue;
			}
			// The pattern is looked up by image point: its bits grow with the scale, and
			// neighbouring shapes continue the same pattern wherever the origin lies.
			for (int32 x = from * fScale; x < (to + 1) * fScale; x++)
				row[x] = Shade(row[x], solidHigh || (!solidLow && PatternBit(p, x / fScale, y)));
		}
	}
}

void Painter::PaintSpans(std::vector<Span>& spans, const pattern& p)
{
	// Ordered by row and then by left edge, so a span that can join another comes after it with no
	// foreign row between them.
	std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
		return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
	});
	// Overlapping pieces of one shape are painted once, so inverting and blending modes touch
	// every pixel a single time.
	size_t merged = 0;
	for (size_t i = 0; i < spans.size(); i++) {
		// Merges in place, the finished spans gathering at the front. Touching spans join as well:
		// 2 to 5 and 6 to 9 become 2 to 9, while 7 to 9 would stay apart.
		if (merged > 0 && spans[merged - 1].y == spans[i].y
			&& spans[i].x0 <= spans[merged - 1].x1 + 1) {
			spans[merged - 1].x1 = std::max(spans[merged - 1].x1, spans[i].x1);
		} else
			spans[merged++] = spans[i];
	}
	spans.resize(merged);
	for (const Span& span : spans) {
		if (span.y >= 0 && span.y < fHeight)
			PaintSpan(span.y, std::max<int32>(span.x0, 0), std::min(span.x1, fWidth - 1), p);
	}
}

// #pragma mark - shapes

Painter::PixelRect Painter::ToImage(BRect rect) const
{
	// The origin is added before rounding. The result is still in points with both edges included,
	// so left 0 and right 9 cover ten points.
	return PixelRect{ToPixel(rect.left + fOrigin.x), ToPixel(rect.top + fOrigin.y),
		ToPixel(rect.right + fOrigin.x), ToPixel(rect.bottom + fOrigin.y)};
}

Painter::PixelRect Painter::ToPixels(PixelRect points) const
{
	// The included right edge is the last pixel of its point, one before the next point begins: at
	// scale 3, points 1 to 2 become pixels 3 to 8.
	return PixelRect{points.left * fScale, points.top * fScale, (points.right + 1) * fScale - 1,
		(points.bottom + 1) * fScale - 1};
}

int32 Painter::PenPixels() const
{
	// The result is in points, and a pen of size 0 still draws a line one point wide.
	return std::max<int32>(1, ToPixel(fPenSize));
}

// Every pixel of the Bresenham line between the end points, both included, as a square of the
// pen's size.
void Painter::AddLine(std::vector<Span>& spans, BPoint from, BPoint to) const
{
	int32 x0 = ToPixel(from.x + fOrigin.x);
	int32 y0 = ToPixel(from.y + fOrigin.y);
	const int32 x1 = ToPixel(to.x + fOrigin.x);
	const int32 y1 = ToPixel(to.y + fOrigin.y);
	const int32 pen = PenPixels();
	// An even pen cannot be centred, so its extra point goes right and down: size 3 reaches 1 each
	// way, size 4 reaches 1 before and 2 after.
	const int32 before = (pen - 1) / 2;
	const int32 after = pen / 2;
	auto stamp = [&](int32 x, int32 y, int32 length) {
		for (int32 row = y - before; row <= y + after; row++)
			spans.push_back(Span{row, x - before, x + length - 1 + after});
	};
	// A horizontal line needs just one long span for each row of the pen, not a square for each
	// point.
	if (y0 == y1) {
		stamp(std::min(x0, x1), y0, std::abs(x1 - x0) + 1);
		return;
	}
	const int32 dx = std::abs(x1 - x0);
	const int32 dy = -std::abs(y1 - y0);
	const int32 stepX = x0 < x1 ? 1 : -1;
	const int32 stepY = y0 < y1 ? 1 : -1;
	// With dy kept negative, error sums the deviation of both axes, and one step may move x, y or
	// both. From (0, 0) to (3, 1) it starts at 2, and the points are (0, 0), (1, 0), (2, 1) and
	// (3, 1).
	int32 error = dx + dy;
	while (true) {
		stamp(x0, y0, 1);
		if (x0 == x1 && y0 == y1)
			break;
		const int32 doubled = 2 * error;
		if (doubled >= dy) {
			error += dy;
			x0 += stepX;
		}
		if (doubled <= dx) {
			error += dx;
			y0 += stepY;
		}
	}
}

// The rows of a rectangle whose corners are quarter ellipses: a pixel belongs when its centre
// lies inside the ellipse of radius + 0.5 around the corner's centre.
std::vector<Painter::Span> Painter::RoundRectRows(PixelRect rect, float xRadius, float yRadius)
{
	std::vector<Span> rows;
	// Radii are held to half a side so that opposite corners cannot overlap. At exactly half of
	// both sides the shape is a full ellipse, which is how StrokeArc and FillArc use it.
	xRadius = std::clamp(xRadius, 0.0f, (rect.right - rect.left) / 2.0f);
	yRadius = std::clamp(yRadius, 0.0f, (rect.bottom - rect.top) / 2.0f);
	const bool rounded = xRadius > 0 && yRadius > 0;
	for (int32 y = rect.top; y <= rect.bottom; y++) {
		// How far the row lies into the corner zone at the top or bottom; 0 for the straight rows
		// between.
		float dy = 0;
		if (rounded && y < rect.top + yRadius)
			dy = rect.top + yRadius - y;
		else if (rounded && y > rect.bottom - yRadius)
			dy = y - (rect.bottom - yRadius);
		float inset = 0;
		if (dy > 0) {
			// For a 5 x 5 circle the radius is 2. Its top row has dy 2 and ratio 0.8, so the inset
			// is 2 - 2.5 * 0.6 = 0.5 and the row starts one point in; the next row's inset is
			// negative, so it runs the full width.
			const float ratio = dy / (yRadius + 0.5f);
			const float remaining = 1 - ratio * ratio;
			if (remaining < 0)
				continue;
			inset = xRadius - (xRadius + 0.5f) * std::sqrt(remaining);
		}
		// The small subtraction stops a float error just above a whole number from costing another
		// point.
		const int32 pixels = inset > 0 ? int32(std::ceil(inset - 1e-4f)) : 0;
		if (rect.left + pixels <= rect.right - pixels)
			rows.push_back(Span{y, rect.left + pixels, rect.right - pixels});
	}
	// Rows come out from top to bottom with one span each, which Outline relies on to find
	// neighbours by index.
	return rows;
}

// The ring of a shape given by one span per row: the pixels that the pen's width of erosions
// (by the four neighbours) takes away.
std::vector<Painter::Span> Painter::Outline(const std::vector<Span>& rows, int32 width)
{
	std::vector<Span> inner = rows;
	for (int32 pass = 0; pass < width; pass++) {
		std::vector<Span> eroded;
		for (size_t i = 0; i < inner.size(); i++) {
			const bool above = i > 0 && inner[i - 1].y == inner[i].y - 1;
			const bool below = i + 1 < inner.size() && inner[i + 1].y == inner[i].y + 1;
			// A row without a neighbour on either side lies on the shape's edge, so each pass
			// removes at least the top and bottom rows.
			if (!above || !below)
				continue;
			Span span{inner[i].y, inner[i].x0 + 1, inner[i].x1 - 1};
			// A point stays only if the rows above and below cover it too, so slanted edges lose
			// their border as well as straight ones.
			span.x0 = std::max({span.x0, inner[i - 1].x0, inner[i + 1].x0});
			span.x1 = std::min({span.x1, inner[i - 1].x1, inner[i + 1].x1});
			if (span.x0 <= span.x1)
				eroded.push_back(span);
		}
		inner.swap(eroded);
	}
	std::vector<Span> ring;
	size_t next = 0;
	// Both lists ascend in y, so one index follows along. For a 5 x 5 square and width 1, the
	// first and last rows stay whole and the three between leave one point at each end.
	for (const Span& row : rows) {
		while (next < inner.size() && inner[next].y < row.y)
			next++;
		if (next < inner.size() && inner[next].y == row.y) {
			if (inner[next].x0 > row.x0)
				ring.push_back(Span{row.y, row.x0, inner[next].x0 - 1});
			if (inner[next].x1 < row.x1)
				ring.push_back(Span{row.y, inner[next].x1 + 1, row.x1});
		} else
			ring.push_back(row);
	}
	return ring;
}

// Keeps the pixels whose direction from the centre lies within the arc; angles counter-clockwise
// from the positive x axis, with y growing downwards on screen.
std::vector<Painter::Span> Painter::ClipToArc(const std::vector<Span>& spans, PixelRect rect,
	float startAngle, float arcAngle)
{
	if (std::fabs(arcAngle) >= 360)
		return spans;
	// A negative arc runs clockwise and is turned into the same arc counted from its other end:
	// start 90 with arc -30 becomes start 60 with span 30.
	float start = arcAngle >= 0 ? startAngle : startAngle + arcAngle;
	const float span = std::fabs(arcAngle);
	start = std::fmod(start, 360.0f);
	// fmod keeps the sign of its argument, so a negative start needs one more turn to reach the
	// range of the pixel angles.
	if (start < 0)
		start += 360;
	const float centreX = (rect.left + rect.right) / 2.0f;
	const float centreY = (rect.top + rect.bottom) / 2.0f;
	std::vector<Span> result;
	for (const Span& row : spans) {
		int32 runStart = 0;
		bool inRun = false;
		// Goes one step past the row's end, where inside stays false, so a run that reaches the
		// last point is closed too.
		for (int32 x = row.x0; x <= row.x1 + 1; x++) {
			bool inside = false;
			if (x <= row.x1) {
				float angle = std::atan2(centreY - row.y, x - centreX) * 180.0f / float(M_PI);
				if (angle < 0)
					angle += 360;
				// Measured as the turn from the start, so an arc may cross the positive x axis:
				// with start 350, a point at 10 gives -340 and then 20.
				float offset = angle - start;
				if (offset < 0)
					offset += 360;
				// The centre has no direction of its own and is counted as part of the arc.
				inside = offset <= span || (x == centreX && row.y == centreY);
			}
			if (inside && !inRun) {
				runStart = x;
				inRun = true;
			} else if (!inside && inRun) {
				result.push_back(Span{row.y, runStart, x - 1});
				inRun = false;
			}
		}
	}
	return result;
}

void Painter::StrokeLine(BPoint from, BPoint to, const pattern& p)
{
	std::vector<Span> spans;
	AddLine(spans, from, to);
	PaintSpans(spans, p);
}

void Painter::StrokeRect(BRect rect, const pattern& p)
{
	if (!rect.IsValid())
		return;
	// The four sides are gathered before painting, so the corners they share are merged and an
	// inverting mode does not flip them back.
	std::vector<Span> spans;
	AddLine(spans, rect.LeftTop(), rect.RightTop());
	AddLine(spans, rect.RightTop(), rect.RightBottom());
	AddLine(spans, rect.RightBottom(), rect.LeftBottom());
	AddLine(spans, rect.LeftBottom(), rect.LeftTop());
	PaintSpans(spans, p);
}

void Painter::FillRect(BRect rect, const pattern& p)
{
	if (!rect.IsValid())
		return;
	// The rows of a rectangle cannot overlap, so they go straight to PaintSpan without sorting or
	// merging.
	const PixelRect pixels = ToImage(rect);
	const int32 top = std::max<int32>(pixels.top, 0);
	const int32 bottom = std::min(pixels.bottom, fHeight - 1);
	const int32 left = std::max<int32>(pixels.left, 0);
	const int32 right = std::min(pixels.right, fWidth - 1);
	if (left > right)
		return;
	for (int32 y = top; y <= bottom; y++)
		PaintSpan(y, left, right, p);
}

void Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (!rect.IsValid())
		return;
	// The ring grows inwards from the rectangle's edge, unlike the pen of StrokeRect, which
	// straddles it.
	std::vector<Span> spans = Outline(RoundRectRows(ToImage(rect), xRadius, yRadius), PenPixels());
	PaintSpans(spans, p);
}

void Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (!rect.IsValid())
		return;
	std::vector<Span> spans = RoundRectRows(ToImage(rect), xRadius, yRadius);
	PaintSpans(spans, p);
}

void Painter::StrokeEllipse(BRect rect, const pattern& p)
{
	StrokeArc(rect, 0, 360, p);
}

void Painter::FillEllipse(BRect rect, const pattern& p)
{
	FillArc(rect, 0, 360, p);
}

void Painter::StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (!rect.IsValid())
		return;
	const PixelRect pixels = ToImage(rect);
	const std::vector<Span> rows = RoundRectRows(pixels, (pixels.right - pixels.left) / 2.0f,
		(pixels.bottom - pixels.top) / 2.0f);
	// The outline is taken before the cut: Outline needs one span per row, and would otherwise
	// draw the straight edges of the cut as well.
	std::vector<Span> spans = ClipToArc(Outline(rows, PenPixels()), pixels, startAngle, arcAngle);
	PaintSpans(spans, p);
}

void Painter::FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (!rect.IsValid())
		return;
	const PixelRect pixels = ToImage(rect);
	const std::vector<Span> rows = RoundRectRows(pixels, (pixels.right - pixels.left) / 2.0f,
		(pixels.bottom - pixels.top) / 2.0f);
	// Cutting the full ellipse by direction leaves a pie slice that reaches to the centre, not a
	// segment closed by a chord.
	std::vector<Span> spans = ClipToArc(rows, pixels, startAngle, arcAngle);
	PaintSpans(spans, p);
}

void Painter::StrokePolygon(const BPoint* points, int32 count, bool closed, const pattern& p)
{
	if (points == nullptr || count <= 0)
		return;
	std::vector<Span> spans;
	AddPolygonOutline(spans, points, count, closed);
	PaintSpans(spans, p);
}

void Painter::AddPolygonOutline(std::vector<Span>& spans, const BPoint* points, int32 count,
	bool closed) const
{
	// A lone point has no line to belong to, so it is drawn as a dot of the pen's size.
	if (count == 1)
		AddLine(spans, points[0], points[0]);
	for (int32 i = 0; i + 1 < count; i++)
		AddLine(spans, points[i], points[i + 1]);
	// With two points the closing line would only retrace the first.
	if (closed && count > 2)
		AddLine(spans, points[count - 1], points[0]);
}

// Even-odd scanlines through the pixel centres, with the outline's own pixels added so that the
// edges belong to the shape as they do for rectangles.
void Painter::FillPolygon(const BPoint* points, int32 count, const pattern& p)
{
	if (points == nullptr || count <= 0)
		return;
	std::vector<Span> spans;
	// AddLine takes its width from fPenSize, so the pen is set to 1 for the edges and put back;
	// otherwise a wide pen would swell the filled shape.
	const float savedPen = fPenSize;
	fPenSize = 1;
	AddPolygonOutline(spans, points, count, true);
	fPenSize = savedPen;

	float top = points[0].y;
	float bottom = points[0].y;
	for (int32 i = 1; i < count; i++) {
		top = std::min(top, points[i].y);
		bottom = std::max(bottom, points[i].y);
	}
	std::vector<float> crossings;
	for (int32 y = ToPixel(top + fOrigin.y); y <= ToPixel(bottom + fOrigin.y); y++) {
		crossings.clear();
		for (int32 i = 0; i < count; i++) {
			const BPoint a = points[i] + fOrigin;
			const BPoint b = points[(i + 1) % count] + fOrigin;
			// An edge counts its upper end but not its lower one, so a corner on the scanline
			// keeps the crossings in pairs. Horizontal edges fail both tests, which also keeps the
			// divisor below from being zero.
			if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
				crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
		}
		std::sort(crossings.begin(), crossings.end());
		// The inside lies between the first and second crossing, the third and fourth, and so on.
		// Crossings at 2.3 and 5.8 give points 3 to 5.
		for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
			const int32 from = int32(std::ceil(crossings[i]));
			const int32 to = int32(std::floor(crossings[i + 1]));
			if (from <= to)
				spans.push_back(Span{y, from, to});
		}
	}
	PaintSpans(spans, p);
}

void Painter::InvertRect(BRect rect)
{
	// FillRect reads the mode from the member, so the mode is switched for the one call and then
	// restored.
	const drawing_mode saved = fDrawingMode;
	fDrawingMode = B_OP_INVERT;
	FillRect(rect, B_SOLID_HIGH);
	fDrawingMode = saved;
}

// #pragma mark - text

float Painter::DrawString(const char* string, int32 length, BPoint baseline,
	const ServerFont& font)
{
	if (string == nullptr)
		return 0;
	// A negative length means that the string ends at its null byte.
	if (length < 0)
		length = int32(strlen(string));
	// When the clipping leaves nothing to draw in, the answer is 0 and not the string's width, so
	// the result cannot serve as a measurement there.
	if (length == 0 || fClipping.empty())
		return 0;

	// Shapes and bitmaps write the pixels directly, so cairo must be told before it blends glyphs
	// over them.
	cairo_surface_mark_dirty(fSurface);
	cairo_save(fCairo);
	cairo_new_path(fCairo);
	for (const ClipRect& clip : fClipping) {
		cairo_rectangle(fCairo, clip.left, clip.top, clip.right - clip.left + 1,
			clip.bottom - clip.top + 1);
	}
	// The rectangles form one path, so the clip is their union. The device scale lets them stay in
	// points.
	cairo_clip(fCairo);
	// Text handles only two modes specially: erasing uses the low colour, and alpha mode uses the
	// high colour's alpha. The others draw the high colour opaquely.
	const rgb_color color = fDrawingMode == B_OP_ERASE ? fLowColor : fHighColor;
	const double alpha = fDrawingMode == B_OP_ALPHA ? color.alpha / 255.0 : 1.0;
	cairo_set_source_rgba(fCairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
		alpha);
	// Asked before taking the lock: the face may load itself now.
	const bool wholePixels = font.Face().IsFixed();
	{
		std::lock_guard<std::mutex> guard(ServerFontFace::PangoLock());
		// Two contexts, proportional and fixed-width, each with its set of recent layouts, for all
		// painters; the lock makes them theirs one at a time. They live as long as the process:
		// painters may draw while it exits. Every painter draws on an ARGB32 image surface without
		// a transformation, as the contexts were made for: updating them from each cairo_t would
		// only mark them changed, and pango would lay out every string anew.
		static PangoContext* proportional = ServerFontFace::CreateContext();
		static PangoContext* fixed = ServerFontFace::CreateContext(true);
		static LayoutCache& proportionalLayouts = *new LayoutCache(kRecentLayouts);
		static LayoutCache& fixedLayouts = *new LayoutCache(kRecentLayouts);
		PangoLayout* layout = wholePixels
			? fixedLayouts.Get(fixed, font.Face(), string, length)
			: proportionalLayouts.Get(proportional, font.Face(), string, length);
		// Pango places a layout by its top edge, so the baseline's distance from it is subtracted:
		// a baseline at row 20 with ascent 12.5 puts the top at 8.5.
		const double ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
		// The glyphs stand on the baseline's pixel row: their feet are the bottom of that row.
		cairo_move_to(fCairo, ToPixel(baseline.x + fOrigin.x),
			ToPixel(baseline.y + fOrigin.y) + 1 - ascent);
		pango_cairo_show_layout(fCairo, layout);
		// Returns the caller's reference from Get; a layout that was kept lives on in the cache.
		g_object_unref(layout);
	}
	cairo_restore(fCairo);
	// Finishes cairo's drawing before the pixels are read or written directly again.
	cairo_surface_flush(fSurface);
	return font.StringWidth(string, length);
}

// #pragma mark - bitmaps

void Painter::PaintBitmapPixel(uint32& dst, rgb_color source, bool transparent)
{
	// Copy and alpha modes paint a pixel even when it is marked transparent; the others leave the
	// destination alone there.
	switch (fDrawingMode) {
		case B_OP_COPY:
			dst = OpaqueWord(source);
			break;
		case B_OP_ALPHA:
			// Constant alpha applies the high colour's alpha to the whole bitmap; otherwise each
			// pixel brings its own.
			dst = composite(dst, source, fSourceAlpha == B_CONSTANT_ALPHA
				? fHighColor.alpha : source.alpha, fAlphaFunction);
			break;
		case B_OP_INVERT:
			if (!transparent)
				dst = (dst & 0xff000000) | (~dst & 0x00ffffff);
			break;
		case B_OP_OVER:
		case B_OP_ERASE:
		case B_OP_SELECT:
			if (!transparent)
				dst = OpaqueWord(source);
			break;
		default:
			if (!transparent)
				dst = Apply(dst, source);
			break;
	}
}

status_t Painter::DrawBitmap(const void* bits, color_space space, int32 bytesPerRow,
	BRect bounds, BRect src, BRect dst)
{
	if (bits == nullptr || !ReadableSpace(space))
		return B_BAD_VALUE;
	const int32 bitmapWidth = bounds.IntegerWidth() + 1;
	const int32 bitmapHeight = bounds.IntegerHeight() + 1;
	const PixelRect from{ToPixel(src.left - bounds.left), ToPixel(src.top - bounds.top),
		ToPixel(src.right - bounds.left), ToPixel(src.bottom - bounds.top)};
	const PixelRect to = ToImage(dst);
	if (from.left > from.right || from.top > from.bottom || to.left > to.right
		|| to.top > to.bottom)
		return B_BAD_VALUE;
	// Sampled once per pixel of the image, so a bitmap drawn larger than itself is as fine as
	// the image allows.
	const PixelRect target = ToPixels(to);
	const float scaleX = float(from.right - from.left + 1) / (target.right - target.left + 1);
	const float scaleY = float(from.bottom - from.top + 1) / (target.bottom - target.top + 1);
	const uint8* source = static_cast<const uint8*>(bits);
	uint32* image = Bits();
	const int32 stride = BytesPerRow() / 4;
	for (const ClipRect& points : fClipping) {
		const PixelRect clip = ToPixels(points);
		for (int32 y = std::max(target.top, clip.top); y <= std::min(target.bottom, clip.bottom);
			y++) {
			const int32 sy = from.top + int32((y - target.top + 0.5f) * scaleY);
			if (sy < 0 || sy >= bitmapHeight)
				continue;
			for (int32 x = std::max(target.left, clip.left);
				x <= std::min(target.right, clip.right); x++) {
				const int32 sx = from.left + int32((x - target.left + 0.5f) * scaleX);
				if (sx < 0 || sx >= bitmapWidth)
					continue;
				bool transparent;
				const rgb_color color = ReadPixel(source, space, bytesPerRow, sx, sy,
					&transparent);
				PaintBitmapPixel(image[y * stride + x], color, transparent);
			}
		}
	}
	return B_OK;
}

status_t Painter::FillTiled(const void* bits, color_space space, int32 bytesPerRow,
	BRect bounds, BRect area, BPoint tileOrigin)
{
	if (bits == nullptr || !ReadableSpace(space))
		return B_BAD_VALUE;
	const int32 tileWidth = bounds.IntegerWidth() + 1;
	const int32 tileHeight = bounds.IntegerHeight() + 1;
	if (tileWidth <= 0 || tileHeight <= 0)
		return B_BAD_VALUE;
	const PixelRect to = ToImage(area);
	const int32 originX = ToPixel(tileOrigin.x + fOrigin.x);
	const int32 originY = ToPixel(tileOrigin.y + fOrigin.y);
	auto wrap = [](int32 value, int32 size) { return ((value % size) + size) % size; };
	const uint8* source = static_cast<const uint8*>(bits);
	uint32* image = Bits();
	const int32 stride = BytesPerRow() / 4;
	const PixelRect target = ToPixels(to);
	for (const ClipRect& points : fClipping) {
		const PixelRect clip = ToPixels(points);
		for (int32 y = std::max(target.top, clip.top); y <= std::min(target.bottom, clip.bottom);
			y++) {
			const int32 sy = wrap(y / fScale - originY, tileHeight);
			for (int32 x = std::max(target.left, clip.left);
				x <= std::min(target.right, clip.right); x++) {
				bool transparent;
				const rgb_color color = ReadPixel(source, space, bytesPerRow,
					wrap(x / fScale - originX, tileWidth), sy, &transparent);
				PaintBitmapPixel(image[y * stride + x], color, transparent);
			}
		}
	}
	return B_OK;
}

void Painter::CopyBits(BRect src, BRect dst)
{
	const PixelRect from = ToPixels(ToImage(src));
	const PixelRect to = ToPixels(ToImage(dst));
	// Nothing is scaled: the smaller of the two sizes is copied, from the top left corners. The
	// drawing mode plays no part.
	const int32 width = std::min(from.right - from.left, to.right - to.left) + 1;
	const int32 height = std::min(from.bottom - from.top, to.bottom - to.top) + 1;
	if (width <= 0 || height <= 0)
		return;
	uint32* image = Bits();
	const int32 stride = BytesPerRow() / 4;
	auto inImage = [&](int32 x, int32 y) {
		return x >= 0 && y >= 0 && x < PixelWidth() && y < PixelHeight();
	};
	// The source is copied aside first because the two areas may overlap, as in scrolling, and
	// writing in place could overwrite pixels still to be read.
	std::vector<uint32> copy(size_t(width) * height);
	std::vector<bool> valid(copy.size());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			if (!inImage(from.left + x, from.top + y))
				continue;
			copy[y * width + x] = image[(from.top + y) * stride + from.left + x];
			valid[y * width + x] = true;
		}
	}
	for (const ClipRect& points : fClipping) {
		const PixelRect clip = ToPixels(points);
		for (int32 y = std::max(to.top, clip.top); y <= std::min(to.top + height - 1, clip.bottom);
			y++) {
			for (int32 x = std::max(to.left, clip.left);
				x <= std::min(to.left + width - 1, clip.right); x++) {
				const size_t index = size_t(y - to.top) * width + (x - to.left);
				// Where the source lay outside the image there is nothing to copy, so the
				// destination keeps its pixels.
				if (valid[index])
					image[y * stride + x] = copy[index];
			}
		}
	}
}
