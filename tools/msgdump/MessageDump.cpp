// msgdump FILE: prints the flattened message in FILE, one field a line. Single-threaded.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <Message.h>

namespace {

int
Usage()
{
	fputs("usage: msgdump FILE\n"
		"Prints the flattened message in FILE (such as ~/.config/Tamblet_settings).\n", stderr);
	// Status 2 marks a wrong call, while main returns 1 for a file it cannot read or decode.
	return 2;
}

// The whole file, or false with errno set.
bool
ReadFile(const char* path, std::string* bytes)
{
	FILE* file = fopen(path, "rb");
	if (file == nullptr)
		return false;
	char buffer[65536];
	size_t got;
	while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
		bytes->append(buffer, got);
	// fread returns 0 both at the end of the file and on an error, so ferror has to tell the two
	// apart.
	bool failed = ferror(file) != 0;
	// fclose may change errno, and main prints its reason from there, so the value is carried
	// across the call.
	int error = errno;
	fclose(file);
	errno = error;
	return !failed;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 2)
		return Usage();
	const char* path = argv[1];
	std::string bytes;
	if (!ReadFile(path, &bytes)) {
		fprintf(stderr, "msgdump: %s: %s\n", path, strerror(errno));
		return 1;
	}
	BMessage message;
	status_t status = message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
	if (status == B_NOT_A_MESSAGE) {
		fprintf(stderr, "msgdump: %s: not a flattened message\n", path);
		return 1;
	}
	if (status != B_OK) {
		fprintf(stderr, "msgdump: %s: damaged flattened message\n", path);
		return 1;
	}
	message.PrintToStream();
	return 0;
}
