#include "LineTokens.h"

#include <cctype>

namespace {

int
HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool
IsWordChar(char c)
{
	return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'
		|| c == '#';
}

} // namespace

bool
LineTokens::Split(const std::string& line, std::vector<Token>* tokens, std::string* error) const
{
	tokens->clear();
	size_t at = 0;
	while (at < line.size()) {
		char c = line[at];
		if (std::isspace(static_cast<unsigned char>(c))) {
			at++;
		} else if (c == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1])))
			&& (at + 1 >= line.size()
				|| !std::isxdigit(static_cast<unsigned char>(line[at + 1])))) {
			break;
		} else if (c == '"') {
			Token token{Token::kText, std::string(), 0};
			if (!ReadText(line, &at, &token.text, error))
				return false;
			tokens->push_back(token);
		} else if (c == '\'') {
			Token token{Token::kTypeCode, std::string(), 0};
			if (!ReadTypeCode(line, &at, &token.code, error))
				return false;
			tokens->push_back(token);
		} else if (c == '|') {
			tokens->push_back(Token{Token::kBar, "|", 0});
			at++;
		} else if (IsWordChar(c)) {
			size_t start = at;
			while (at < line.size() && IsWordChar(line[at]))
				at++;
			std::string word = line.substr(start, at - start);
			bool number = std::isdigit(static_cast<unsigned char>(word[0]))
				|| (word[0] == '-' && word.size() > 1);
			tokens->push_back(Token{number ? Token::kNumber : Token::kWord, word, 0});
		} else {
			*error = std::string("unexpected character '") + c + "'";
			return false;
		}
	}
	return true;
}

bool
LineTokens::ReadText(const std::string& line, size_t* at, std::string* text,
	std::string* error) const
{
	size_t i = *at + 1;
	while (i < line.size() && line[i] != '"') {
		char c = line[i++];
		if (c != '\\') {
			*text += c;
			continue;
		}
		// A backslash at the end of the line leaves the loop and is reported as an unclosed text.
		if (i >= line.size())
			break;
		char escape = line[i++];
		switch (escape) {
			case 'n': *text += '\n'; break;
			case 't': *text += '\t'; break;
			case '"': *text += '"'; break;
			case '\\': *text += '\\'; break;
			case 'x': {
				// Both digits are checked against the line's end before they are read; \x41 gives
				// 'A'.
				int high = i < line.size() ? HexDigit(line[i]) : -1;
				int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
				if (high < 0 || low < 0) {
					*error = "\\x needs two hexadecimal digits";
					return false;
				}
				*text += static_cast<char>(high * 16 + low);
				i += 2;
				break;
			}
			default:
				*error = std::string("unknown escape \\") + escape;
				return false;
		}
	}
	if (i >= line.size()) {
		*error = "text not closed with \"";
		return false;
	}
	*at = i + 1;
	return true;
}

bool
LineTokens::ReadTypeCode(const std::string& line, size_t* at, uint32* code,
	std::string* error) const
{
	size_t close = line.find('\'', *at + 1);
	if (close == std::string::npos || close - *at - 1 != 4) {
		*error = "a type code is four characters between single quotes, like 'BBMP'";
		return false;
	}
	*code = 0;
	// The first character lands in the highest byte: 'BBMP' becomes 0x42424d50. The cast to uint8
	// keeps a byte above 127 from being sign-extended over the others.
	for (size_t i = *at + 1; i < close; i++)
		*code = (*code << 8) | static_cast<uint8>(line[i]);
	*at = close + 1;
	return true;
}
