// Colours, patterns, drawing modes and colour spaces of the interface kit. Header only; values are
// plain data, safe from any thread.
#ifndef KIT_GRAPHICS_DEFS_H
#define KIT_GRAPHICS_DEFS_H

#include <SupportDefs.h>

struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r;
		green = g;
		blue = b;
		alpha = a;
		return *this;
	}

	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}

	bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return rgb_color{red, green, blue, alpha};
}

// An 8 by 8 bit mask, top row first, the most significant bit leftmost: a set bit takes the high
// colour, a clear bit the low colour.
struct pattern {
	uint8 data[8];

	bool operator==(const pattern& other) const
	{
		for (int i = 0; i < 8; i++) {
			if (data[i] != other.data[i])
				return false;
		}
		return true;
	}

	bool operator!=(const pattern& other) const { return !(*this == other); }
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

enum drawing_mode {
	B_OP_COPY,		// pattern bits take the high or the low colour, opaque
	B_OP_OVER,		// high bits drawn, low bits and transparent-magic pixels left alone
	B_OP_ERASE,		// high bits drawn in the low colour
	B_OP_INVERT,	// high bits invert the destination
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,		// the average of source and destination
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA		// composited by the source's alpha
};

enum source_alpha {
	B_PIXEL_ALPHA = 0,
	B_CONSTANT_ALPHA
};

enum alpha_function {
	B_ALPHA_OVERLAY = 0,
	B_ALPHA_COMPOSITE
};

enum color_space {
	B_NO_COLOR_SPACE = 0x0000,
	B_GRAY1 = 0x0001,
	B_GRAY8 = 0x0002,
	B_RGB24 = 0x0003,
	B_CMAP8 = 0x0004,
	B_RGB16 = 0x0005,
	B_RGB32 = 0x0008,
	B_RGB15 = 0x0010,
	B_RGBA32 = 0x2008,
	B_RGBA15 = 0x2010,
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008
};

// Colour a pixel of this value has no colour: drawing in B_OP_OVER leaves the destination alone.
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x74};
inline constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
inline constexpr uint8 B_TRANSPARENT_8_BIT = B_TRANSPARENT_MAGIC_CMAP8;
// B_TRANSPARENT_COLOR as a B_RGB32 / B_RGBA32 word, 0xAARRGGBB (bytes B, G, R, A in memory).
inline constexpr uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x74777477;
inline constexpr rgb_color B_TRANSPARENT_32_BIT = B_TRANSPARENT_COLOR;

// The kit's 256-colour system map that B_CMAP8 indexes:
//   0..31    a grey ramp from black to white, index i = round(i * 255 / 31)
//   32..247  a 6 x 6 x 6 colour cube, red slowest, each channel in steps of 51
//   248..254 interface greys (216, 184, 152, 232, 240, 128) and a pale yellow for help bubbles
//   255      transparent (B_TRANSPARENT_MAGIC_CMAP8)
inline const rgb_color* system_colors()
{
	static constexpr rgb_color kMap[256] = {
		// 0-31: the grey ramp
		{0, 0, 0, 255}, {8, 8, 8, 255}, {16, 16, 16, 255}, {25, 25, 25, 255},
		{33, 33, 33, 255}, {41, 41, 41, 255}, {49, 49, 49, 255}, {58, 58, 58, 255},
		{66, 66, 66, 255}, {74, 74, 74, 255}, {82, 82, 82, 255}, {90, 90, 90, 255},
		{99, 99, 99, 255}, {107, 107, 107, 255}, {115, 115, 115, 255}, {123, 123, 123, 255},
		{132, 132, 132, 255}, {140, 140, 140, 255}, {148, 148, 148, 255}, {156, 156, 156, 255},
		{165, 165, 165, 255}, {173, 173, 173, 255}, {181, 181, 181, 255}, {189, 189, 189, 255},
		{197, 197, 197, 255}, {206, 206, 206, 255}, {214, 214, 214, 255}, {222, 222, 222, 255},
		{230, 230, 230, 255}, {239, 239, 239, 255}, {247, 247, 247, 255}, {255, 255, 255, 255},
		// 32-67: the cube's red 0
		{0, 0, 0, 255}, {0, 0, 51, 255}, {0, 0, 102, 255}, {0, 0, 153, 255},
		{0, 0, 204, 255}, {0, 0, 255, 255}, {0, 51, 0, 255}, {0, 51, 51, 255},
		{0, 51, 102, 255}, {0, 51, 153, 255}, {0, 51, 204, 255}, {0, 51, 255, 255},
		{0, 102, 0, 255}, {0, 102, 51, 255}, {0, 102, 102, 255}, {0, 102, 153, 255},
		{0, 102, 204, 255}, {0, 102, 255, 255}, {0, 153, 0, 255}, {0, 153, 51, 255},
		{0, 153, 102, 255}, {0, 153, 153, 255}, {0, 153, 204, 255}, {0, 153, 255, 255},
		{0, 204, 0, 255}, {0, 204, 51, 255}, {0, 204, 102, 255}, {0, 204, 153, 255},
		{0, 204, 204, 255}, {0, 204, 255, 255}, {0, 255, 0, 255}, {0, 255, 51, 255},
		{0, 255, 102, 255}, {0, 255, 153, 255}, {0, 255, 204, 255}, {0, 255, 255, 255},
		// 68-103: the cube's red 51
		{51, 0, 0, 255}, {51, 0, 51, 255}, {51, 0, 102, 255}, {51, 0, 153, 255},
		{51, 0, 204, 255}, {51, 0, 255, 255}, {51, 51, 0, 255}, {51, 51, 51, 255},
		{51, 51, 102, 255}, {51, 51, 153, 255}, {51, 51, 204, 255}, {51, 51, 255, 255},
		{51, 102, 0, 255}, {51, 102, 51, 255}, {51, 102, 102, 255}, {51, 102, 153, 255},
		{51, 102, 204, 255}, {51, 102, 255, 255}, {51, 153, 0, 255}, {51, 153, 51, 255},
		{51, 153, 102, 255}, {51, 153, 153, 255}, {51, 153, 204, 255}, {51, 153, 255, 255},
		{51, 204, 0, 255}, {51, 204, 51, 255}, {51, 204, 102, 255}, {51, 204, 153, 255},
		{51, 204, 204, 255}, {51, 204, 255, 255}, {51, 255, 0, 255}, {51, 255, 51, 255},
		{51, 255, 102, 255}, {51, 255, 153, 255}, {51, 255, 204, 255}, {51, 255, 255, 255},
		// 104-139: the cube's red 102
		{102, 0, 0, 255}, {102, 0, 51, 255}, {102, 0, 102, 255}, {102, 0, 153, 255},
		{102, 0, 204, 255}, {102, 0, 255, 255}, {102, 51, 0, 255}, {102, 51, 51, 255},
		{102, 51, 102, 255}, {102, 51, 153, 255}, {102, 51, 204, 255}, {102, 51, 255, 255},
		{102, 102, 0, 255}, {102, 102, 51, 255}, {102, 102, 102, 255}, {102, 102, 153, 255},
		{102, 102, 204, 255}, {102, 102, 255, 255}, {102, 153, 0, 255}, {102, 153, 51, 255},
		{102, 153, 102, 255}, {102, 153, 153, 255}, {102, 153, 204, 255}, {102, 153, 255, 255},
		{102, 204, 0, 255}, {102, 204, 51, 255}, {102, 204, 102, 255}, {102, 204, 153, 255},
		{102, 204, 204, 255}, {102, 204, 255, 255}, {102, 255, 0, 255}, {102, 255, 51, 255},
		{102, 255, 102, 255}, {102, 255, 153, 255}, {102, 255, 204, 255}, {102, 255, 255, 255},
		// 140-175: the cube's red 153
		{153, 0, 0, 255}, {153, 0, 51, 255}, {153, 0, 102, 255}, {153, 0, 153, 255},
		{153, 0, 204, 255}, {153, 0, 255, 255}, {153, 51, 0, 255}, {153, 51, 51, 255},
		{153, 51, 102, 255}, {153, 51, 153, 255}, {153, 51, 204, 255}, {153, 51, 255, 255},
		{153, 102, 0, 255}, {153, 102, 51, 255}, {153, 102, 102, 255}, {153, 102, 153, 255},
		{153, 102, 204, 255}, {153, 102, 255, 255}, {153, 153, 0, 255}, {153, 153, 51, 255},
		{153, 153, 102, 255}, {153, 153, 153, 255}, {153, 153, 204, 255}, {153, 153, 255, 255},
		{153, 204, 0, 255}, {153, 204, 51, 255}, {153, 204, 102, 255}, {153, 204, 153, 255},
		{153, 204, 204, 255}, {153, 204, 255, 255}, {153, 255, 0, 255}, {153, 255, 51, 255},
		{153, 255, 102, 255}, {153, 255, 153, 255}, {153, 255, 204, 255}, {153, 255, 255, 255},
		// 176-211: the cube's red 204
		{204, 0, 0, 255}, {204, 0, 51, 255}, {204, 0, 102, 255}, {204, 0, 153, 255},
		{204, 0, 204, 255}, {204, 0, 255, 255}, {204, 51, 0, 255}, {204, 51, 51, 255},
		{204, 51, 102, 255}, {204, 51, 153, 255}, {204, 51, 204, 255}, {204, 51, 255, 255},
		{204, 102, 0, 255}, {204, 102, 51, 255}, {204, 102, 102, 255}, {204, 102, 153, 255},
		{204, 102, 204, 255}, {204, 102, 255, 255}, {204, 153, 0, 255}, {204, 153, 51, 255},
		{204, 153, 102, 255}, {204, 153, 153, 255}, {204, 153, 204, 255}, {204, 153, 255, 255},
		{204, 204, 0, 255}, {204, 204, 51, 255}, {204, 204, 102, 255}, {204, 204, 153, 255},
		{204, 204, 204, 255}, {204, 204, 255, 255}, {204, 255, 0, 255}, {204, 255, 51, 255},
		{204, 255, 102, 255}, {204, 255, 153, 255}, {204, 255, 204, 255}, {204, 255, 255, 255},
		// 212-247: the cube's red 255
		{255, 0, 0, 255}, {255, 0, 51, 255}, {255, 0, 102, 255}, {255, 0, 153, 255},
		{255, 0, 204, 255}, {255, 0, 255, 255}, {255, 51, 0, 255}, {255, 51, 51, 255},
		{255, 51, 102, 255}, {255, 51, 153, 255}, {255, 51, 204, 255}, {255, 51, 255, 255},
		{255, 102, 0, 255}, {255, 102, 51, 255}, {255, 102, 102, 255}, {255, 102, 153, 255},
		{255, 102, 204, 255}, {255, 102, 255, 255}, {255, 153, 0, 255}, {255, 153, 51, 255},
		{255, 153, 102, 255}, {255, 153, 153, 255}, {255, 153, 204, 255}, {255, 153, 255, 255},
		{255, 204, 0, 255}, {255, 204, 51, 255}, {255, 204, 102, 255}, {255, 204, 153, 255},
		{255, 204, 204, 255}, {255, 204, 255, 255}, {255, 255, 0, 255}, {255, 255, 51, 255},
		{255, 255, 102, 255}, {255, 255, 153, 255}, {255, 255, 204, 255}, {255, 255, 255, 255},
		// 248-255: the interface greys, the help yellow, transparent
		{216, 216, 216, 255}, {184, 184, 184, 255}, {152, 152, 152, 255}, {232, 232, 232, 255},
		{240, 240, 240, 255}, {128, 128, 128, 255}, {255, 255, 224, 255}, {255, 255, 255, 0},
	};
	return kMap;
}

// The opaque map entry nearest to the colour (squared distance in RGB); a colour with alpha below
// 128 maps to the transparent entry.
inline uint8 index_for_color(rgb_color color)
{
	if (color.alpha < 128)
		return B_TRANSPARENT_MAGIC_CMAP8;
	const rgb_color* map = system_colors();
	int best = 0;
	int32 bestDistance = INT32_MAX;
	for (int i = 0; i < 255; i++) {
		int32 dr = int32(map[i].red) - color.red;
		int32 dg = int32(map[i].green) - color.green;
		int32 db = int32(map[i].blue) - color.blue;
		int32 distance = dr * dr + dg * dg + db * db;
		if (distance < bestDistance) {
			bestDistance = distance;
			best = i;
		}
	}
	return uint8(best);
}

inline uint8 index_for_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return index_for_color(rgb_color{red, green, blue, alpha});
}

#endif
