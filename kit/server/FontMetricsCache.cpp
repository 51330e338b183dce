#include "FontMetricsCache.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangofc-font.h>

#include <FileContents.h>
#include <FindDirectory.h>
#include <Path.h>

namespace {

// Changes whenever what this kit measures, or how an entry is written, changes.
const char kFormat[] = "kit-font-metrics 1";
// More entries than this start the file afresh: a long-lived cache of fonts no longer used
// should not slow every start that reads it.
constexpr size_t kMostEntries = 64;
constexpr int32 kFiguresPerEntry = 4 + FontMetricsCache::kPrintableCount;

// A line: the key, a tab, then ascent, descent, leading, 0 or 1 for fixed and the advances,
// each a hexadecimal float, so that what is read back is bit for bit what was measured, in any
// locale.
bool ParseFigures(const char* at, const char* end, FontMetricsCache::Metrics* metrics)
{
	float values[kFiguresPerEntry];
	for (int32 i = 0; i < kFiguresPerEntry; i++) {
		if (i > 0 && (at == end || *at++ != ' '))
			return false;
		std::from_chars_result read = std::from_chars(at, end, values[i], std::chars_format::hex);
		if (read.ec != std::errc() || !std::isfinite(values[i]) || values[i] < 0)
			return false;
		at = read.ptr;
	}
	if (at != end || (values[3] != 0 && values[3] != 1))
		return false;
	metrics->ascent = values[0];
	metrics->descent = values[1];
	metrics->leading = values[2];
	metrics->fixed = values[3] == 1;
	std::copy(values + 4, values + kFiguresPerEntry, metrics->advances.begin());
	return true;
}

std::string FormatFigures(const FontMetricsCache::Metrics& metrics)
{
	std::string line;
	auto add = [&](float figure) {
		char value[32];
		std::to_chars_result written = std::to_chars(value, value + sizeof(value), figure,
			std::chars_format::hex);
		if (!line.empty())
			line += ' ';
		line.append(value, written.ptr);
	};
	add(metrics.ascent);
	add(metrics.descent);
	add(metrics.leading);
	add(metrics.fixed ? 1 : 0);
	for (float advance : metrics.advances)
		add(advance);
	return line;
}

std::string SharedPath()
{
	BPath folder;
	if (find_directory(B_USER_CACHE_DIRECTORY, &folder, true) != B_OK)
		return "";
	std::string kit = std::string(folder.Path()) + "/kit";
	if (mkdir(kit.c_str(), 0700) != 0 && errno != EEXIST)
		return "";
	return kit + "/font-metrics";
}

} // namespace

FontMetricsCache::FontMetricsCache(std::string path)
	:
	fPath(std::move(path)),
	fLoaded(false)
{
}

FontMetricsCache& FontMetricsCache::Shared()
{
	static FontMetricsCache cache(SharedPath());
	return cache;
}

std::string FontMetricsCache::KeyFor(PangoFont* font)
{
	if (font == nullptr || !PANGO_IS_FC_FONT(font))
		return "";
	FcPattern* pattern = FcPatternDuplicate(pango_fc_font_get_pattern(PANGO_FC_FONT(font)));
	FcChar8* file = nullptr;
	struct stat info;
	if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch
		|| stat(reinterpret_cast<const char*>(file), &info) != 0) {
		FcPatternDestroy(pattern);
		return "";
	}
	// Long, and given by the file.
	FcPatternDel(pattern, FC_CHARSET);
	FcPatternDel(pattern, FC_LANG);
	FcChar8* name = FcNameUnparse(pattern);
	FcPatternDestroy(pattern);
	if (name == nullptr)
		return "";
	char versions[256];
	std::snprintf(versions, sizeof(versions),
		"pango %s cairo %s fontconfig %d harfbuzz %s file %lld %lld.%09ld ", pango_version_string(),
		cairo_version_string(), FcGetVersion(), hb_version_string(),
		static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
		info.st_mtim.tv_nsec);
	std::string key = std::string(versions) + reinterpret_cast<const char*>(name);
	std::free(name);
	if (key.find_first_of("\t\n") != std::string::npos)
		return "";
	return key;
}

bool FontMetricsCache::Find(const std::string& key, Metrics* metrics)
{
	std::lock_guard<std::mutex> guard(fLock);
	LoadLocked();
	auto found = fEntries.find(key);
	if (key.empty() || found == fEntries.end())
		return false;
	*metrics = found->second;
	return true;
}

void FontMetricsCache::Store(const std::string& key, const Metrics& metrics)
{
	if (key.empty())
		return;
	std::lock_guard<std::mutex> guard(fLock);
	LoadLocked();
	if (fEntries.size() >= kMostEntries)
		fEntries.clear();
	fEntries[key] = metrics;
	if (!fPath.empty())
		FileContents::Replace(fPath.c_str(), Format(fEntries), 0600);
}

void FontMetricsCache::LoadLocked()
{
	if (fLoaded)
		return;
	fLoaded = true;
	std::string text;
	if (fPath.empty() || FileContents::Read(fPath.c_str(), &text) != B_OK)
		return;
	if (!Parse(text, &fEntries))
		fEntries.clear();
}

bool FontMetricsCache::Parse(const std::string& text, std::map<std::string, Metrics>* entries)
{
	size_t at = text.find('\n');
	if (at == std::string::npos || text.compare(0, at, kFormat) != 0)
		return false;
	at++;
	while (at < text.size()) {
		const size_t end = text.find('\n', at);
		const size_t tab = text.find('\t', at);
		if (end == std::string::npos || tab == std::string::npos || tab > end || tab == at)
			return false;
		Metrics metrics;
		if (!ParseFigures(text.data() + tab + 1, text.data() + end, &metrics))
			return false;
		(*entries)[text.substr(at, tab - at)] = metrics;
		at = end + 1;
	}
	return true;
}

std::string FontMetricsCache::Format(const std::map<std::string, Metrics>& entries)
{
	std::string text = std::string(kFormat) + "\n";
	for (const auto& [key, metrics] : entries)
		text += key + "\t" + FormatFigures(metrics) + "\n";
	return text;
}
