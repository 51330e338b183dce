// Writes arbitrary bytes as the settings file and loads a store from it: whatever it keeps is
// what every window can use (a usable frame, strings of a sane length, no history beyond the
// maximum). Single-threaded; the settings folder is a temporary one of this process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <Message.h>
#include <TypeConstants.h>

#include "Preferences.h"
#include "SettingsValues.h"

namespace {

std::string
SettingsFolder()
{
	static std::string folder = [] {
		char pattern[] = "/tmp/fuzz-settings-XXXXXX";
		if (mkdtemp(pattern) == NULL)
			abort();
		setenv("XDG_CONFIG_HOME", pattern, 1);
		return std::string(pattern);
	}();
	return folder;
}


void
CheckKept(const Preferences& store)
{
	BRect frame;
	if (store.FindRect("winsize", &frame) == B_OK && !SettingsValues::UsableFrame(frame))
		abort();
	char* name;
	type_code type;
	int32 count;
	for (int32 index = 0; store.GetInfo(B_STRING_TYPE, index, &name, &type, &count) == B_OK;
		index++) {
		const void* value;
		ssize_t size;
		for (int32 item = 0; store.FindData(name, B_STRING_TYPE, item, &value, &size) == B_OK;
			item++) {
			if (size > SettingsValues::kMaxStringLength)
				abort();
		}
	}
	int32 maximum = 50;
	store.FindInt32("maxhistory", &maximum);
	if (store.GetInfo("history", &type, &count) == B_OK && type == B_STRING_TYPE
		&& count > std::max<int32>(maximum, 0))
		abort();
}

}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string file = SettingsFolder() + "/" + Preferences::kFileName;
	FILE* out = std::fopen(file.c_str(), "wb");
	if (out == NULL || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
		abort();
	// The checks name what they drop on standard error; the fuzzer's own report stays readable.
	static const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
	const int saved = dup(STDERR_FILENO);
	dup2(quiet, STDERR_FILENO);
	Preferences store;
	dup2(saved, STDERR_FILENO);
	close(saved);
	CheckKept(store);
	unlink((file + ".bad").c_str());
	return 0;
}
