// A font of the display server: family, style and size in points at 72 dpi (one point, one pixel).
// A value; copies share the font's metrics and advance table, and every call is safe from any
// thread.
#ifndef KIT_SERVER_FONT_H
#define KIT_SERVER_FONT_H

#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

class ServerFontFace;

enum class ServerFontRole : int32 {
	kPlain,	// DejaVu Sans 12
	kBold,	// DejaVu Sans Bold 12
	kFixed	// DejaVu Sans Mono 12
};

class ServerFont {
public:
	// The plain default font.
	ServerFont();
	explicit ServerFont(ServerFontRole role);
	// A style is a fontconfig style name ("Book", "Bold", "Oblique", "Bold Oblique"); an unknown
	// family or style falls back as fontconfig chooses.
	ServerFont(const char* family, const char* style, float size);

	// Changes the font that the role's defaults give from now on; existing fonts stay.
	static void SetDefault(ServerFontRole role, const char* family, const char* style,
		float size);
	static ServerFont Default(ServerFontRole role);
	// Has the font loaded and measured ahead, on the font thread once FontPreparer runs, for a
	// font that is about to be drawn.
	void PrepareAhead() const;

	// The families installed, sorted, and the styles of one of them.
	static std::vector<std::string> Families();
	static std::vector<std::string> Styles(const char* family);

	const char* Family() const;
	const char* Style() const;
	float Size() const;
	void SetFamilyAndStyle(const char* family, const char* style);
	void SetSize(float size);
	// True when every character has the same advance.
	bool IsFixed() const;

	// Pixels above the baseline, below it, and between one line's descent and the next line's
	// ascent.
	void GetHeight(float* ascent, float* descent, float* leading) const;

	// The horizontal advance of one character, cached per font.
	float Advance(uint32 codepoint) const;
	// The sum of the advances of the UTF-8 string's characters, which is what the text layout
	// breaks lines with; a negative length reads up to the terminating null.
	float StringWidth(const char* string, int32 length = -1) const;
	// The width pango gives the string when it shapes it as one line, as DrawString draws it.
	float LayoutWidth(const char* string, int32 length = -1) const;

	bool operator==(const ServerFont& other) const;
	bool operator!=(const ServerFont& other) const { return !(*this == other); }

	// The shared face: pango's font description, metrics and advance table.
	const ServerFontFace& Face() const { return *fFace; }

private:
	std::shared_ptr<const ServerFontFace> fFace;
};

#endif
