// Feeds arbitrary bytes to the resource blob reader; a failure leaves the items as they were,
// and what it reads builds again into a blob that reads the same. Single-threaded.
#include <cstdlib>
#include <vector>

#include <ResourceBlob.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<resource_item> items = {{'MARK', 1, "kept", {1, 2, 3}}};
	if (ResourceBlob::Parse(data, size, &items) != B_OK) {
		if (items.size() != 1 || items[0].name != "kept")
			abort();
		return 0;
	}
	items.erase(items.begin());
	const std::vector<uint8> again = ResourceBlob::Build(items);
	std::vector<resource_item> reread;
	if (ResourceBlob::Parse(again.data(), again.size(), &reread) != B_OK
		|| reread.size() != items.size())
		abort();
	for (size_t i = 0; i < items.size(); i++) {
		if (reread[i].type != items[i].type || reread[i].id != items[i].id
			|| reread[i].name != items[i].name || reread[i].data != items[i].data)
			abort();
	}
	return 0;
}
