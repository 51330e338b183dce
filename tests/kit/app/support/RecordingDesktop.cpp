/*
 * Builds a desktop whose file associations come from the test's own folders and records what its
 * handlers are called with. AddHandler writes a desktop file that runs a small shell script and
 * lists it in mimeapps.list. The script runs in another process and appends each call to a log per
 * handler, which Calls parses back. Because handlers run detached, tests use WaitForCalls, which
 * polls that log.
 */
#include "RecordingDesktop.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

// Only the test's own folders may hold associations: the system's ones are out of reach and no
// desktop's own mimeapps.list applies.
const char* const kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
	"XDG_CURRENT_DESKTOP", "GIO_LAUNCH_DESKTOP"};

// The first argument is the log and is shifted away. Called with a log, "a" and "b", it appends
// the lines call, a, b, end.
const char* const kRecorder =
	"#!/bin/sh\n"
	"log=\"$1\"\n"
	"shift\n"
	"{ printf 'call\\n'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'end\\n'; }"
	" >> \"$log\"\n";

} // namespace

RecordingDesktop::RecordingDesktop()
{
	for (const char* name : kVariables) {
		const char* value = getenv(name);
		fSaved.emplace_back(name, value != NULL ? value : std::string("\x01"));
	}
	// The scratch environment, a member, has already made the root and its data folder, which the
	// applications folder needs.
	for (const char* folder : {"/config", "/nowhere", "/data/applications"})
		mkdir((Root() + folder).c_str(), 0700);
	setenv("XDG_CONFIG_HOME", (Root() + "/config").c_str(), 1);
	setenv("XDG_DATA_DIRS", (Root() + "/nowhere").c_str(), 1);
	setenv("XDG_CONFIG_DIRS", (Root() + "/nowhere").c_str(), 1);
	unsetenv("XDG_CURRENT_DESKTOP");
	unsetenv("GIO_LAUNCH_DESKTOP");
	WriteFile(Recorder(), kRecorder, 0755);
}

RecordingDesktop::~RecordingDesktop()
{
	// This runs before the scratch environment's own destructor, which restores the remaining
	// variables and deletes the folders.
	for (const auto& [name, value] : fSaved) {
		if (value == "\x01")
			unsetenv(name.c_str());
		else
			setenv(name.c_str(), value.c_str(), 1);
	}
}

void RecordingDesktop::AddHandler(const std::string& name, const char* fieldCode,
	const std::vector<std::string>& types)
{
	// The log comes first because the recorder shifts it off; what the field code expands to
	// follows as the recorded arguments.
	WriteDesktopFile(name, Recorder() + " " + CallLog(name) + " " + fieldCode);
	AddDefaults(name, types);
}

void RecordingDesktop::AddHandlerRunning(const std::string& name, const std::string& program,
	const std::vector<std::string>& types)
{
	WriteDesktopFile(name, program + " %u");
	AddDefaults(name, types);
}

void RecordingDesktop::WriteFile(const std::string& path, const std::string& content, int mode)
{
	std::ofstream(path) << content;
	// A newly created file gets no execute bit from the stream, so the recorder script needs this.
	// The temporary stream above is already closed, so the content is written.
	chmod(path.c_str(), mode);
}

std::vector<RecordingDesktop::Call> RecordingDesktop::Calls(const std::string& name) const
{
	std::vector<Call> calls;
	Call current;
	bool open = false;
	for (const std::string& line : ReadLines(CallLog(name))) {
		// A block counts once its "end" line is there, so a call still being written is left out.
		// Inside a block, "call" is an ordinary argument, but "end" closes it, so a recorded
		// argument must not be that word or contain a line break.
		if (!open && line == "call") {
			open = true;
			current.clear();
		} else if (open && line == "end") {
			calls.push_back(current);
			open = false;
		} else if (open) {
			current.push_back(line);
		}
	}
	return calls;
}

std::vector<RecordingDesktop::Call> RecordingDesktop::WaitForCalls(const std::string& name,
	size_t count, bigtime_t timeout) const
{
	// The result of the wait is dropped: after a timeout the caller gets fewer calls than it asked
	// for, and it may also get more, so it must check the size.
	WaitUntil([&] { return Calls(name).size() >= count; }, timeout);
	return Calls(name);
}

void RecordingDesktop::WriteDesktopFile(const std::string& name, const std::string& exec)
{
	WriteFile(Root() + "/data/applications/" + name + ".desktop",
		"[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n");
}

// A MimeType= line would count only with a mimeinfo.cache; the defaults list always counts.
void RecordingDesktop::AddDefaults(const std::string& name, const std::vector<std::string>& types)
{
	// The list file is rewritten whole each time, so the defaults of earlier handlers are kept
	// here and written out again.
	for (const std::string& type : types)
		fDefaults.emplace_back(type, name + ".desktop");
	std::string list = "[Default Applications]\n";
	for (const auto& [type, desktopFile] : fDefaults)
		list += type + "=" + desktopFile + "\n";
	WriteFile(Root() + "/config/mimeapps.list", list);
}

std::string RecordingDesktop::CallLog(const std::string& name) const
{
	return Root() + "/calls-" + name + ".log";
}

std::string RecordingDesktop::Recorder() const
{
	return Root() + "/recorder";
}
