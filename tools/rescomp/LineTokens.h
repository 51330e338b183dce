// Splits one line of a resource description into words, numbers, quoted texts and type codes.
// Used by one thread at a time.
#ifndef RESCOMP_LINE_TOKENS_H
#define RESCOMP_LINE_TOKENS_H

#include <string>
#include <vector>

#include <SupportDefs.h>

struct Token {
	enum Kind { kWord, kNumber, kText, kTypeCode, kBar };
	Kind kind;
	// The word, the digits as written, or the text with its escapes resolved.
	std::string text;
	uint32 code;
};

class LineTokens {
public:
	// False with a reason in error for an unterminated text, a bad escape or a type code that is
	// not four characters. A '#' outside a text starts a comment.
	bool Split(const std::string& line, std::vector<Token>* tokens, std::string* error) const;

private:
	bool ReadText(const std::string& line, size_t* at, std::string* text, std::string* error) const;
	bool ReadTypeCode(const std::string& line, size_t* at, uint32* code, std::string* error) const;
};

#endif
