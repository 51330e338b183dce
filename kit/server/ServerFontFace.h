// One family, style and size as pango knows it, shared by every ServerFont that names it.
// Made cheaply: pango loads the font and measures it only when a metric is first asked for, each
// part once (std::call_once), so any thread may be first; a face measured before, in this or an
// earlier run, takes its figures from FontMetricsCache instead. The advance cache has its own
// mutex; every pango call of the process holds PangoLock(), since pango's font map is not thread
// safe, and no call of this class may be made with PangoLock() held except CreateLayout().
#ifndef KIT_SERVER_FONT_FACE_H
#define KIT_SERVER_FONT_FACE_H

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <pango/pangocairo.h>

#include <SupportDefs.h>

#include "FontMetricsCache.h"

class ServerFontFace {
public:
	// The one face of this family, style and size, made on first use and kept for the process.
	static std::shared_ptr<const ServerFontFace> Get(const std::string& family,
		const std::string& style, float size);

	ServerFontFace(const std::string& family, const std::string& style, float size);
	~ServerFontFace();
	ServerFontFace(const ServerFontFace&) = delete;
	ServerFontFace& operator=(const ServerFontFace&) = delete;

	const std::string& Family() const { return fFamily; }
	const std::string& Style() const { return fStyle; }
	float Size() const { return fSize; }
	float Ascent() const;
	float Descent() const;
	float Leading() const;
	bool IsFixed() const;

	float Advance(uint32 codepoint) const;
	float StringWidth(const char* string, int32 length) const;
	// The width pango gives the string as one line.
	float LayoutWidth(const char* string, int32 length) const;
	// Loads the font and measures its metrics and printable ASCII now rather than on first use.
	void Prepare() const;

	// A one-line layout of the text in this face, shaped as the advance table measures it.
	// Use only with PangoLock() held; the caller unrefs it.
	PangoLayout* CreateLayout(PangoContext* context, const char* string, int32 length) const;

	static std::mutex& PangoLock();
	// The font map every face and painter uses: 72 dpi, so one point is one pixel.
	static PangoFontMap* FontMap();
	// Font options shared by measuring and drawing, so that both see the same advances.
	static const cairo_font_options_t* FontOptions();
	// A context with those options; the caller unrefs it. With wholePixels every glyph advance
	// is rounded to whole pixels, as fixed-width faces are measured and drawn, so that each
	// character of a column takes the same width.
	static PangoContext* CreateContext(bool wholePixels = false);

private:
	// Each runs its part's loading once; the first caller does the work, the others wait for it.
	void EnsureMetrics() const;
	void EnsureAscii() const;
	void LoadMetricsLocked() const;
	// Takes the figures a cache entry holds, as LoadMetricsLocked and MeasureAsciiLocked would
	// have measured them.
	void UseKnownLocked(const FontMetricsCache::Metrics& known) const;
	FontMetricsCache::Metrics Measured() const;
	void MeasureAsciiLocked() const;
	// The advance of each character of a one-byte-per-character string, shaped as one layout;
	// false when pango does not give exactly one glyph per character.
	bool MeasureEachLocked(const char* string, int32 length, float* advances) const;
	float MeasureLocked(const char* string, int32 length) const;

	std::string fFamily;
	std::string fStyle;
	float fSize;
	PangoFontDescription* fDescription;
	// Written once under fMetricsOnce: the context every measurement of this face shapes in.
	mutable std::once_flag fMetricsOnce;
	mutable std::atomic<bool> fMetricsReady{false};
	mutable PangoContext* fContext;
	mutable float fAscent;
	mutable float fDescent;
	mutable float fLeading;
	// Whether the ASCII figures came with the metrics, from the cache, under which key they are
	// kept.
	mutable bool fAsciiKnown;
	mutable std::string fCacheKey;
	// Written once under fAsciiOnce, read freely after it.
	mutable std::once_flag fAsciiOnce;
	mutable std::atomic<bool> fAsciiReady{false};
	mutable bool fFixed;
	mutable std::array<float, 128> fAsciiAdvances;
	mutable std::mutex fCacheLock;
	mutable std::unordered_map<uint32, float> fAdvances;
};

#endif
