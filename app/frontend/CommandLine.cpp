/*
 * Turns the program's arguments into one action and, for a normal start, the message that carries
 * the files. The constructor reads all arguments at once, storing absolute paths, or stops early
 * on help, version or an error. StartupMessage then builds its message from the stored paths, so
 * file types are looked at only at that point.
 */
#include "CommandLine.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include <AppDefs.h>
#include <EntryRef.h>
#include <Message.h>

namespace {

const char* const kHelpText =
	"Usage: tamblet [FILE]...\n"
	"  or:  tamblet FOLDER\n"
	"Open a Tamblet command window, or hand files and folders to a window of the Tamblet\n"
	"that already runs on this display.\n"
	"\n"
	"The quoted paths of the FILEs go into a window's command line; a single FOLDER\n"
	"becomes a window's work directory. Without arguments a new window opens.\n"
	"\n"
	"      --help     display this help and exit\n"
	"      --version  output version information and exit\n"
	"\n"
	"Everything else is set in the program's preferences window and kept in\n"
	"$XDG_CONFIG_HOME/Tamblet_settings (else ~/.config/Tamblet_settings).\n"
	"See tamblet(1) for more.\n";

const char* const kVersionText =
	"tamblet (Tamblet) " TAMBLET_VERSION "\n"
	"Copyright (c) tessel.\n"
	"License MIT: <https://opensource.org/licenses/MIT>.\n"
	"This is free software: you are free to change and redistribute it.\n"
	"There is NO WARRANTY, to the extent permitted by law.\n";

// Absolute without following links: a link given stays the link.
std::string Absolute(const std::string& path)
{
	std::error_code ignored;
	// The overload with an error code does not throw; a failure gives an empty path, and the
	// argument is then used as given.
	const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
	return absolute.empty() ? path : absolute.string();
}

bool IsFolder(const std::string& path)
{
	struct stat info;
	// stat follows links, so a link to a folder counts as a folder, while a missing path does not.
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

CommandLine::CommandLine(int argc, const char* const* argv)
	:
	fAction(kStart)
{
	Read(argc, argv);
}

// The GNU rules: "--" ends the options, a lone "-" is an operand, and the first option decides.
void CommandLine::Read(int argc, const char* const* argv)
{
	bool options = true;
	for (int i = 1; i < argc; i++) {
		const char* arg = argv[i];
		if (options && strcmp(arg, "--") == 0) {
			options = false;
		} else if (options && strcmp(arg, "--help") == 0) {
			fAction = kHelp;
			return;
		} else if (options && strcmp(arg, "--version") == 0) {
			fAction = kVersion;
			return;
		} else if (options && arg[0] == '-' && arg[1] != '\0') {
			Refuse(std::string("tamblet: unknown option '") + arg
				+ "'; tamblet takes files and folders (see 'tamblet --help')");
			return;
		} else if (arg[0] == '\0') {
			Refuse("tamblet: an empty argument names no file");
			return;
		} else {
			// After "--" even "--help" lands here, as a file of that name in the current folder.
			fEntries.push_back(Absolute(arg));
		}
	}
}

void CommandLine::Refuse(const std::string& error)
{
	fAction = kRefuse;
	fError = error;
}

std::unique_ptr<BMessage> CommandLine::StartupMessage() const
{
	// Null means there is nothing to hand over. The action is tested too, because paths read
	// before a refusal or a help option are still in the list.
	if (fAction != kStart || fEntries.empty())
		return nullptr;
	auto message = std::make_unique<BMessage>(B_REFS_RECEIVED);
	// Only a lone folder travels as "dirref"; two folders, or a folder and a file, go as "refs" in
	// the order given.
	if (fEntries.size() == 1 && IsFolder(fEntries[0])) {
		const entry_ref folder(fEntries[0].c_str());
		message->AddRef("dirref", &folder);
		return message;
	}
	for (const std::string& entry : fEntries) {
		const entry_ref ref(entry.c_str());
		message->AddRef("refs", &ref);
	}
	return message;
}

const char* CommandLine::HelpText()
{
	return kHelpText;
}

const char* CommandLine::VersionText()
{
	return kVersionText;
}
