// rescomp: compiles a resource description into a C++ source that places the resources in the
// binary's resource section, or into a resource file of its own (--blob).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <ResourceBlob.h>

#include "RdefParser.h"

namespace {

// What the command line asked for. ParseOptions guarantees input and output; an empty depfile
// means that none is written.
struct Options {
	std::string input;
	std::string output;
	std::string depfile;
	bool blob = false;
};

bool
ParseOptions(int argc, char** argv, Options* options)
{
	for (int i = 1; i < argc; i++) {
		std::string argument = argv[i];
		// An option that lacks its value fails this test and, as it starts with '-', also the one
		// for the input, so it ends in the usage message. A second input is refused likewise.
		if (argument == "-o" && i + 1 < argc)
			options->output = argv[++i];
		else if (argument == "--depfile" && i + 1 < argc)
			options->depfile = argv[++i];
		else if (argument == "--blob")
			options->blob = true;
		else if (options->input.empty() && !argument.empty() && argument[0] != '-')
			options->input = argument;
		else
			return false;
	}
	return !options->input.empty() && !options->output.empty();
}

std::string
FolderOf(const std::string& path)
{
	// This becomes the parser's base folder: "res/app.rdef" gives "res", "app.rdef" gives "." and
	// "/app.rdef" gives "/".
	std::string::size_type slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The array's name comes from the output file, so two resource sources never clash by name.
std::string
SymbolFor(const std::string& output)
{
	// Without a slash rfind returns npos, and adding 1 wraps it to 0, which takes the whole name.
	// "out/app-res.cpp" ends up as kit_resources_app_res_cpp.
	std::string base = output.substr(output.rfind('/') + 1);
	std::string symbol = "kit_resources_";
	for (char c : base)
		symbol += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	return symbol;
}

std::string
SourceFor(const std::vector<uint8>& blob, const Options& options)
{
	std::ostringstream source;
	source << "// Made by rescomp from " << options.input << "; edit that file instead.\n"
		<< "// The section keeps the resources in the binary, where BResources finds them;"
		<< " nothing\n"
		<< "// refers to them, so they are retained when the linker drops unused sections.\n"
		<< "extern const unsigned char " << SymbolFor(options.output) << "[" << blob.size()
		<< "];\n"
		<< "alignas(" << ResourceBlob::kAlignment << ") __attribute__((section(\""
		<< ResourceBlob::kSectionName << "\"), used, retain))\nconst unsigned char "
		<< SymbolFor(options.output) << "[" << blob.size() << "] = {";
	for (size_t i = 0; i < blob.size(); i++)
		source << (i % 16 == 0 ? "\n\t" : " ") << static_cast<int>(blob[i]) << ",";
	source << "\n};\n";
	return source.str();
}

bool
WriteFile(const std::string& path, const std::string& content)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << content;
	// Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
	// in the check below.
	out.close();
	if (!out) {
		std::fprintf(stderr, "rescomp: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
		return false;
	}
	return true;
}

std::string
DepfileFor(const Options& options, const std::vector<std::string>& inputs)
{
	// Builds one make rule, such as "app.cpp: app.rdef icon.ppm", so that a change to any input
	// rebuilds the output.
	std::string rule = options.output + ":";
	for (const std::string& input : inputs)
		rule += " " + input;
	return rule + "\n";
}

} // namespace

int
main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, &options)) {
		std::fprintf(stderr, "usage: rescomp DESCRIPTION -o OUTPUT [--blob] [--depfile FILE]\n");
		return 2;
	}
	// Opened as binary so that the parser sees the bytes as they are; a carriage return before a
	// newline counts as white space in LineTokens.
	std::ifstream in(options.input, std::ios::binary);
	if (!in) {
		std::fprintf(stderr, "rescomp: cannot read %s: %s\n", options.input.c_str(),
			std::strerror(errno));
		return 1;
	}
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

	RdefParser parser(FolderOf(options.input));
	std::vector<resource_item> items;
	if (!parser.Parse(text, options.input, &items)) {
		// The message already starts with the file name and line.
		std::fprintf(stderr, "%s\n", parser.Error().c_str());
		return 1;
	}
	std::vector<uint8> blob = ResourceBlob::Build(items);
	// Both forms travel as a std::string, which can hold the zero bytes of a blob.
	std::string content = options.blob ? std::string(blob.begin(), blob.end())
		: SourceFor(blob, options);
	if (!WriteFile(options.output, content))
		return 1;
	std::vector<std::string> inputs = parser.InputFiles();
	// The parser lists only the files that the description pulled in, so the description itself is
	// added in front.
	inputs.insert(inputs.begin(), options.input);
	// Comes after the output, which therefore stays in place when writing the dependency file
	// fails.
	if (!options.depfile.empty() && !WriteFile(options.depfile, DepfileFor(options, inputs)))
		return 1;
	return 0;
}
