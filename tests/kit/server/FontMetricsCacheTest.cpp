// Font metrics kept between runs: read back exactly, never taken from a file that does not parse
// or for another font, and faces from the cache measuring as measured faces do; faces given to
// the font thread measured without anyone asking, and none after the thread is told to finish.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <mutex>
#include <vector>
#include <sys/stat.h>

#include <FileContents.h>
#include <FontMetricsCache.h>
#include <FontPreparer.h>
#include <ServerFont.h>
#include <ServerFontFace.h>

#include "kit/storage/support/TempFolder.h"

namespace {

FontMetricsCache::Metrics
SampleMetrics(float base)
{
	FontMetricsCache::Metrics metrics{base, base / 3, 0.125f, false, {}};
	for (int32 i = 0; i < FontMetricsCache::kPrintableCount; i++)
		metrics.advances[i] = base / 7 + i * 0.1f;
	return metrics;
}

// The key of the font pango loads for a face, as the face itself finds it.
std::string
KeyOf(const ServerFontFace& face)
{
	std::lock_guard<std::mutex> guard(ServerFontFace::PangoLock());
	PangoContext* context = ServerFontFace::CreateContext();
	PangoLayout* layout = face.CreateLayout(context, "x", 1);
	PangoFont* font = pango_context_load_font(context, pango_layout_get_font_description(layout));
	std::string key = FontMetricsCache::KeyFor(font);
	g_object_unref(font);
	g_object_unref(layout);
	g_object_unref(context);
	return key;
}

TEST(FontMetricsCacheTest, KeptEntriesReadBackExactly)
{
	TempFolder folder;
	const std::string path = folder.Child("font-metrics");
	const FontMetricsCache::Metrics first = SampleMetrics(11.3f);
	FontMetricsCache::Metrics second = SampleMetrics(0.7f);
	second.fixed = true;
	{
		FontMetricsCache cache(path);
		cache.Store("DejaVu Sans-12 file 1", SampleMetrics(99));
		cache.Store("DejaVu Sans-12 file 1", first);
		cache.Store("DejaVu Sans Mono-12 file 2", second);
	}
	FontMetricsCache later(path);
	FontMetricsCache::Metrics found;
	ASSERT_TRUE(later.Find("DejaVu Sans-12 file 1", &found));
	EXPECT_EQ(found, first) << "the later store replaces the entry, bit for bit";
	ASSERT_TRUE(later.Find("DejaVu Sans Mono-12 file 2", &found));
	EXPECT_EQ(found, second);
	EXPECT_FALSE(later.Find("DejaVu Sans-12 file 3", &found));
	EXPECT_FALSE(later.Find("", &found));

	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FontMetricsCacheTest, AFileThatDoesNotParseIsNotTrustedAndIsWrittenAnew)
{
	const std::string key = "DejaVu Sans-12 file 1";
	std::string figures;
	{
		TempFolder folder;
		FontMetricsCache(folder.Child("font-metrics")).Store(key, SampleMetrics(12));
		std::string text;
		ASSERT_EQ(FileContents::Read(folder.Child("font-metrics").c_str(), &text), B_OK);
		figures = text.substr(text.find('\t') + 1);
		figures.pop_back();
	}
	const std::string header = "kit-font-metrics 1\n";
	auto replaced = [&](size_t at, size_t count, const std::string& with) {
		return std::string(figures).replace(at, count, with);
	};
	const size_t lastSpace = figures.rfind(' ');
	const struct {
		const char* name;
		std::string text;
	} cases[] = {
		{"another format", "kit-font-metrics 0\n" + key + "\t" + figures + "\n"},
		{"no header", key + "\t" + figures + "\n"},
		{"no tab", header + key + " " + figures + "\n"},
		{"an empty key", header + "\t" + figures + "\n"},
		{"a figure short", header + key + "\t" + figures.substr(0, lastSpace) + "\n"},
		{"a figure more", header + key + "\t" + figures + " 1p+0\n"},
		{"a last line cut short", header + key + "\t" + figures},
		{"not a number", header + key + "\t" + replaced(0, 1, "z") + "\n"},
		{"not a finite number", header + key + "\t" + replaced(0, 0, "inf") + "\n"},
		{"a negative figure", header + key + "\t" + replaced(0, 0, "-") + "\n"},
		{"fixed neither 0 nor 1", header + key + "\t" + replaced(figures.find(' ',
			figures.find(' ', figures.find(' ') + 1) + 1) + 1, 4, "1.8p+0") + "\n"},
		{"two spaces", header + key + "\t" + replaced(lastSpace, 0, " ") + "\n"},
		{"a good line after a bad one", header + key + "\t" + replaced(0, 1, "z") + "\n"
			+ "other\t" + figures + "\n"},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		TempFolder folder;
		const std::string path = folder.Write("font-metrics", test.text);
		FontMetricsCache cache(path);
		FontMetricsCache::Metrics found;
		EXPECT_FALSE(cache.Find(key, &found));
		EXPECT_FALSE(cache.Find("other", &found));

		cache.Store("DejaVu Sans-9 file 4", SampleMetrics(9));
		ASSERT_TRUE(FontMetricsCache(path).Find("DejaVu Sans-9 file 4", &found));
		EXPECT_EQ(found, SampleMetrics(9));
		EXPECT_FALSE(FontMetricsCache(path).Find(key, &found)) << "nothing of the old file kept";
	}
	// The same lines, well formed, are read.
	TempFolder folder;
	FontMetricsCache::Metrics found;
	EXPECT_TRUE(FontMetricsCache(folder.Write("font-metrics", header + key + "\t" + figures + "\n"))
		.Find(key, &found));
}

TEST(FontMetricsCacheTest, KeysNameTheFontFileAsItIsAndTheFace)
{
	const ServerFontFace sans("DejaVu Sans", "Book", 12);
	const ServerFontFace small("DejaVu Sans", "Book", 11);
	const ServerFontFace mono("DejaVu Sans Mono", "Book", 12);
	const std::string key = KeyOf(sans);
	ASSERT_FALSE(key.empty());
	EXPECT_NE(key, KeyOf(small));
	EXPECT_NE(key, KeyOf(mono));
	EXPECT_EQ(key, KeyOf(sans));

	const size_t file = key.find(":file=");
	ASSERT_NE(file, std::string::npos) << key;
	const std::string path = key.substr(file + 6, key.find(':', file + 1) - file - 6);
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
	// A font file replaced or touched since gives another key.
	const std::string stamp = "file " + std::to_string(info.st_size) + " "
		+ std::to_string(info.st_mtim.tv_sec) + ".";
	EXPECT_NE(key.find(stamp), std::string::npos) << key;
	EXPECT_EQ(FontMetricsCache::KeyFor(nullptr), "");
}

// A face whose font was measured before takes the kept figures: the same figures, so that text
// lays out and draws exactly as it did.
TEST(FontMetricsCacheTest, AFaceMeasuredBeforeTakesTheKeptFiguresUnchanged)
{
	// The process's cache lives in the user's cache folder; this one is the test's.
	static TempFolder cacheHome;
	setenv("XDG_CACHE_HOME", cacheHome.Path().c_str(), 1);
	const struct {
		const char* family;
		float size;
	} cases[] = {{"DejaVu Sans", 12}, {"DejaVu Sans", 11}, {"DejaVu Sans Mono", 12}};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.family + std::string(" ") + std::to_string(test.size));
		const ServerFontFace measured(test.family, "Book", test.size);
		measured.Prepare();
		FontMetricsCache::Metrics kept;
		ASSERT_TRUE(FontMetricsCache::Shared().Find(KeyOf(measured), &kept));

		const ServerFontFace known(test.family, "Book", test.size);
		EXPECT_EQ(known.Ascent(), measured.Ascent());
		EXPECT_EQ(known.Descent(), measured.Descent());
		EXPECT_EQ(known.Leading(), measured.Leading());
		EXPECT_EQ(known.IsFixed(), measured.IsFixed());
		for (uint32 c = 0x20; c < 0x7f; c++)
			EXPECT_EQ(known.Advance(c), measured.Advance(c)) << char(c);
		const char* text = "ls -la ~/Tamblet | grep é";
		EXPECT_EQ(known.StringWidth(text, -1), measured.StringWidth(text, -1));
		EXPECT_EQ(known.LayoutWidth(text, -1), measured.LayoutWidth(text, -1));

		kept.ascent = 99;
		FontMetricsCache::Shared().Store(KeyOf(measured), kept);
		EXPECT_EQ(ServerFontFace(test.family, "Book", test.size).Ascent(), 99)
			<< "the figures come from the cache";
	}
}

TEST(FontPreparerTest, AFaceGivenAheadIsMeasuredWithoutAnyoneAsking)
{
	static TempFolder cacheHome;
	setenv("XDG_CACHE_HOME", cacheHome.Path().c_str(), 1);
	const ServerFont font("DejaVu Sans", "Book", 13.5f);
	const std::string key = KeyOf(font.Face());
	FontMetricsCache::Metrics kept;
	ASSERT_FALSE(FontMetricsCache::Shared().Find(key, &kept));

	FontPreparer::Start();
	font.PrepareAhead();
	bool measured = false;
	for (int tries = 0; tries < 500 && !measured; tries++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		measured = FontMetricsCache::Shared().Find(key, &kept);
	}
	ASSERT_TRUE(measured);
	EXPECT_EQ(kept.ascent, font.Face().Ascent());
}

// What the thread still holds when the process ends is freed by the text libraries at exit, under
// a face it would still be loading: Finish leaves it loading nothing.
TEST(FontPreparerTest, AfterFinishNoFaceIsLoadedAnyMore)
{
	static TempFolder cacheHome;
	setenv("XDG_CACHE_HOME", cacheHome.Path().c_str(), 1);
	static std::vector<std::unique_ptr<ServerFont>> fonts;
	std::vector<std::string> keys;
	for (float size = 9.0f; size < 21.0f; size += 1.0f) {
		fonts.push_back(std::make_unique<ServerFont>("DejaVu Sans", "Book", size));
		keys.push_back(KeyOf(fonts.back()->Face()));
	}
	const auto measuredCount = [&keys] {
		FontMetricsCache::Metrics kept;
		int count = 0;
		for (const std::string& key : keys)
			count += FontMetricsCache::Shared().Find(key, &kept) ? 1 : 0;
		return count;
	};

	FontPreparer::Start();
	for (const auto& font : fonts)
		font->PrepareAhead();
	FontPreparer::Finish();
	const int atFinish = measuredCount();
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	EXPECT_EQ(measuredCount(), atFinish);
}

}
