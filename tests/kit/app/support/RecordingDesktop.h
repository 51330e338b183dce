// A private desktop for the roster's tests: a fresh HOME and XDG folders with no desktop-wide
// associations, and desktop handlers that record each call with its arguments. Used from the
// test's main thread; the handlers run as separate processes.
#ifndef TESTS_KIT_APP_SUPPORT_RECORDING_DESKTOP_H
#define TESTS_KIT_APP_SUPPORT_RECORDING_DESKTOP_H

#include <string>
#include <utility>
#include <vector>

#include <SupportDefs.h>

#include "AppTestSupport.h"

class RecordingDesktop {
public:
	typedef std::vector<std::string> Call;

	RecordingDesktop();
	~RecordingDesktop();

	const std::string& Root() const { return fEnvironment.Root(); }
	std::string LogPath() const { return fEnvironment.LogPath(); }

	// NAME.desktop runs the recorder with the field code (%u for URLs, %f for files) and is
	// the default application of each type in mimeapps.list.
	void AddHandler(const std::string& name, const char* fieldCode,
		const std::vector<std::string>& types);
	// A handler whose program is the given one, for handlers that cannot start.
	void AddHandlerRunning(const std::string& name, const std::string& program,
		const std::vector<std::string>& types);
	// Writes a file with the mode; its folder must exist.
	static void WriteFile(const std::string& path, const std::string& content, int mode = 0644);

	// The complete calls that handler received so far.
	std::vector<Call> Calls(const std::string& name) const;
	// Waits until handler received count calls; its child runs detached, so there is nothing
	// else to wait for.
	std::vector<Call> WaitForCalls(const std::string& name, size_t count, bigtime_t timeout) const;

private:
	void WriteDesktopFile(const std::string& name, const std::string& exec);
	void AddDefaults(const std::string& name, const std::vector<std::string>& types);
	std::string CallLog(const std::string& name) const;
	std::string Recorder() const;

	ScratchEnvironment fEnvironment;
	std::vector<std::pair<std::string, std::string>> fDefaults;
	std::vector<std::pair<std::string, std::string>> fSaved;
};

#endif
