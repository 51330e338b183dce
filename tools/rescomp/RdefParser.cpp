#include "RdefParser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <AppFileInfo.h>
#include <DataIO.h>
#include <Message.h>
#include <TypeConstants.h>

#include "BitmapArchive.h"

namespace {

// Writes the lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void
PutUint32(std::vector<uint8>* out, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out->push_back(static_cast<uint8>(value >> shift));
}

// A fixed, terminated text field of version_info.
void
PutFixedText(std::vector<uint8>* out, const std::string& text, size_t size)
{
	// The resize fills the field with zeros, so what follows the text is its terminator and
	// padding. text must be shorter than size; VersionPart sees to that with its limits.
	size_t start = out->size();
	out->resize(start + size, 0);
	std::memcpy(out->data() + start, text.data(), text.size());
}

struct NamedValue {
	const char* name;
	uint32 value;
};

const NamedValue kLaunchFlags[] = {
	{"B_SINGLE_LAUNCH", B_SINGLE_LAUNCH},
	{"B_MULTIPLE_LAUNCH", B_MULTIPLE_LAUNCH},
	{"B_EXCLUSIVE_LAUNCH", B_EXCLUSIVE_LAUNCH},
	{"B_BACKGROUND_APP", B_BACKGROUND_APP},
	{"B_ARGV_ONLY", B_ARGV_ONLY},
};

const NamedValue kVarieties[] = {
	{"development", B_APPV_DEVELOPMENT},
	{"alpha", B_APPV_ALPHA},
	{"beta", B_APPV_BETA},
	{"gamma", B_APPV_GAMMA},
	{"golden_master", B_APPV_GOLDEN_MASTER},
	{"final", B_APPV_FINAL},
};

// Matches the whole name with its case, and leaves value alone when nothing matches. The table's
// length comes from its type, so entries can be added without a count to update.
template<size_t N>
bool
LookUp(const NamedValue (&table)[N], const std::string& name, uint32* value)
{
	for (const NamedValue& entry : table) {
		if (name == entry.name) {
			*value = entry.value;
			return true;
		}
	}
	return false;
}

// "#rrggbb" or "#rrggbbaa" as blue, green, red, alpha bytes.
bool
ParseRgb(const std::string& text, std::vector<uint8>* bgra)
{
	if (text.size() != 7 && text.size() != 9)
		return false;
	if (text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
		return false;
	uint32 value = static_cast<uint32>(std::strtoul(text.c_str() + 1, nullptr, 16));
	// Without an alpha part the colour is opaque. For "#ff8000" the value becomes 0xff8000ff, and
	// the bytes come out as 00 80 ff ff.
	if (text.size() == 7)
		value = (value << 8) | 0xff;
	*bgra = {static_cast<uint8>(value >> 8), static_cast<uint8>(value >> 16),
		static_cast<uint8>(value >> 24), static_cast<uint8>(value)};
	return true;
}

const char*
KindWord(int kind)
{
	// Indexed by RdefParser::Kind, so the words must stay in the order of that enum. The empty
	// first entry stands for kNone, which SetKind never asks for.
	static const char* const words[] = {"", "string", "int32", "flags", "file", "version",
		"types", "bitmap"};
	return words[kind];
}

} // namespace

RdefParser::RdefParser(const std::string& baseFolder)
	:
	fBaseFolder(baseFolder),
	fLine(0),
	fInResource(false)
{
}

bool
RdefParser::Parse(const std::string& text, const std::string& displayName,
	std::vector<resource_item>* items)
{
	// The name, line and open block start afresh with each call, but fInputFiles goes on growing
	// over all calls of one parser.
	fName = displayName;
	fLine = 0;
	fInResource = false;
	std::istringstream lines(text);
	std::string line;
	LineTokens splitter;
	while (std::getline(lines, line)) {
		fLine++;
		std::vector<Token> tokens;
		std::string error;
		if (!splitter.Split(line, &tokens, &error))
			return Fail(error);
		// Blank lines and lines with only a comment give no tokens. Past this check tokens[0]
		// exists, which Statement relies on.
		if (tokens.empty())
			continue;
		bool isWord = tokens[0].kind == Token::kWord;
		if (!fInResource) {
			if (!isWord || tokens[0].text != "resource")
				return Fail("expected 'resource TYPE ID \"NAME\"'");
			if (!StartResource(tokens))
				return false;
		} else if (isWord && tokens[0].text == "end") {
			if (tokens.size() != 1)
				return Fail("nothing may follow 'end'");
			if (!FinishResource(items))
				return false;
		} else if (!Statement(tokens)) {
			return false;
		}
	}
	if (fInResource) {
		// Reports the line where the open resource starts, as the last line of the text would not
		// show which block is meant.
		fLine = fCurrent.line;
		return Fail("resource not closed with 'end'");
	}
	return true;
}

bool
RdefParser::Fail(const std::string& message)
{
	// Always returns false, so a caller can report and leave in one statement. fLine must already
	// be the line to blame.
	fError = fName + ":" + std::to_string(fLine) + ": " + message;
	return false;
}

bool
RdefParser::StartResource(const std::vector<Token>& tokens)
{
	if (tokens.size() != 4)
		return Fail("expected 'resource TYPE ID \"NAME\"'");
	// Replaces everything the previous resource gathered; without this its kind, numbers and
	// pixels would leak into the new one.
	fCurrent = Resource();
	fCurrent.line = fLine;
	if (tokens[1].kind == Token::kTypeCode) {
		fCurrent.item.type = tokens[1].code;
	} else {
		// A type may also be given as a number, so 0x42424d50 means the same as 'BBMP'.
		int64 code = 0;
		if (!Number(tokens[1], 0, UINT32_MAX, &code))
			return Fail("the type is a code like 'BBMP' or a number");
		fCurrent.item.type = static_cast<uint32>(code);
	}
	int64 id = 0;
	if (!Number(tokens[2], INT32_MIN, INT32_MAX, &id))
		return Fail("the id is a 32-bit number");
	fCurrent.item.id = static_cast<int32>(id);
	if (tokens[3].kind != Token::kText)
		return Fail("the name is a text in double quotes");
	fCurrent.item.name = tokens[3].text;
	fInResource = true;
	return true;
}

bool
RdefParser::Statement(const std::vector<Token>& tokens)
{
	if (tokens[0].kind != Token::kWord)
		return Fail("a statement starts with a word");
	const std::string& word = tokens[0].text;
	// These four words only add to a resource begun by 'version' or 'bitmap', so they check the
	// kind instead of setting it. All other words go to KindStatement, which sets it.
	if (word == "short" || word == "long")
		return VersionPart(word, tokens);
	if (word == "color" || word == "row")
		return BitmapStatement(word, tokens);
	return KindStatement(word, tokens);
}

bool
RdefParser::SetKind(Kind kind, const std::string& word)
{
	// The first statement fixes the kind and later ones must agree: an 'int32' after a 'string'
	// fails, while a second 'string' passes and is joined to the first.
	if (fCurrent.kind != kNone && fCurrent.kind != kind)
		return Fail("'" + word + "' does not belong in a " + KindWord(fCurrent.kind)
			+ " resource");
	fCurrent.kind = kind;
	return true;
}

bool
RdefParser::KindStatement(const std::string& word, const std::vector<Token>& tokens)
{
	if (word == "string") {
		std::string joined;
		if (!SetKind(kString, word) || !Texts(tokens, 1, &joined))
			return false;
		fCurrent.text += joined;
		return true;
	}
	if (word == "int32") {
		int64 value = 0;
		if (!SetKind(kInt32, word))
			return false;
		// The range covers signed and unsigned values alike; -1 and 4294967295 are both stored as
		// 0xffffffff. A second 'int32' line is accepted here and refused by Encode.
		if (tokens.size() != 2 || !Number(tokens[1], INT32_MIN, UINT32_MAX, &value))
			return Fail("expected 'int32 NUMBER'");
		fCurrent.numbers.push_back(static_cast<uint32>(value));
		return true;
	}
	if (word == "flags") {
		if (!SetKind(kFlags, word))
			return false;
		uint32 flags = 0;
		for (size_t i = 1; i < tokens.size(); i++) {
			// Token 0 is the word itself, so flags stand at odd places and bars at even ones.
			if (i % 2 == 0) {
				if (tokens[i].kind != Token::kBar)
					return Fail("flags are joined with '|'");
				continue;
			}
			uint32 flag = 0;
			int64 number = 0;
			if (LookUp(kLaunchFlags, tokens[i].text, &flag))
				flags |= flag;
			else if (Number(tokens[i], 0, UINT32_MAX, &number))
				flags |= static_cast<uint32>(number);
			else
				return Fail("unknown flag '" + tokens[i].text + "'");
		}
		// A complete line has an even count of tokens: 'flags A | B' has 4. An odd count means
		// that it ends with a bar.
		if (tokens.size() < 2 || tokens.size() % 2 == 1)
			return Fail("expected 'flags FLAG [| FLAG]...'");
		fCurrent.numbers.push_back(flags);
		return true;
	}
	if (word == "file") {
		if (!SetKind(kFile, word))
			return false;
		if (tokens.size() != 2 || tokens[1].kind != Token::kText)
			return Fail("expected 'file \"PATH\"'");
		// The bytes go straight into the item, so Encode has nothing left to do for this kind.
		return ReadFile(tokens[1].text, &fCurrent.item.data);
	}
	if (word == "version") {
		if (!SetKind(kVersion, word))
			return false;
		if (tokens.size() != 6)
			return Fail("expected 'version MAJOR MIDDLE MINOR VARIETY INTERNAL'");
		// Pushes the five values in the order Encode writes them. Only the fourth is a name,
		// looked up in kVarieties; a number is refused there.
		for (size_t i = 1; i < 6; i++) {
			int64 number = 0;
			uint32 variety = 0;
			if (i == 4 && LookUp(kVarieties, tokens[i].text, &variety))
				fCurrent.numbers.push_back(variety);
			else if (i != 4 && Number(tokens[i], 0, UINT32_MAX, &number))
				fCurrent.numbers.push_back(static_cast<uint32>(number));
			else
				return Fail(i == 4 ? "the variety is one of development, alpha, beta, gamma, "
					"golden_master, final" : "version parts are numbers");
		}
		return true;
	}
	if (word == "types") {
		if (!SetKind(kTypes, word))
			return false;
		if (tokens.size() < 2)
			return Fail("expected 'types \"TYPE\"...'");
		for (size_t i = 1; i < tokens.size(); i++) {
			if (tokens[i].kind != Token::kText)
				return Fail("each type is a text in double quotes");
			fCurrent.types.push_back(tokens[i].text);
		}
		return true;
	}
	if (word == "bitmap")
		return SetKind(kBitmap, word) && BitmapHeader(tokens);
	return Fail("unknown statement '" + word + "'");
}

bool
RdefParser::VersionPart(const std::string& word, const std::vector<Token>& tokens)
{
	if (fCurrent.kind != kVersion)
		return Fail("'" + word + "' follows a 'version' line");
	std::string joined;
	if (!Texts(tokens, 1, &joined))
		return false;
	std::string& target = word == "short" ? fCurrent.text : fCurrent.longText;
	target += joined;
	// One byte less than the 64 and 256 byte fields that Encode writes, which leaves room for the
	// terminating zero. The limit holds for the joined text of all lines of one sort, not for each
	// line.
	size_t limit = word == "short" ? 63 : 255;
	if (target.size() > limit)
		return Fail("the " + word + " text is longer than " + std::to_string(limit) + " bytes");
	return true;
}

bool
RdefParser::BitmapStatement(const std::string& word, const std::vector<Token>& tokens)
{
	// A width of 0 means that no header has been read, since BitmapHeader accepts only sizes from
	// 1 up.
	if (fCurrent.kind != kBitmap || fCurrent.width == 0)
		return Fail("'" + word + "' follows a 'bitmap SPACE WIDTH HEIGHT' line");
	return word == "color" ? ColorStatement(tokens) : RowStatement(tokens);
}

bool
RdefParser::BitmapHeader(const std::vector<Token>& tokens)
{
	if (fCurrent.width != 0)
		return Fail("a bitmap resource has one 'bitmap' line");
	if (tokens.size() < 2 || (tokens[1].text != "cmap8" && tokens[1].text != "rgb32"))
		return Fail("the colour space is cmap8 or rgb32");
	fCurrent.space = tokens[1].text == "cmap8" ? B_CMAP8 : B_RGB32;
	if (tokens.size() == 3 && tokens[2].kind == Token::kText) {
		if (fCurrent.space != B_RGB32)
			return Fail("an image file gives an rgb32 bitmap");
		std::vector<uint8> file;
		std::string error;
		if (!ReadFile(tokens[2].text, &file))
			return false;
		if (!BitmapArchive::DecodePpm(file, &fCurrent.width, &fCurrent.height, &fCurrent.pixels,
				&error))
			return Fail(tokens[2].text + ": " + error);
		// Marks all rows as present: Encode then finds the bitmap complete, and RowStatement
		// refuses further rows.
		fCurrent.rows = fCurrent.height;
		return true;
	}
	int64 width = 0;
	int64 height = 0;
	if (tokens.size() != 4 || !Number(tokens[2], 1, 4096, &width)
		|| !Number(tokens[3], 1, 4096, &height))
		return Fail("expected 'bitmap SPACE WIDTH HEIGHT' (1 to 4096) or 'bitmap rgb32 \"FILE\"'");
	fCurrent.width = static_cast<int32>(width);
	fCurrent.height = static_cast<int32>(height);
	return true;
}

bool
RdefParser::ColorStatement(const std::vector<Token>& tokens)
{
	// A drawn bitmap cannot have rows without colours, because every character of a row needs one.
	// Rows with an empty colour map therefore come from an image file.
	if (fCurrent.rows != 0 && fCurrent.colors.empty())
		return Fail("an image file's bitmap takes no colours");
	// The key is one byte and may be a word, a number or a quoted text; a space or a quote mark
	// has to be quoted.
	if (tokens.size() != 3 || tokens[1].text.size() != 1)
		return Fail("expected 'color CHARACTER VALUE'");
	char key = tokens[1].text[0];
	std::vector<uint8> value;
	int64 index = 0;
	if (fCurrent.space == B_CMAP8) {
		if (!Number(tokens[2], 0, 255, &index))
			return Fail("a cmap8 colour is an index from 0 to 255");
		value.push_back(static_cast<uint8>(index));
	} else if (!ParseRgb(tokens[2].text, &value)) {
		return Fail("an rgb32 colour is #rrggbb or #rrggbbaa");
	}
	fCurrent.colors[key] = value;
	return true;
}

bool
RdefParser::RowStatement(const std::vector<Token>& tokens)
{
	if (tokens.size() != 2 || tokens[1].kind != Token::kText)
		return Fail("expected 'row \"PIXELS\"'");
	const std::string& row = tokens[1].text;
	if (fCurrent.rows >= fCurrent.height)
		return Fail("more rows than the bitmap's height " + std::to_string(fCurrent.height));
	if (static_cast<int32>(row.size()) != fCurrent.width)
		return Fail("the row has " + std::to_string(row.size()) + " pixels, the bitmap is "
			+ std::to_string(fCurrent.width) + " wide");
	// Pixels are expanded at once, so a colour must be given before the first row that uses it,
	// and giving it again changes only later rows. Each character adds one byte for cmap8 or four
	// for rgb32, the layout that Flattened expects.
	for (char c : row) {
		auto found = fCurrent.colors.find(c);
		if (found == fCurrent.colors.end())
			return Fail(std::string("no colour is given for '") + c + "'");
		fCurrent.pixels.insert(fCurrent.pixels.end(), found->second.begin(), found->second.end());
	}
	fCurrent.rows++;
	return true;
}

bool
RdefParser::FinishResource(std::vector<resource_item>* items)
{
	if (!Encode())
		return false;
	// Ids and names are unique within a type, not across types; empty names may repeat. Items
	// already in the vector when Parse was called count as well.
	for (const resource_item& item : *items) {
		if (item.type == fCurrent.item.type && item.id == fCurrent.item.id)
			return Fail("a resource of this type already has id "
				+ std::to_string(fCurrent.item.id));
		if (item.type == fCurrent.item.type && !item.name.empty()
			&& item.name == fCurrent.item.name)
			return Fail("a resource of this type is already named \"" + item.name + "\"");
	}
	items->push_back(fCurrent.item);
	fInResource = false;
	return true;
}

// Turns the statements of the finished resource into its bytes.
bool
RdefParser::Encode()
{
	std::vector<uint8>& data = fCurrent.item.data;
	switch (fCurrent.kind) {
		case kNone:
			return Fail("the resource has no value");
		case kString:
			data.assign(fCurrent.text.begin(), fCurrent.text.end());
			data.push_back(0);
			return true;
		case kInt32:
		case kFlags:
			if (fCurrent.numbers.size() != 1)
				return Fail(
					std::string("a ") + KindWord(fCurrent.kind) + " resource has one value");
			PutUint32(&data, fCurrent.numbers[0]);
			return true;
		case kFile:
			return true;
		case kVersion:
			if (fCurrent.numbers.size() != 5)
				return Fail("a version resource has one 'version' line");
			for (uint32 number : fCurrent.numbers)
				PutUint32(&data, number);
			PutFixedText(&data, fCurrent.text, 64);
			PutFixedText(&data, fCurrent.longText, 256);
			return true;
		case kTypes: {
			BMessage types;
			for (const std::string& type : fCurrent.types)
				types.AddString("types", type.c_str());
			BMallocIO flat;
			types.Flatten(&flat);
			const uint8* bytes = static_cast<const uint8*>(flat.Buffer());
			data.assign(bytes, bytes + flat.BufferLength());
			return true;
		}
		case kBitmap:
			if (fCurrent.width == 0)
				return Fail("the bitmap has no 'bitmap' line");
			if (fCurrent.rows != fCurrent.height)
				return Fail("the bitmap has " + std::to_string(fCurrent.rows)
					+ " rows, its height is " + std::to_string(fCurrent.height));
			data = BitmapArchive::Flattened(fCurrent.space, fCurrent.width, fCurrent.height,
				fCurrent.pixels);
			return true;
	}
	return Fail("the resource has no value");
}

bool
RdefParser::ReadFile(const std::string& name, std::vector<uint8>* data)
{
	// An absolute name is used as it is. The resolved path, not the name as written, is what
	// InputFiles reports.
	std::string path = !name.empty() && name[0] == '/' ? name : fBaseFolder + "/" + name;
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return Fail("cannot read " + path + ": " + std::strerror(errno));
	data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	fInputFiles.push_back(path);
	return true;
}

bool
RdefParser::Number(const Token& token, int64 low, int64 high, int64* value)
{
	if (token.kind != Token::kNumber)
		return false;
	// strtoll reports overflow only through errno and does not clear it on success, so an older
	// error would make a good number fail.
	errno = 0;
	char* end = nullptr;
	// Base 0 follows the C prefixes: 0x1f is 31 and 010 is 8. The check of end refuses leftovers,
	// as in "12ab". A false leaves value alone and sets no error, so the caller words the message.
	long long parsed = std::strtoll(token.text.c_str(), &end, 0);
	if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
		return false;
	*value = parsed;
	return true;
}

bool
RdefParser::Texts(const std::vector<Token>& tokens, size_t from, std::string* joined)
{
	if (tokens.size() <= from)
		return Fail("expected a text in double quotes");
	// Appends to joined with nothing in between, so "ab" "cd" gives abcd. Unlike Number, it calls
	// Fail itself, and callers just return false.
	for (size_t i = from; i < tokens.size(); i++) {
		if (tokens[i].kind != Token::kText)
			return Fail("expected a text in double quotes");
		*joined += tokens[i].text;
	}
	return true;
}
