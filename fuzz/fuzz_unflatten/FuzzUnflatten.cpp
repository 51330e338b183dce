// Feeds arbitrary bytes to BMessage::Unflatten; whatever it accepts must flatten and read back
// to the same size. Single-threaded.
#include <cstdlib>
#include <cstring>
#include <string>

#include <Message.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message('orig');
	message.AddString("before", "unchanged");
	const BMessage before(message);
	status_t status = message.Unflatten(reinterpret_cast<const char*>(data),
		static_cast<ssize_t>(size));
	if (status != B_OK) {
		if (message.what != before.what || message.FlattenedSize() != before.FlattenedSize())
			abort();
		return 0;
	}
	std::string record(static_cast<size_t>(message.FlattenedSize()), '\0');
	if (message.Flatten(record.data(), static_cast<ssize_t>(record.size())) != B_OK)
		abort();
	BMessage again;
	if (again.Unflatten(record.data(), static_cast<ssize_t>(record.size())) != B_OK
		|| again.FlattenedSize() != message.FlattenedSize() || again.what != message.what)
		abort();
	// Every nested record that was accepted must be readable too.
	char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; message.GetInfo(B_MESSAGE_TYPE, i, &name, &type, &count) == B_OK; i++) {
		for (int32 index = 0; index < count; index++) {
			BMessage nested;
			if (message.FindMessage(name, index, &nested) != B_OK)
				abort();
		}
	}
	return 0;
}
