// Reads a resource description (docs/resource-format.md) into resource items. Used by one
// thread at a time.
#ifndef RESCOMP_RDEF_PARSER_H
#define RESCOMP_RDEF_PARSER_H

#include <map>
#include <string>
#include <vector>

#include <GraphicsDefs.h>
#include <ResourceBlob.h>

#include "LineTokens.h"

class RdefParser {
public:
	// Relative file names in the description are taken from baseFolder.
	explicit RdefParser(const std::string& baseFolder);

	// False on the first fault; Error() then says where ("NAME:LINE: what").
	bool Parse(const std::string& text, const std::string& displayName,
		std::vector<resource_item>* items);
	const std::string& Error() const { return fError; }
	// The files the description pulled in, for the build's dependency list.
	const std::vector<std::string>& InputFiles() const { return fInputFiles; }

private:
	enum Kind { kNone, kString, kInt32, kFlags, kFile, kVersion, kTypes, kBitmap };

	struct Resource {
		resource_item item;
		int line = 0;
		Kind kind = kNone;
		std::string text;
		std::string longText;
		std::vector<uint32> numbers;
		std::vector<std::string> types;
		color_space space = B_CMAP8;
		int32 width = 0;
		int32 height = 0;
		std::map<char, std::vector<uint8>> colors;
		std::vector<uint8> pixels;
		int32 rows = 0;
	};

	bool Fail(const std::string& message);
	bool StartResource(const std::vector<Token>& tokens);
	bool Statement(const std::vector<Token>& tokens);
	bool SetKind(Kind kind, const std::string& word);
	bool KindStatement(const std::string& word, const std::vector<Token>& tokens);
	bool VersionPart(const std::string& word, const std::vector<Token>& tokens);
	bool BitmapStatement(const std::string& word, const std::vector<Token>& tokens);
	bool BitmapHeader(const std::vector<Token>& tokens);
	bool ColorStatement(const std::vector<Token>& tokens);
	bool RowStatement(const std::vector<Token>& tokens);
	bool FinishResource(std::vector<resource_item>* items);
	bool Encode();
	bool ReadFile(const std::string& name, std::vector<uint8>* data);
	bool Number(const Token& token, int64 low, int64 high, int64* value);
	bool Texts(const std::vector<Token>& tokens, size_t from, std::string* joined);

	std::string fBaseFolder;
	std::string fName;
	int fLine;
	std::string fError;
	std::vector<std::string> fInputFiles;
	Resource fCurrent;
	bool fInResource;
};

#endif
