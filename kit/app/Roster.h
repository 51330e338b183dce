// The roster finds, starts and reaches running applications by signature; safe from any thread.
#ifndef KIT_ROSTER_H
#define KIT_ROSTER_H

#include <EntryRef.h>
#include <AppDefs.h>
#include <AppFileInfo.h>
#include <OS.h>
#include <SupportDefs.h>

class BMessage;

struct app_info {
	app_info();

	thread_id thread;
	team_id team;
	uint32 flags;
	entry_ref ref;
	char signature[B_MIME_TYPE_LENGTH];
};

class BRoster {
public:
	BRoster();

	// A running application of that signature answers on its socket.
	bool IsRunning(const char* signature) const;
	// The running application's process id, or -1.
	team_id TeamFor(const char* signature) const;

	// Running single- or exclusive-launch application: the message is delivered to it (a
	// B_SILENT_RELAUNCH when there is none) and the result is B_ALREADY_RUNNING. A multiple-launch
	// application, running or not, gets a new process. Otherwise the executable recorded in the
	// application registry is started with the message as its first message and the result is
	// B_OK. Results: B_BAD_VALUE without a signature, B_LAUNCH_FAILED_APP_NOT_FOUND when the registry
	// names no executable, B_LAUNCH_FAILED_EXECUTABLE when the file named is not executable,
	// B_LAUNCH_FAILED when starting it fails.
	status_t Launch(const char* signature, BMessage* initialMessage = NULL,
		team_id* team = NULL) const;
	// args are the program's arguments after its name; a running application receives them as
	// B_ARGV_RECEIVED with its executable path as argv[0].
	status_t Launch(const char* signature, int argc, const char* const* args,
		team_id* team = NULL) const;

	// What the registry records of an application: its executable and launch flags.
	status_t FindApp(const char* signature, entry_ref* executable) const;
};

extern const BRoster* be_roster;

#endif
