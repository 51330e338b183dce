// tamblet [FILE]... | FOLDER | --help | --version
//
// The command users start: it reads the arguments, hands them to the program that runs on this
// display, and otherwise becomes the program.
#include <cstdio>

#include <Message.h>
#include <SupportDefs.h>

#include "CommandLine.h"
#include "FrontEnd.h"

int main(int argc, char** argv)
{
	const CommandLine line(argc, argv);
	switch (line.What()) {
		case CommandLine::kHelp:
			fputs(CommandLine::HelpText(), stdout);
			return fflush(stdout) == 0 ? 0 : 1;
		case CommandLine::kVersion:
			fputs(CommandLine::VersionText(), stdout);
			return fflush(stdout) == 0 ? 0 : 1;
		case CommandLine::kRefuse:
			fprintf(stderr, "%s\n", line.Error().c_str());
			return 2;
		case CommandLine::kStart:
			break;
	}
	const std::unique_ptr<BMessage> message = line.StartupMessage();
	if (FrontEnd::HandOver(message.get()) == B_OK)
		return 0;
	FrontEnd::BecomeProgram(message.get());
	fprintf(stderr, "tamblet: cannot start %s\n", FrontEnd::ProgramPath().c_str());
	return 1;
}
