// Feeds arbitrary bytes to BMessage::Unflatten(BDataIO*); a failure leaves the message as it
// was, and what it accepts reads the same from a buffer. Single-threaded.
#include <cstdlib>

#include <DataIO.h>
#include <Message.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO stream(data, size);
	BMessage message('orig');
	message.AddString("before", "unchanged");
	const ssize_t before = message.FlattenedSize();
	if (message.Unflatten(&stream) != B_OK) {
		if (message.what != 'orig' || message.FlattenedSize() != before)
			abort();
		return 0;
	}
	BMessage fromBuffer;
	if (fromBuffer.Unflatten(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size))
			!= B_OK
		|| fromBuffer.FlattenedSize() != message.FlattenedSize())
		abort();
	return 0;
}
