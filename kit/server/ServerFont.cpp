#include "ServerFont.h"

#include <algorithm>
#include <mutex>

#include "FontPreparer.h"
#include "ServerFontFace.h"

namespace {

struct FontChoice {
	std::string family;
	std::string style;
	float size;
};

std::mutex sDefaultsLock;
// Indexed by the number of the ServerFontRole, so the rows must keep the enum's order: kFixed is
// 2, the Mono row.
FontChoice sDefaults[] = {
	{"DejaVu Sans", "Book", 12},
	{"DejaVu Sans", "Bold", 12},
	{"DejaVu Sans Mono", "Book", 12},
};

} // namespace

ServerFont::ServerFont()
	:
	ServerFont(ServerFontRole::kPlain)
{
}

ServerFont::ServerFont(ServerFontRole role)
{
	FontChoice choice;
	{
		// Held only for the copy, so a face being created does not block other users of the table.
		std::lock_guard<std::mutex> guard(sDefaultsLock);
		choice = sDefaults[int32(role)];
	}
	fFace = ServerFontFace::Get(choice.family, choice.style, choice.size);
}

ServerFont::ServerFont(const char* family, const char* style, float size)
	:
	fFace(ServerFontFace::Get(family, style, size))
{
}

void ServerFont::SetDefault(ServerFontRole role, const char* family, const char* style,
	float size)
{
	std::lock_guard<std::mutex> guard(sDefaultsLock);
	sDefaults[int32(role)] = FontChoice{family, style, size};
}

ServerFont ServerFont::Default(ServerFontRole role)
{
	return ServerFont(role);
}

void ServerFont::PrepareAhead() const
{
	// Faces live as long as the process.
	FontPreparer::Add(fFace.get());
}

std::vector<std::string> ServerFont::Families()
{
	std::vector<std::string> names;
	std::lock_guard<std::mutex> guard(ServerFontFace::PangoLock());
	PangoFontFamily** families = nullptr;
	int count = 0;
	pango_font_map_list_families(ServerFontFace::FontMap(), &families, &count);
	for (int i = 0; i < count; i++)
		names.emplace_back(pango_font_family_get_name(families[i]));
	// Frees just the array; the families belong to the font map, and their names were copied while
	// the lock was held.
	g_free(families);
	std::sort(names.begin(), names.end());
	return names;
}

std::vector<std::string> ServerFont::Styles(const char* family)
{
	std::vector<std::string> names;
	std::lock_guard<std::mutex> guard(ServerFontFace::PangoLock());
	PangoFontFamily* found = pango_font_map_get_family(ServerFontFace::FontMap(), family);
	if (found == nullptr)
		return names;
	PangoFontFace** faces = nullptr;
	int count = 0;
	pango_font_family_list_faces(found, &faces, &count);
	for (int i = 0; i < count; i++)
		names.emplace_back(pango_font_face_get_face_name(faces[i]));
	g_free(faces);
	return names;
}

const char* ServerFont::Family() const
{
	// Points into the face's own string, which outlives a later SetSize because the cache never
	// drops a face.
	return fFace->Family().c_str();
}

const char* ServerFont::Style() const
{
	return fFace->Style().c_str();
}

float ServerFont::Size() const
{
	return fFace->Size();
}

void ServerFont::SetFamilyAndStyle(const char* family, const char* style)
{
	fFace = ServerFontFace::Get(family, style, fFace->Size());
}

void ServerFont::SetSize(float size)
{
	// Replaces this font's face only; copies made earlier keep the old size.
	fFace = ServerFontFace::Get(fFace->Family(), fFace->Style(), size);
}

bool ServerFont::IsFixed() const
{
	return fFace->IsFixed();
}

void ServerFont::GetHeight(float* ascent, float* descent, float* leading) const
{
	if (ascent != nullptr)
		*ascent = fFace->Ascent();
	if (descent != nullptr)
		*descent = fFace->Descent();
	if (leading != nullptr)
		*leading = fFace->Leading();
}

float ServerFont::Advance(uint32 codepoint) const
{
	return fFace->Advance(codepoint);
}

float ServerFont::StringWidth(const char* string, int32 length) const
{
	return fFace->StringWidth(string, length);
}

float ServerFont::LayoutWidth(const char* string, int32 length) const
{
	return fFace->LayoutWidth(string, length);
}

bool ServerFont::operator==(const ServerFont& other) const
{
	// Comparing pointers is enough, as Get keeps one face per family, style and size. Names are
	// compared as given: "Book" and "Regular" are described to pango alike, yet make unequal
	// fonts.
	return fFace == other.fFace;
}
