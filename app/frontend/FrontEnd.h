// The tamblet command: reaches the program running on this display through the roster's socket
// and hands it the start-up message, or becomes the program. It loads no library of the display
// server, so a second start costs a connection and a few bytes. Plain functions for the main
// thread.
#ifndef APP_FRONTEND_FRONT_END_H
#define APP_FRONTEND_FRONT_END_H

#include <string>

#include <SupportDefs.h>

class BMessage;

class FrontEnd {
public:
	static constexpr const char* kSignature = "application/x-vnd.tessel.Tamblet";

	// Delivers message (B_SILENT_RELAUNCH when null) to the running program, as the roster's
	// Launch does. B_OK when it arrived, B_NAME_NOT_FOUND when none runs here, or the failure.
	static status_t HandOver(const BMessage* message);
	// Replaces this process by the program, with message (if any) as its first message. Returns
	// only on failure, with the reason.
	static status_t BecomeProgram(const BMessage* message);
	// The program: lib/tamblet/tamblet beside the folder of this executable.
	static std::string ProgramPath();
};

#endif
