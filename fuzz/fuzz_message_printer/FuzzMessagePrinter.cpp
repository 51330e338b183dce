// Prints every message the reader accepts; the text is never empty. Single-threaded.
#include <cstdlib>

#include <Message.h>
#include <MessagePrinter.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size)) != B_OK)
		return 0;
	if (MessagePrinter(message).Text().empty())
		abort();
	return 0;
}
