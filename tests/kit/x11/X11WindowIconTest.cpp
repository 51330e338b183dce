// The program's icons reach the window manager as _NET_WM_ICON: the resources' own sizes as they
// are, the others scaled from the nearest bigger one by area averaging. This test program carries
// the icons of programs/WindowIcons.rdef.
#include "support/BackendFixture.h"

#include <cstdlib>
#include <vector>

namespace {

typedef BackendTest<false> X11WindowIconTest;

struct Image {
	unsigned long size;
	std::vector<unsigned long> pixels;

	unsigned long At(unsigned long x, unsigned long y) const { return pixels[y * size + x]; }
};

// The images of a _NET_WM_ICON property, in order.
std::vector<Image> Images(const std::vector<unsigned long>& property)
{
	std::vector<Image> images;
	for (size_t at = 0; at + 2 <= property.size();) {
		const unsigned long width = property[at];
		const unsigned long height = property[at + 1];
		at += 2;
		if (width != height || at + width * height > property.size())
			break;
		images.push_back({width, {property.begin() + at, property.begin() + at + width * height}});
		at += width * height;
	}
	return images;
}

}

TEST_F(X11WindowIconTest, WindowsCarryTheProgramsIconsInThreeSizes)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 120, 419, 189), listener, "icon", ServerLook::kTitled,
		ServerFeel::kNormal, 0, false);
	const std::vector<Image> images = Images(Server().Cardinals(XOf(window), "_NET_WM_ICON"));
	ASSERT_EQ(images.size(), 3u);
	EXPECT_EQ(images[0].size, 16u);
	EXPECT_EQ(images[1].size, 32u);
	EXPECT_EQ(images[2].size, 48u);

	struct Case {
		const char* name;
		size_t image;
		unsigned long x, y;
		unsigned long pixel;
	};
	const Case cases[] = {
		{"the small icon as it is", 0, 7, 7, 0xff00a000},
		{"the large icon as it is", 1, 0, 0, 0xffff0000},
		{"its next column", 1, 1, 0, 0xff0000ff},
		{"its transparent pixels", 1, 0, 31, 0x00000000},
		{"a scaled pixel inside one column", 2, 0, 0, 0xffff0000},
		{"a scaled pixel over two columns mixes them", 2, 1, 0, 0xff800080},
		{"transparency lends no colour", 2, 1, 47, 0x80ffffff},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const unsigned long pixel = images[c.image].At(c.x, c.y);
		// Mixed channels may round either way.
		for (int shift = 0; shift < 32; shift += 8) {
			const long got = (pixel >> shift) & 0xff;
			const long expected = (c.pixel >> shift) & 0xff;
			EXPECT_LE(std::abs(got - expected), 1) << std::hex << pixel;
		}
	}
}
