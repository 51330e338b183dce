// Asks the roster for one launch and prints its result, so a test can launch in a process whose
// desktop settings are fresh (GIO reads its folders once per process).
//
//   kit_test_roster_launch args TYPE [ARGUMENT...]     Launch(TYPE, argc, args)
//   kit_test_roster_launch argv TYPE [ARGUMENT...]     Launch(TYPE, B_ARGV_RECEIVED message)
//   kit_test_roster_launch refs TYPE URL               Launch(TYPE, B_REFS_RECEIVED with "be:url")
//   kit_test_roster_launch document PATH               Launch(entry_ref)
//
// Prints "result N" with the status in decimal.
#include <cstdio>
#include <cstring>

#include <AppDefs.h>
#include <Message.h>
#include <Roster.h>

namespace {

status_t Launch(int argc, char** argv)
{
	const char* form = argv[1];
	if (strcmp(form, "document") == 0) {
		const entry_ref ref(argv[2]);
		return be_roster->Launch(&ref);
	}
	const char* type = argv[2];
	if (strcmp(form, "args") == 0)
		return be_roster->Launch(type, argc - 3, argv + 3);
	BMessage message(strcmp(form, "argv") == 0 ? B_ARGV_RECEIVED : B_REFS_RECEIVED);
	if (message.what == B_ARGV_RECEIVED) {
		message.AddString("argv", "app");
		for (int i = 3; i < argc; i++)
			message.AddString("argv", argv[i]);
		message.AddInt32("argc", argc - 2);
	} else {
		message.AddString("be:url", argv[3]);
	}
	return be_roster->Launch(type, &message);
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 3) {
		fprintf(stderr, "usage: kit_test_roster_launch FORM TYPE [ARGUMENT...]\n");
		return 2;
	}
	printf("result %d\n", static_cast<int>(Launch(argc, argv)));
	return 0;
}
