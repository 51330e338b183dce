#include "Font.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <ServerFont.h>
#include <String.h>

#include "Utf8.h"

static_assert(sizeof(ServerFont) <= 2 * sizeof(void*) && alignof(ServerFont) <= alignof(void*),
	"BFont keeps a ServerFont in place");

// The system fonts are made on first use rather than at load time, so that a program pays for
// pango only once it measures or draws text, and so that tests may change the defaults first.
struct SystemFonts {
	static void Resolve()
	{
		// This runs inside call_once, so it must use Server() and fFace directly: ServerFontOf()
		// and Face() call Ensure() again and would wait on the same flag for good.
		for (BFont* font : {&sPlain, &sBold, &sFixed})
			font->SetServer(ServerFont::Default(font->fRole));
		for (BFont* font : {&sPlain, &sBold, &sFixed})
			font->fFace = BFont::FaceOfStyle(font->Server().Style());
	}

	static void Ensure() { std::call_once(sOnce, Resolve); }

	static std::once_flag sOnce;
	static BFont sPlain;
	static BFont sBold;
	static BFont sFixed;
};

std::once_flag SystemFonts::sOnce;
BFont SystemFonts::sPlain(ServerFontRole::kPlain);
BFont SystemFonts::sBold(ServerFontRole::kBold);
BFont SystemFonts::sFixed(ServerFontRole::kFixed);

const BFont* be_plain_font = &SystemFonts::sPlain;
const BFont* be_bold_font = &SystemFonts::sBold;
const BFont* be_fixed_font = &SystemFonts::sFixed;

static const char kEllipsis[] = "\xe2\x80\xa6";


// Only for the system fonts: no ServerFont is made yet, and the face is a placeholder until
// Resolve() reads the real style.
BFont::BFont(ServerFontRole role)
	:
	fServerMade(false),
	fRole(role),
	fFace(B_REGULAR_FACE),
	fShear(90.0f),
	fRotation(0.0f),
	fFlags(0)
{
}


BFont::BFont()
	:
	BFont(*be_plain_font)
{
}


BFont::BFont(const BFont& font)
	:
	fServerMade(false),
	fRole(font.fRole),
	fFace(font.Face()),
	fShear(font.fShear),
	fRotation(font.fRotation),
	fFlags(font.fFlags)
{
	// fServerMade is still false here, so SetServer() constructs the ServerFont in the raw bytes
	// instead of assigning to an object that does not exist.
	SetServer(font.ServerFontOf());
}


BFont::BFont(const BFont* font)
	:
	BFont(font != NULL ? *font : *be_plain_font)
{
}


BFont::BFont(const ServerFont& font)
	:
	fServerMade(false),
	fRole(ServerFontRole::kPlain),
	fFace(FaceOfStyle(font.Style())),
	fShear(90.0f),
	fRotation(0.0f),
	fFlags(0)
{
	SetServer(font);
}


BFont::~BFont()
{
	// A system font that was never used has no ServerFont to destroy.
	if (fServerMade)
		Server().~ServerFont();
}


ServerFont&
BFont::Server()
{
	// The object was made by placement new in a byte array, so std::launder is needed to get a
	// valid pointer to it. It must not be called before SetServer().
	return *std::launder(reinterpret_cast<ServerFont*>(fServer));
}


void
BFont::SetServer(const ServerFont& font)
{
	if (fServerMade) {
		Server() = font;
		return;
	}
	new (fServer) ServerFont(font);
	fServerMade = true;
}


BFont&
BFont::operator=(const BFont& font)
{
	if (this != &font)
		SetTo(font, B_FONT_ALL);
	return *this;
}


bool
BFont::operator==(const BFont& font) const
{
	return ServerFontOf() == font.ServerFontOf() && Face() == font.Face()
		&& fShear == font.fShear && fRotation == font.fRotation && fFlags == font.fFlags;
}


bool
BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}


void
BFont::SetTo(const BFont& source, uint32 mask)
{
	// The target may itself be a system font, whose ServerFont must exist before Server() is used.
	SystemFonts::Ensure();
	const ServerFont& from = source.ServerFontOf();
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		Server().SetFamilyAndStyle(from.Family(), from.Style());
		fFace = source.Face();
	}
	if ((mask & B_FONT_SIZE) != 0)
		Server().SetSize(from.Size());
	// The style already brings its face. With B_FONT_ALL, calling SetFace() as well would replace
	// the copied style name by one of the four that StyleForFace() knows.
	if ((mask & B_FONT_FACE) != 0 && (mask & B_FONT_FAMILY_AND_STYLE) == 0)
		SetFace(source.Face());
	if ((mask & B_FONT_SHEAR) != 0)
		fShear = source.fShear;
	if ((mask & B_FONT_ROTATION) != 0)
		fRotation = source.fRotation;
	if ((mask & B_FONT_FLAGS) != 0)
		fFlags = source.fFlags;
}


status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	SystemFonts::Ensure();
	// The names are copied first, so they stay intact while Server() changes, even when the family
	// came from that same font.
	std::string familyName = family != NULL ? family : Server().Family();
	std::string styleName = style != NULL ? style : StyleForFace(B_REGULAR_FACE);
	Server().SetFamilyAndStyle(familyName.c_str(), styleName.c_str());
	fFace = FaceOfStyle(styleName.c_str());
	return B_OK;
}


status_t
BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	SystemFonts::Ensure();
	std::string familyName = family != NULL ? family : Server().Family();
	Server().SetFamilyAndStyle(familyName.c_str(), StyleForFace(face));
	// The whole mask is kept, also bits that no style shows: B_BOLD_FACE | B_UNDERSCORE_FACE
	// selects "Bold", yet Face() returns both bits.
	fFace = face;
	return B_OK;
}


void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	const ServerFont& font = ServerFontOf();
	if (family != NULL) {
		// strncpy() adds no terminator when the name fills the length, so the last of the 64 bytes
		// is set by hand; longer names are cut to 63 bytes.
		std::strncpy(*family, font.Family(), B_FONT_FAMILY_LENGTH);
		(*family)[B_FONT_FAMILY_LENGTH] = '\0';
	}
	if (style != NULL) {
		std::strncpy(*style, font.Style(), B_FONT_STYLE_LENGTH);
		(*style)[B_FONT_STYLE_LENGTH] = '\0';
	}
}


void
BFont::SetSize(float size)
{
	SystemFonts::Ensure();
	// Zero and negative sizes are ignored and the old size stays; GetEscapements() divides by it.
	if (size > 0)
		Server().SetSize(size);
}


float
BFont::Size() const
{
	return ServerFontOf().Size();
}


void
BFont::SetFace(uint16 face)
{
	SetFamilyAndFace(NULL, face);
}


uint16
BFont::Face() const
{
	// For a system font, fFace holds its real value only after Resolve().
	SystemFonts::Ensure();
	return fFace;
}


void
BFont::SetShear(float shear)
{
	fShear = shear;
}


float
BFont::Shear() const
{
	return fShear;
}


void
BFont::SetRotation(float rotation)
{
	fRotation = rotation;
}


float
BFont::Rotation() const
{
	return fRotation;
}


void
BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}


uint32
BFont::Flags() const
{
	return fFlags;
}


bool
BFont::IsFixed() const
{
	return ServerFontOf().IsFixed();
}


void
BFont::GetHeight(font_height* height) const
{
	if (height != NULL)
		ServerFontOf().GetHeight(&height->ascent, &height->descent, &height->leading);
}


float
BFont::StringWidth(const char* string) const
{
	// A length of -1 measures up to the terminating zero.
	return StringWidth(string, -1);
}


float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == NULL)
		return 0;
	return ServerFontOf().StringWidth(string, length);
}


void
BFont::GetStringWidths(const char* strings[], const int32 lengths[], int32 count,
	float widths[]) const
{
	for (int32 i = 0; i < count; i++)
		widths[i] = StringWidth(strings[i], lengths[i]);
}


void
BFont::GetEscapements(const char charArray[], int32 count, float escapements[]) const
{
	const ServerFont& font = ServerFontOf();
	const char* cursor = charArray;
	const char* end = charArray + strlen(charArray);
	for (int32 i = 0; i < count && cursor < end; i++) {
		int32 size;
		escapements[i]
			= font.Advance(Utf8::Decode(cursor, size_t(end - cursor), &size)) / font.Size();
		cursor += size;
	}
}


// Byte offsets where each character of the text starts, and the text's length at the end.
static std::vector<std::string::size_type>
CharacterStarts(const std::string& text)
{
	// For "aé", which is three bytes, the result is 0, 1, 3: one entry more than there are
	// characters, so cutting at these offsets never splits one.
	std::vector<std::string::size_type> starts;
	for (std::string::size_type i = 0; i < text.size(); i++) {
		if (!Utf8::IsContinuation(text[i]))
			starts.push_back(i);
	}
	starts.push_back(text.size());
	return starts;
}


void
BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	if (inOut == NULL || StringWidth(inOut->String()) <= width)
		return;
	std::string text = inOut->String();
	std::vector<std::string::size_type> starts = CharacterStarts(text);
	std::string::size_type count = starts.size() - 1;
	// Keep as many characters as fit, taken from the ends the mode keeps.
	std::string best = StringWidth(kEllipsis) <= width ? kEllipsis : "";
	for (std::string::size_type kept = 1; kept <= count; kept++) {
		// With kept = 3, the beginning mode takes 0 characters from the head and 3 from the tail,
		// the end mode 3 and 0, and the other modes 2 and 1. A tail of 0 starts at the text's
		// length and adds nothing.
		std::string::size_type head = mode == B_TRUNCATE_BEGINNING ? 0
			: mode == B_TRUNCATE_END ? kept : (kept + 1) / 2;
		std::string::size_type tail = kept - head;
		std::string candidate = text.substr(0, starts[head]) + kEllipsis
			+ text.substr(starts[count - tail]);
		// The search stops at the first candidate that is too wide, so best is the last one that
		// fitted. It stays the bare ellipsis, or empty when even that is too wide.
		if (StringWidth(candidate.c_str()) > width)
			break;
		best = candidate;
	}
	inOut->SetTo(best.c_str());
}


const ServerFont&
BFont::ServerFontOf() const
{
	// Once the system fonts are made, this costs only a check of the flag.
	SystemFonts::Ensure();
	return *std::launder(reinterpret_cast<const ServerFont*>(fServer));
}


uint16
BFont::FaceOfStyle(const char* style)
{
	// The match is by case-sensitive substring: "Bold Oblique" gives both bits, while "Book", or
	// NULL, gives B_REGULAR_FACE.
	std::string name = style != NULL ? style : "";
	uint16 face = 0;
	if (name.find("Bold") != std::string::npos)
		face |= B_BOLD_FACE;
	if (name.find("Oblique") != std::string::npos || name.find("Italic") != std::string::npos)
		face |= B_ITALIC_FACE;
	return face != 0 ? face : (uint16)B_REGULAR_FACE;
}


const char*
BFont::StyleForFace(uint16 face)
{
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	if (bold && italic)
		return "Bold Oblique";
	if (bold)
		return "Bold";
	if (italic)
		return "Oblique";
	return "Book";
}
