#include "ServerFontFace.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "FontMetricsCache.h"
#include "Utf8.h"

namespace {

const char kAsciiProbeWide = 'W';
const char kAsciiProbeNarrow = 'i';
const uint32 kFirstPrintable = FontMetricsCache::kFirstPrintable;
const uint32 kLastPrintable = kFirstPrintable + FontMetricsCache::kPrintableCount - 1;

bool contains(const std::string& style, const char* word)
{
	return style.find(word) != std::string::npos;
}

// Fontconfig style names ("Bold Oblique", "Condensed", "ExtraLight") as pango attributes.
PangoFontDescription* describe(const std::string& family, const std::string& style, float size)
{
	PangoFontDescription* description = pango_font_description_new();
	pango_font_description_set_family(description, family.c_str());
	PangoWeight weight = PANGO_WEIGHT_NORMAL;
	if (contains(style, "ExtraLight") || contains(style, "Extra Light"))
		weight = PANGO_WEIGHT_ULTRALIGHT;
	else if (contains(style, "Light"))
		weight = PANGO_WEIGHT_LIGHT;
	else if (contains(style, "Bold"))
		weight = PANGO_WEIGHT_BOLD;
	pango_font_description_set_weight(description, weight);
	if (contains(style, "Oblique"))
		pango_font_description_set_style(description, PANGO_STYLE_OBLIQUE);
	else if (contains(style, "Italic"))
		pango_font_description_set_style(description, PANGO_STYLE_ITALIC);
	if (contains(style, "Condensed"))
		pango_font_description_set_stretch(description, PANGO_STRETCH_CONDENSED);
	pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
	return description;
}

} // namespace

std::mutex& ServerFontFace::PangoLock()
{
	static std::mutex lock;
	return lock;
}

PangoFontMap* ServerFontFace::FontMap()
{
	static PangoFontMap* map = [] {
		PangoFontMap* fontMap = pango_cairo_font_map_new();
		pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72.0);
		return fontMap;
	}();
	return map;
}

const cairo_font_options_t* ServerFontFace::FontOptions()
{
	static cairo_font_options_t* options = [] {
		cairo_font_options_t* fontOptions = cairo_font_options_create();
		cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
		cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_SLIGHT);
		cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
		return fontOptions;
	}();
	return options;
}

PangoContext* ServerFontFace::CreateContext(bool wholePixels)
{
	PangoContext* context = pango_font_map_create_context(FontMap());
	pango_cairo_context_set_font_options(context, FontOptions());
	// Either way a string is as wide as the sum of its advances.
	pango_context_set_round_glyph_positions(context, wholePixels);
	// Painters draw on image surfaces, whose own font options pango merges into the context's.
	// Measuring with the same merged options makes pango hand both the same loaded fonts, so the
	// first string drawn in a face does not match and load its fonts a second time.
	static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
	cairo_t* cairo = cairo_create(surface);
	pango_cairo_update_context(cairo, context);
	cairo_destroy(cairo);
	return context;
}

PangoLayout* ServerFontFace::CreateLayout(PangoContext* context, const char* string,
	int32 length) const
{
	PangoLayout* layout = pango_layout_new(context);
	pango_layout_set_font_description(layout, fDescription);
	pango_layout_set_single_paragraph_mode(layout, TRUE);
	// Without kerning and ligatures a line is exactly as wide as its characters' advances, so
	// carets and selections placed from the advance table match the drawn glyphs.
	PangoAttrList* attributes = pango_attr_list_new();
	pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
	pango_layout_set_attributes(layout, attributes);
	pango_attr_list_unref(attributes);
	pango_layout_set_text(layout, string, length);
	return layout;
}

std::shared_ptr<const ServerFontFace> ServerFontFace::Get(const std::string& family,
	const std::string& style, float size)
{
	static std::mutex lock;
	static std::map<std::tuple<std::string, std::string, float>,
		std::shared_ptr<const ServerFontFace>> faces;
	std::lock_guard<std::mutex> guard(lock);
	auto& face = faces[std::make_tuple(family, style, size)];
	if (!face)
		face = std::make_shared<const ServerFontFace>(family, style, size);
	return face;
}

ServerFontFace::ServerFontFace(const std::string& family, const std::string& style, float size)
	:
	fFamily(family),
	fStyle(style),
	fSize(size),
	fDescription(describe(family, style, size)),
	fContext(nullptr),
	fAscent(0),
	fDescent(0),
	fLeading(0),
	fAsciiKnown(false),
	fFixed(false),
	fAsciiAdvances{}
{
}

ServerFontFace::~ServerFontFace()
{
	std::lock_guard<std::mutex> guard(PangoLock());
	if (fContext != nullptr)
		g_object_unref(fContext);
	pango_font_description_free(fDescription);
}

float ServerFontFace::Ascent() const
{
	EnsureMetrics();
	return fAscent;
}

float ServerFontFace::Descent() const
{
	EnsureMetrics();
	return fDescent;
}

float ServerFontFace::Leading() const
{
	EnsureMetrics();
	return fLeading;
}

bool ServerFontFace::IsFixed() const
{
	EnsureAscii();
	return fFixed;
}

void ServerFontFace::Prepare() const
{
	EnsureAscii();
}

void ServerFontFace::EnsureMetrics() const
{
	if (fMetricsReady.load(std::memory_order_acquire))
		return;
	std::call_once(fMetricsOnce, [this] {
		std::lock_guard<std::mutex> guard(PangoLock());
		LoadMetricsLocked();
	});
	fMetricsReady.store(true, std::memory_order_release);
}

// These run for every character or line measured, so the loaded state is read first: call_once
// alone costs a library call each time, which a walk over a long text pays a million times.
void ServerFontFace::EnsureAscii() const
{
	if (fAsciiReady.load(std::memory_order_acquire))
		return;
	EnsureMetrics();
	std::call_once(fAsciiOnce, [this] {
		if (fAsciiKnown)
			return;
		{
			std::lock_guard<std::mutex> guard(PangoLock());
			MeasureAsciiLocked();
		}
		FontMetricsCache::Shared().Store(fCacheKey, Measured());
	});
	fAsciiReady.store(true, std::memory_order_release);
}

// A face measured before, with the same font, file and settings, takes its figures from the
// cache; its font is loaded either way, to find the key.
void ServerFontFace::LoadMetricsLocked() const
{
	fContext = CreateContext();
	PangoFont* font = pango_context_load_font(fContext, fDescription);
	fCacheKey = FontMetricsCache::KeyFor(font);
	if (font != nullptr)
		g_object_unref(font);
	FontMetricsCache::Metrics known;
	if (FontMetricsCache::Shared().Find(fCacheKey, &known)) {
		UseKnownLocked(known);
		return;
	}
	PangoFontMetrics* metrics = pango_context_get_metrics(fContext, fDescription, nullptr);
	fAscent = pango_font_metrics_get_ascent(metrics) / float(PANGO_SCALE);
	fDescent = pango_font_metrics_get_descent(metrics) / float(PANGO_SCALE);
	const float height = pango_font_metrics_get_height(metrics) / float(PANGO_SCALE);
	fLeading = height > fAscent + fDescent ? height - fAscent - fDescent : 0;
	pango_font_metrics_unref(metrics);
}

void ServerFontFace::UseKnownLocked(const FontMetricsCache::Metrics& known) const
{
	fAscent = known.ascent;
	fDescent = known.descent;
	fLeading = known.leading;
	fFixed = known.fixed;
	std::copy(known.advances.begin(), known.advances.end(), &fAsciiAdvances[kFirstPrintable]);
	if (fFixed) {
		g_object_unref(fContext);
		fContext = CreateContext(true);
	}
	fAsciiKnown = true;
}

FontMetricsCache::Metrics ServerFontFace::Measured() const
{
	FontMetricsCache::Metrics measured{fAscent, fDescent, fLeading, fFixed, {}};
	std::copy(&fAsciiAdvances[kFirstPrintable], &fAsciiAdvances[kLastPrintable] + 1,
		measured.advances.begin());
	return measured;
}

void ServerFontFace::MeasureAsciiLocked() const
{
	// One layout of all printable characters costs about as much as one of a single character.
	char printable[kLastPrintable - kFirstPrintable + 1];
	const int32 count = int32(sizeof(printable));
	for (int32 i = 0; i < count; i++)
		printable[i] = char(kFirstPrintable + i);
	if (!MeasureEachLocked(printable, count, &fAsciiAdvances[kFirstPrintable])) {
		for (int32 i = 0; i < count; i++)
			fAsciiAdvances[kFirstPrintable + i] = MeasureLocked(&printable[i], 1);
	}
	fFixed = fAsciiAdvances[uint8(kAsciiProbeWide)] == fAsciiAdvances[uint8(kAsciiProbeNarrow)];
	if (!fFixed)
		return;
	// A fractional advance puts the glyphs of a fixed-width face on uneven pixel gaps; from here
	// on this face is shaped with whole-pixel advances, as the painter draws it.
	g_object_unref(fContext);
	fContext = CreateContext(true);
	if (!MeasureEachLocked(printable, count, &fAsciiAdvances[kFirstPrintable])) {
		for (int32 i = 0; i < count; i++)
			fAsciiAdvances[kFirstPrintable + i] = MeasureLocked(&printable[i], 1);
	}
}

bool ServerFontFace::MeasureEachLocked(const char* string, int32 length, float* advances) const
{
	std::vector<int32> glyphs(length, 0);
	PangoLayout* layout = CreateLayout(fContext, string, length);
	bool oneLine = pango_layout_get_line_count(layout) == 1;
	PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
	for (GSList* run = line->runs; oneLine && run != nullptr; run = run->next) {
		const PangoGlyphItem* item = static_cast<PangoGlyphItem*>(run->data);
		for (int i = 0; i < item->glyphs->num_glyphs; i++) {
			const int32 at = item->item->offset + item->glyphs->log_clusters[i];
			glyphs[at]++;
			advances[at] = item->glyphs->glyphs[i].geometry.width / float(PANGO_SCALE);
		}
	}
	g_object_unref(layout);
	return oneLine && std::all_of(glyphs.begin(), glyphs.end(), [](int32 n) { return n == 1; });
}

float ServerFontFace::MeasureLocked(const char* string, int32 length) const
{
	PangoLayout* layout = CreateLayout(fContext, string, length);
	PangoRectangle logical;
	pango_layout_get_extents(layout, nullptr, &logical);
	g_object_unref(layout);
	return logical.width / float(PANGO_SCALE);
}

float ServerFontFace::Advance(uint32 codepoint) const
{
	if (codepoint >= kFirstPrintable && codepoint <= kLastPrintable) {
		EnsureAscii();
		return fAsciiAdvances[codepoint];
	}
	if (codepoint < kFirstPrintable || codepoint == 0x7f)
		return 0;
	{
		std::lock_guard<std::mutex> guard(fCacheLock);
		auto found = fAdvances.find(codepoint);
		if (found != fAdvances.end())
			return found->second;
	}
	char text[Utf8::kMaxBytes];
	const int32 length = Utf8::Encode(codepoint, text);
	// Measured in the context the face's fixed width decides on.
	EnsureAscii();
	float advance;
	{
		std::lock_guard<std::mutex> guard(PangoLock());
		advance = MeasureLocked(text, length);
	}
	std::lock_guard<std::mutex> guard(fCacheLock);
	fAdvances.emplace(codepoint, advance);
	return advance;
}

float ServerFontFace::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr)
		return 0;
	const char* end = string + (length < 0 ? int32(strlen(string)) : length);
	EnsureAscii();
	float width = 0;
	while (string < end) {
		const uint8 byte = uint8(*string);
		if (byte < 0x80) {
			width += byte >= kFirstPrintable && byte <= kLastPrintable ? fAsciiAdvances[byte] : 0;
			string++;
		} else {
			int32 size;
			width += Advance(Utf8::Decode(string, size_t(end - string), &size));
			string += size;
		}
	}
	return width;
}

float ServerFontFace::LayoutWidth(const char* string, int32 length) const
{
	if (string == nullptr)
		return 0;
	EnsureAscii();
	std::lock_guard<std::mutex> guard(PangoLock());
	return MeasureLocked(string, length < 0 ? int32(strlen(string)) : length);
}
