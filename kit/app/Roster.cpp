/*
 * Launching by signature looks in the application registry first and, unless the type is
 * registered as multiple-launch, tries the socket of a running instance and hands the message over
 * there. Failing that, a registered executable is started directly with its first message passed
 * through a hand-over file, and an unregistered type goes to the desktop launcher. Launching an
 * entry skips both registry and socket and goes straight to the desktop. The roster object holds
 * no state, so each call asks the registry and the sockets afresh.
 */
#include <Roster.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Message.h>

#include "AppRegistry.h"
#include "ChildProcess.h"
#include "DesktopLauncher.h"
#include "LaunchHandover.h"
#include "RecentlyUsed.h"
#include "RosterSocket.h"

extern char** environ;

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

namespace {

// In microseconds, so five seconds for writing the whole frame.
const bigtime_t kDeliveryTimeout = 5000000;

bool IsMultipleLaunch(uint32 flags)
{
	// The launch mode is a field within the flags, so it is masked out and compared whole; other
	// flag bits do not affect the answer.
	return (flags & B_LAUNCH_MASK) == B_MULTIPLE_LAUNCH;
}

// The environment of this program for the child, with the hand-over file named when there is one.
std::vector<std::string> ChildEnvironment(const std::string& handover)
{
	const std::string prefix = std::string(LaunchHandover::kVariable) + "=";
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != NULL; entry++) {
		// An inherited hand-over entry is dropped even when there is no new one, or the child
		// would be pointed at a file meant for this program. The prefix ends in "=", so a variable
		// whose name is merely longer is kept.
		if (strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
			environment.push_back(*entry);
	}
	if (!handover.empty())
		environment.push_back(prefix + handover);
	return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
	// The pointers borrow the strings' own storage: the vector must outlive them and stay
	// unchanged while they are in use. The closing NULL marks the end of the array for exec.
	std::vector<char*> pointers;
	for (std::string& each : strings)
		pointers.push_back(each.data());
	pointers.push_back(NULL);
	return pointers;
}

// Starts the executable in a session of its own.
status_t StartProcess(const std::string& executable, std::vector<std::string> args,
	const BMessage* message, team_id* team)
{
	// Checked before the message is written, so an executable that cannot run leaves no hand-over
	// file behind.
	if (access(executable.c_str(), X_OK) != 0)
		return B_LAUNCH_FAILED_EXECUTABLE;
	std::string handover;
	if (message != NULL && LaunchHandover::Write(*message, &handover) != B_OK)
		return B_LAUNCH_FAILED;
	args.insert(args.begin(), executable);
	std::vector<std::string> environment = ChildEnvironment(handover);
	// Taken only once args is complete, since inserting the program name moves the strings the
	// pointers refer to.
	std::vector<char*> argv = Pointers(args);
	std::vector<char*> envp = Pointers(environment);

	pid_t child = -1;
	if (ChildProcess::Start(executable.c_str(), argv.data(), envp.data(), true, &child) != 0) {
		// No child was started to read the hand-over file, so it is removed here.
		if (!handover.empty())
			unlink(handover.c_str());
		return B_LAUNCH_FAILED;
	}
	if (team != NULL)
		*team = child;
	return B_OK;
}

// Hands message to the running application over an open connection; B_ALREADY_RUNNING when it
// arrived.
status_t Deliver(int fd, const BMessage& message)
{
	const status_t status = RosterSocket::WriteFrame(fd, message, kDeliveryTimeout);
	// Deliver owns the connection and closes it whether or not the write succeeded.
	close(fd);
	return status == B_OK ? B_ALREADY_RUNNING : status;
}

} // namespace

app_info::app_info()
	:
	thread(-1),
	team(-1),
	flags(0)
{
	signature[0] = '\0';
}

BRoster::BRoster() = default;

bool BRoster::IsRunning(const char* signature) const
{
	return TeamFor(signature) >= 0;
}

team_id BRoster::TeamFor(const char* signature) const
{
	team_id team = -1;
	int fd = signature != NULL ? RosterSocket::Connect(signature, &team) : -1;
	if (fd < 0)
		return -1;
	// The connection served only to show that something answers and to learn its process id.
	close(fd);
	return team;
}

status_t BRoster::Launch(const char* mimeType, BMessage* initialMessage, team_id* team) const
{
	if (mimeType == NULL || mimeType[0] == '\0')
		return B_BAD_VALUE;
	std::string executable;
	uint32 flags = B_SINGLE_LAUNCH;
	const bool registered = AppRegistry::Find(mimeType, &executable, &flags) == B_OK;
	// An unregistered type is tried too, because an application can be running under a signature
	// the registry does not record.
	if (!registered || !IsMultipleLaunch(flags)) {
		team_id running = -1;
		int fd = RosterSocket::Connect(mimeType, &running);
		if (fd >= 0) {
			if (team != NULL)
				*team = running;
			// A failed delivery is returned as it is; no second process is started in its place.
			return Deliver(fd, initialMessage != NULL ? *initialMessage
				: BMessage(B_SILENT_RELAUNCH));
		}
	}
	if (!registered)
		return DesktopLauncher::LaunchMessage(mimeType, initialMessage, team);
	return StartProcess(executable, {}, initialMessage, team);
}

status_t BRoster::Launch(const char* mimeType, int argc, const char* const* args,
	team_id* team) const
{
	if (mimeType == NULL || mimeType[0] == '\0' || argc < 0 || (argc > 0 && args == NULL))
		return B_BAD_VALUE;
	// With argc 0, args may be null and the range is simply empty.
	std::vector<std::string> arguments(args, args + argc);
	std::string executable;
	uint32 flags = B_SINGLE_LAUNCH;
	const bool registered = AppRegistry::Find(mimeType, &executable, &flags) == B_OK;
	if (!registered || !IsMultipleLaunch(flags)) {
		team_id running = -1;
		int fd = RosterSocket::Connect(mimeType, &running);
		if (fd >= 0) {
			if (team != NULL)
				*team = running;
			BMessage message(B_ARGV_RECEIVED);
			// The count includes the program name: arguments "a" and "b" give argc 3 and three
			// "argv" strings. Without a registry entry no path is known, so the type itself serves
			// as the first.
			message.AddInt32("argc", argc + 1);
			message.AddString("argv", registered ? executable.c_str() : mimeType);
			for (const std::string& argument : arguments)
				message.AddString("argv", argument.c_str());
			return Deliver(fd, message);
		}
	}
	if (!registered)
		return DesktopLauncher::LaunchArguments(mimeType, arguments, team);
	return StartProcess(executable, arguments, NULL, team);
}

status_t BRoster::Launch(const entry_ref* ref, const BMessage* initialMessage,
	team_id* team) const
{
	if (ref == NULL || !ref->IsValid())
		return B_BAD_VALUE;
	struct stat info;
	// stat follows symbolic links, so a link whose target is gone also counts as not found.
	if (stat(ref->Path(), &info) != 0)
		return B_ENTRY_NOT_FOUND;
	return DesktopLauncher::LaunchDocument(ref->Path(), initialMessage, team);
}

void BRoster::AddToRecentDocuments(const entry_ref* document, const char* appSignature) const
{
	if (document != NULL)
		RecentlyUsed::Add(*document, appSignature);
}

void BRoster::AddToRecentFolders(const entry_ref* folder, const char* appSignature) const
{
	if (folder != NULL)
		RecentlyUsed::Add(*folder, appSignature);
}

status_t BRoster::FindApp(const char* signature, entry_ref* executable) const
{
	std::string path;
	uint32 flags;
	if (executable == NULL)
		return B_BAD_VALUE;
	// On failure the caller's reference is left untouched.
	if (AppRegistry::Find(signature, &path, &flags) != B_OK)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	*executable = entry_ref(path.c_str());
	return B_OK;
}
