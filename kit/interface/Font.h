// A font of the interface kit: family, style, size and face over the display server's fonts. A
// value type: copy it to hand it to another thread. be_plain_font, be_bold_font and be_fixed_font
// may be read from any thread.
#ifndef KIT_FONT_H
#define KIT_FONT_H

#include <SupportDefs.h>

class BString;
class ServerFont;
enum class ServerFontRole : int32;

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

struct font_height {
	float ascent;
	float descent;
	float leading;
};

// Which properties SetFont and BFont::SetTo copy.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
	B_FONT_ALL = 0x000001ff
};

enum : uint16 {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040
};

enum : uint32 {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3
};

class BFont {
public:
	// A copy of be_plain_font.
	BFont();
	BFont(const BFont& font);
	BFont(const BFont* font);
	explicit BFont(const ServerFont& font);
	BFont& operator=(const BFont& font);
	~BFont();

	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const;

	// Copies the properties of source that the mask names.
	void SetTo(const BFont& source, uint32 mask = B_FONT_ALL);

	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	// Keeps the family and chooses the style that shows the face.
	status_t SetFamilyAndFace(const font_family family, uint16 face);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	void SetSize(float size);
	float Size() const;
	void SetFace(uint16 face);
	uint16 Face() const;
	void SetShear(float shear);
	float Shear() const;
	void SetRotation(float rotation);
	float Rotation() const;
	void SetFlags(uint32 flags);
	uint32 Flags() const;
	bool IsFixed() const;

	void GetHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetStringWidths(const char* strings[], const int32 lengths[], int32 count,
		float widths[]) const;
	// The advance of each of the first count characters, in ems (advance / size).
	void GetEscapements(const char charArray[], int32 count, float escapements[]) const;
	// Shortens the text to fit width, putting "…" where the mode says text was cut.
	void TruncateString(BString* inOut, uint32 mode, float width) const;

	// The display server's font this one draws with.
	const ServerFont& ServerFontOf() const;

private:
	friend struct SystemFonts;
	explicit BFont(ServerFontRole role);
	static uint16 FaceOfStyle(const char* style);
	static const char* StyleForFace(uint16 face);
	ServerFont& Server();
	void SetServer(const ServerFont& font);

	// The display server's font, kept in place so that the server's type stays out of this
	// header; made in every font but the system ones, which make it on first use.
	alignas(void*) unsigned char fServer[2 * sizeof(void*)];
	bool fServerMade;
	ServerFontRole fRole;
	uint16 fFace;
	float fShear;
	float fRotation;
	uint32 fFlags;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif
