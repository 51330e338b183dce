#include "LayoutCache.h"

#include <algorithm>
#include <string_view>

#include "ServerFontFace.h"

LayoutCache::LayoutCache(size_t capacity)
	:
	fCapacity(capacity)
{
}

LayoutCache::~LayoutCache()
{
	Clear();
}

PangoLayout* LayoutCache::Get(PangoContext* context, const ServerFontFace& face,
	const char* string, int32 length)
{
	if (length > kLongestText || fCapacity == 0)
		return face.CreateLayout(context, string, length);
	if (context != fContext || pango_context_get_serial(context) != fContextSerial) {
		Clear();
		fContext = context;
		fContextSerial = pango_context_get_serial(context);
	}
	const std::string_view text(string, length);
	auto found = std::find_if(fEntries.begin(), fEntries.end(),
		[&](const Entry& entry) { return entry.face == &face && entry.text == text; });
	if (found != fEntries.end())
		fEntries.splice(fEntries.begin(), fEntries, found);
	else {
		if (fEntries.size() == fCapacity) {
			g_object_unref(fEntries.back().layout);
			fEntries.pop_back();
		}
		fEntries.push_front(
			Entry{&face, std::string(text), face.CreateLayout(context, string, length)});
	}
	return PANGO_LAYOUT(g_object_ref(fEntries.front().layout));
}

void LayoutCache::Clear()
{
	for (Entry& entry : fEntries)
		g_object_unref(entry.layout);
	fEntries.clear();
}
