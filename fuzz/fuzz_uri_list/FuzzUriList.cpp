// Feeds arbitrary bytes to the uri-list reader: every path it gives is absolute. Single-threaded.
#include <cstdlib>
#include <string>

#include <XdndTarget.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string list(reinterpret_cast<const char*>(data), size);
	for (const std::string& path : XdndTarget::FilePaths(list)) {
		if (path.empty() || path[0] != '/')
			abort();
	}
	return 0;
}
