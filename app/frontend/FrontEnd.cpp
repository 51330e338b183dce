#include "FrontEnd.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <AppDefs.h>
#include <Message.h>

#include "LaunchHandover.h"
#include "RosterSocket.h"
#include "RunningExecutable.h"

namespace {

const bigtime_t kDeliveryTimeout = 5000000;

// Without a display the program must say so itself; there is nothing to hand over to.
bool DisplayMissing()
{
	const char* backend = getenv("KIT_BACKEND");
	const char* display = getenv("DISPLAY");
	// An unset or empty KIT_BACKEND counts as x11; another backend, such as "headless", passes
	// without DISPLAY.
	const bool x11 = backend == NULL || backend[0] == '\0' || strcmp(backend, "x11") == 0;
	return x11 && (display == NULL || display[0] == '\0');
}

} // namespace

status_t FrontEnd::HandOver(const BMessage* message)
{
	if (DisplayMissing())
		return B_NAME_NOT_FOUND;
	const int fd = RosterSocket::Connect(kSignature, NULL);
	if (fd < 0)
		return fd;
	const status_t status = RosterSocket::WriteFrame(fd,
		message != NULL ? *message : BMessage(B_SILENT_RELAUNCH), kDeliveryTimeout);
	close(fd);
	return status;
}

status_t FrontEnd::BecomeProgram(const BMessage* message)
{
	const std::string program = ProgramPath();
	if (program.empty() || access(program.c_str(), X_OK) != 0)
		return B_LAUNCH_FAILED_EXECUTABLE;
	std::string handover;
	if (message != NULL) {
		if (LaunchHandover::Write(*message, &handover) != B_OK)
			return B_LAUNCH_FAILED;
		setenv(LaunchHandover::kVariable, handover.c_str(), 1);
	}
	// The program sees itself started as the command users typed, as ps shows it.
	char name[] = "tamblet";
	char* const argv[] = {name, NULL};
	execv(program.c_str(), argv);
	// Reached only when execv failed, so no new program will pick up the handover file.
	if (!handover.empty())
		unlink(handover.c_str());
	return B_LAUNCH_FAILED;
}

std::string FrontEnd::ProgramPath()
{
	const std::string folder = RunningExecutable::Folder();
	if (folder.empty())
		return std::string();
	const size_t parent = folder.rfind('/');
	return folder.substr(0, parent == std::string::npos ? 0 : parent) + "/lib/tamblet/tamblet";
}
