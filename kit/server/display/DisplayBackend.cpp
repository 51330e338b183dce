// The process's display server backend, chosen once by KIT_BACKEND.
#include <Backend.h>
#include <HeadlessBackend.h>
#include <String.h>
#include <X11Backend.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::once_flag sChosen;
Backend* sBackend = nullptr;
std::string sFailure;

void Choose()
{
	const char* name = std::getenv("KIT_BACKEND");
	if (name != nullptr && std::strcmp(name, "headless") == 0) {
		sBackend = new HeadlessBackend();
		return;
	}
	if (name != nullptr && name[0] != '\0' && std::strcmp(name, "x11") != 0) {
		sFailure = std::string("unknown display backend \"") + name
			+ "\" (KIT_BACKEND is x11 or headless)";
		return;
	}
	BString reason;
	sBackend = X11Backend::Open(nullptr, &reason);
	if (sBackend == nullptr)
		sFailure = reason.String();
}

}

Backend* display_backend(BString* error)
{
	// Made once and kept for the life of the process: windows of any thread may use it until exit.
	std::call_once(sChosen, Choose);
	if (sBackend == nullptr && error != nullptr)
		*error = sFailure.c_str();
	return sBackend;
}
