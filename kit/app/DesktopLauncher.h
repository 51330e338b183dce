// Starts the desktop's preferred applications through GIO's associations (mimeapps.list and
// .desktop files), never through a shell. Stateless; every call is safe from any thread.
#ifndef KIT_DESKTOP_LAUNCHER_H
#define KIT_DESKTOP_LAUNCHER_H

#include <string>
#include <vector>

#include <AppDefs.h>
#include <SupportDefs.h>

class BMessage;

class DesktopLauncher {
public:
	// The desktop's name for a type: the platform's URL types name the desktop's scheme
	// handlers (application/x-vnd.Be.URL.http is x-scheme-handler/http, text/x-email is
	// x-scheme-handler/mailto); every other type is its own name.
	static std::string DesktopType(const char* type);

	// The entry's content type as GIO tells it (inode/directory for a folder); empty when GIO
	// cannot read the entry.
	static std::string ContentType(const char* path);

	// Each argument reaches the type's preferred application as one argument: a URL as it is,
	// an absolute path as its file. B_OK when it was started (team its process id),
	// B_LAUNCH_FAILED_NO_PREFERRED_APP when no application is associated with the type,
	// B_LAUNCH_FAILED when GIO could not start it.
	static status_t LaunchArguments(const char* type, const std::vector<std::string>& args,
		team_id* team);
	// Desktop applications take no messages: B_BAD_VALUE for a message once an application is
	// found, except B_ARGV_RECEIVED, whose "argv" strings after the first become the
	// arguments. Without a message the application starts without arguments.
	static status_t LaunchMessage(const char* type, const BMessage* message, team_id* team);
	// The file's content type, as GIO tells it, selects the application, which gets the file.
	// B_ENTRY_NOT_FOUND when GIO cannot read the entry; a message gives B_BAD_VALUE as above.
	static status_t LaunchDocument(const char* path, const BMessage* message, team_id* team);
};

#endif
