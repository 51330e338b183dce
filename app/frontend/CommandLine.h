// What the tamblet command is asked to do, read from its arguments. Plain data, for one thread.
#ifndef APP_FRONTEND_COMMAND_LINE_H
#define APP_FRONTEND_COMMAND_LINE_H

#include <memory>
#include <string>
#include <vector>

class BMessage;

class CommandLine {
public:
	enum Action {
		kStart,
		kHelp,
		kVersion,
		kRefuse
	};

	CommandLine(int argc, const char* const* argv);

	Action What() const { return fAction; }
	// For kRefuse: the one line that says why.
	const std::string& Error() const { return fError; }
	// For kStart: the program's start-up message. Null without arguments; "dirref" for a single
	// folder, so that a window takes it as its work directory; else every entry under "refs".
	// Relative paths are taken from the current folder; links are not followed.
	std::unique_ptr<BMessage> StartupMessage() const;

	static const char* HelpText();
	static const char* VersionText();

private:
	void Read(int argc, const char* const* argv);
	void Refuse(const std::string& error);

	Action fAction;
	std::string fError;
	std::vector<std::string> fEntries;
};

#endif
