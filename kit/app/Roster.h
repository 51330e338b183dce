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

	// A kit application is one the registry records or one that answers under the signature.
	// Running single- or exclusive-launch application: the message is delivered to it (a
	// B_SILENT_RELAUNCH when there is none) and the result is B_ALREADY_RUNNING. A multiple-launch
	// application, running or not, gets a new process. Otherwise the executable recorded in the
	// application registry is started with the message as its first message and the result is
	// B_OK. Results: B_BAD_VALUE without a signature, B_LAUNCH_FAILED_EXECUTABLE when the file
	// named is not executable, B_LAUNCH_FAILED when starting it fails.
	// Any other type is the desktop's: its preferred application (mimeapps.list and .desktop
	// files; the platform's URL types are the desktop's scheme handlers, text/x-email is mailto)
	// is started without a shell. Desktop programs take no messages: B_OK when it was started
	// without one or with B_ARGV_RECEIVED (whose "argv" after the first become its arguments),
	// B_BAD_VALUE for any other message, B_LAUNCH_FAILED_NO_PREFERRED_APP when the desktop has no
	// application for the type, B_LAUNCH_FAILED when GIO could not start it. A handler whose
	// program is missing is no handler to GIO; one that starts and then fails (its interpreter is
	// missing) still gives B_OK, as GIO starts it through a launcher process.
	status_t Launch(const char* mimeType, BMessage* initialMessage = NULL,
		team_id* team = NULL) const;
	// args are the program's arguments after its name; a running application receives them as
	// B_ARGV_RECEIVED with its executable path as argv[0]. A desktop program gets each one as
	// one argument: a URL as it is, an absolute path as its file.
	status_t Launch(const char* mimeType, int argc, const char* const* args,
		team_id* team = NULL) const;
	// Opens the entry with the desktop's preferred application for its content type (GIO), as
	// a document, with the results of the desktop launch above. B_BAD_VALUE for a null or
	// uninitialised reference, B_ENTRY_NOT_FOUND for an entry that does not exist.
	status_t Launch(const entry_ref* ref, const BMessage* initialMessage = NULL,
		team_id* team = NULL) const;

	// Adds the entry to the desktop's recently used files ($XDG_DATA_HOME/recently-used.xbel)
	// as used by the application of appSignature, else by this program. Best effort: nothing
	// changes and nothing is reported when it cannot be done.
	void AddToRecentDocuments(const entry_ref* document, const char* appSignature = NULL) const;
	void AddToRecentFolders(const entry_ref* folder, const char* appSignature = NULL) const;

	// What the registry records of an application: its executable and launch flags.
	status_t FindApp(const char* signature, entry_ref* executable) const;
};

extern const BRoster* be_roster;

#endif
