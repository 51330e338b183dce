// Answers to Tamblet's signature and writes the entries of the first B_REFS_RECEIVED it gets to
// the file named by KIT_TEST_LOG, one line "refs PATH" or "dirref PATH" each, then ends.
#include <cstdio>
#include <cstdlib>

#include <AppDefs.h>
#include <Application.h>
#include <EntryRef.h>
#include <Message.h>

namespace {

class TambletStandIn : public BApplication {
public:
	TambletStandIn()
		:
		BApplication("application/x-vnd.tessel.Tamblet")
	{
	}

	void RefsReceived(BMessage* message) override
	{
		const char* path = getenv("KIT_TEST_LOG");
		if (FILE* log = path != NULL ? fopen(path, "a") : NULL) {
			for (const char* field : {"refs", "dirref"}) {
				entry_ref ref;
				for (int32 i = 0; message->FindRef(field, i, &ref) == B_OK; i++)
					fprintf(log, "%s %s\n", field, ref.Path());
			}
			fclose(log);
		}
		PostMessage(B_QUIT_REQUESTED);
	}
};

} // namespace

int main()
{
	TambletStandIn app;
	app.Run();
	return 0;
}
