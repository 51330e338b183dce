// The layouts drawn last, so that a label or status line drawn again is not itemized and shaped
// again. Use only with ServerFontFace::PangoLock() held; the cache owns its layouts.
#ifndef KIT_SERVER_LAYOUT_CACHE_H
#define KIT_SERVER_LAYOUT_CACHE_H

#include <list>
#include <string>

#include <pango/pangocairo.h>

#include <SupportDefs.h>

class ServerFontFace;

class LayoutCache {
public:
	// Texts longer than this are laid out every time: they are seldom drawn twice alike.
	static constexpr int32 kLongestText = 256;

	explicit LayoutCache(size_t capacity);
	~LayoutCache();
	LayoutCache(const LayoutCache&) = delete;
	LayoutCache& operator=(const LayoutCache&) = delete;

	// The one-line layout of the text in the face, made in the context when it is not kept; the
	// caller unrefs it. A change of the context (font options, matrix) drops every kept layout.
	PangoLayout* Get(PangoContext* context, const ServerFontFace& face, const char* string,
		int32 length);

private:
	struct Entry {
		const ServerFontFace* face;
		std::string text;
		PangoLayout* layout;
	};

	void Clear();

	// The most recently used first.
	std::list<Entry> fEntries;
	size_t fCapacity;
	PangoContext* fContext = nullptr;
	guint fContextSerial = 0;
};

#endif
