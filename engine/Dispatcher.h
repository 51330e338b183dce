// Pure functions and a constant table: use them on any thread.
#ifndef TAMBLET_DISPATCHER_H
#define TAMBLET_DISPATCHER_H

#include <String.h>

#include "CommandContext.h"
#include "Outcome.h"
#include "Recognisers.h"

// The route of a typed command. Its "~" is replaced by the home directory; then each recogniser
// of the route, in order, is given the command and the context as the outcomes before it left
// it, until one handles the command. The last handles every command.
class Dispatcher {
public:
	typedef Outcome (*Recogniser)(const CommandContext& context, const BString& command);

	static constexpr Recogniser kRoute[] = {
		Recognisers::SearchCD,
		Recognisers::SearchURLs,
		Recognisers::SearchTrackerFolder,
		Recognisers::SearchFile,
		Recognisers::ExecuteShellCommand,
	};

	// The typed command with every "~" replaced by the home directory, wherever it stands.
	static BString Expanded(const BString& typed, const BString& homeDir);
	// What the histories remember of a dispatched command: when the typed command held a "~",
	// the expanded one with every home directory in it written as "~" again; otherwise the
	// command as typed.
	static BString Remembered(const BString& typed, const BString& homeDir);
};

#endif
