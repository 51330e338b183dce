// The recent layouts: reuse by face and text, the oldest dropped first, all dropped when the
// context changes.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include <LayoutCache.h>
#include <ServerFontFace.h>

namespace {

// Checks a cache of Pango layouts by comparing the pointers it hands out: an equal pointer means
// the kept layout was reused, a different one that a new layout was made. The fixture owns a
// context and two faces that differ in size, and its helper keeps every returned layout in fHeld
// until TearDown, which drops one reference per entry. Tests count on that, since a freed layout's
// address could come back and look like a hit.
class LayoutCacheTest : public testing::Test {
protected:
	void SetUp() override { fContext = ServerFontFace::CreateContext(); }
	void TearDown() override
	{
		for (PangoLayout* layout : fHeld)
			g_object_unref(layout);
		g_object_unref(fContext);
	}

	// Keeps a reference, so that no later layout can take a dropped one's address.
	PangoLayout* Get(LayoutCache& cache, const ServerFontFace& face, const std::string& text)
	{
		PangoLayout* layout = cache.Get(fContext, face, text.data(), int32(text.size()));
		fHeld.push_back(layout);
		return layout;
	}

	// Declared first, so the lock is taken before the faces below are fetched and is released
	// after they are gone; SetUp, the test body and TearDown run under it too.
	std::lock_guard<std::mutex> fPango{ServerFontFace::PangoLock()};
	PangoContext* fContext = nullptr;
	std::vector<PangoLayout*> fHeld;
	std::shared_ptr<const ServerFontFace> fPlain = ServerFontFace::Get("DejaVu Sans", "Book", 12);
	std::shared_ptr<const ServerFontFace> fSmall = ServerFontFace::Get("DejaVu Sans", "Book", 11);
};

TEST_F(LayoutCacheTest, SameFaceAndTextGiveTheKeptLayout)
{
	LayoutCache cache(4);
	PangoLayout* ok = Get(cache, *fPlain, "OK");
	EXPECT_STREQ(pango_layout_get_text(ok), "OK");
	EXPECT_EQ(Get(cache, *fPlain, "OK"), ok);
	EXPECT_NE(Get(cache, *fSmall, "OK"), ok) << "another face is another layout";
	EXPECT_NE(Get(cache, *fPlain, "OK!"), ok);
	// Three bytes, "OK" and a NUL, against the two bytes kept before.
	EXPECT_NE(Get(cache, *fPlain, std::string("OK\0", 3)), ok) << "the length counts, not the NUL";
}

TEST_F(LayoutCacheTest, TheLeastRecentlyUsedIsDroppedFirst)
{
	LayoutCache cache(2);
	PangoLayout* first = Get(cache, *fPlain, "first");
	PangoLayout* second = Get(cache, *fPlain, "second");
	// Asking again makes "second" the older of the two, so "third" pushes that one out of the two
	// places.
	EXPECT_EQ(Get(cache, *fPlain, "first"), first);
	Get(cache, *fPlain, "third");
	EXPECT_EQ(Get(cache, *fPlain, "first"), first) << "used last, it stays";
	EXPECT_NE(Get(cache, *fPlain, "second"), second) << "used least recently, it went";
}

TEST_F(LayoutCacheTest, AChangedContextDropsEverything)
{
	LayoutCache cache(4);
	PangoLayout* before = Get(cache, *fPlain, "status");
	pango_context_changed(fContext);
	PangoLayout* after = Get(cache, *fPlain, "status");
	EXPECT_NE(after, before);
	EXPECT_EQ(Get(cache, *fPlain, "status"), after);
}

TEST_F(LayoutCacheTest, LongTextsAreNotKept)
{
	LayoutCache cache(4);
	const std::string longest(LayoutCache::kLongestText, 'x');
	const std::string longer(LayoutCache::kLongestText + 1, 'x');
	// A text of exactly kLongestText bytes is still kept; one byte more is not.
	EXPECT_EQ(Get(cache, *fPlain, longest), Get(cache, *fPlain, longest));
	PangoLayout* once = Get(cache, *fPlain, longer);
	EXPECT_NE(Get(cache, *fPlain, longer), once);
	EXPECT_EQ(pango_layout_get_character_count(once), LayoutCache::kLongestText + 1);
}

} // namespace
