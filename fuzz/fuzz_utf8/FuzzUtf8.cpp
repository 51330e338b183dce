// Feeds arbitrary bytes to the UTF-8 reader: every step moves on by one to four bytes within the
// input, a character read from more than one byte is written back as those same bytes, and a bad
// byte is skipped alone. Single-threaded.
#include <cstdlib>
#include <cstring>

#include <Utf8.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* text = reinterpret_cast<const char*>(data);
	for (size_t offset = 0; offset < size;) {
		int32 length = 0;
		const uint32 codepoint = Utf8::Decode(text + offset, size - offset, &length);
		if (length < 1 || length > Utf8::kMaxBytes || size_t(length) > size - offset)
			abort();
		char written[Utf8::kMaxBytes];
		const bool replaced = codepoint == Utf8::kReplacement && length == 1;
		if (!replaced && (Utf8::Encode(codepoint, written) != length
				|| memcmp(written, text + offset, size_t(length)) != 0))
			abort();
		offset += size_t(length);
	}
	return 0;
}
