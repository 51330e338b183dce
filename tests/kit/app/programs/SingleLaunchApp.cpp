// A single-launch application that writes what happens to it, one line each, to the file named by
// KIT_TEST_LOG, so the roster tests can follow it from another process.
//
//   kit_test_single_app [--sigterm] [ARGUMENT...]
//
// --sigterm sends the program SIGTERM once it is ready, as a logout would. With
// KIT_TEST_WAIT_IN_CONSTRUCTOR set, the constructor logs "waiting" and waits ten seconds before
// it returns, as one showing a modal alert waits for the user.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>

namespace {

void Log(const std::string& line)
{
	const char* path = getenv("KIT_TEST_LOG");
	if (path == NULL)
		return;
	FILE* file = fopen(path, "a");
	if (file == NULL)
		return;
	fprintf(file, "%d %s\n", static_cast<int>(getpid()), line.c_str());
	fclose(file);
}

std::string FourCharacters(uint32 what)
{
	std::string code;
	for (int shift = 24; shift >= 0; shift -= 8)
		code += static_cast<char>((what >> shift) & 0xff);
	return code;
}

class SingleLaunchApp : public BApplication {
public:
	SingleLaunchApp()
		:
		BApplication("application/x-vnd.kit-test.single")
	{
		if (getenv("KIT_TEST_WAIT_IN_CONSTRUCTOR") != NULL) {
			Log("waiting");
			sleep(10);
		}
	}

	void ReadyToRun() override
	{
		Log("ready");
		if (fSendSigterm)
			kill(getpid(), SIGTERM);
	}

	void ArgvReceived(int32 argc, char** argv) override
	{
		std::string line = "argv";
		for (int32 i = 1; i < argc; i++) {
			if (strcmp(argv[i], "--sigterm") == 0)
				fSendSigterm = true;
			line += std::string(" ") + argv[i];
		}
		Log(line);
	}

	void MessageReceived(BMessage* message) override
	{
		const char* text = message->GetString("text", "");
		Log("message " + FourCharacters(message->what) + " " + text);
	}

	bool QuitRequested() override
	{
		Log("quit-requested");
		return true;
	}

private:
	bool fSendSigterm = false;
};

} // namespace

int main()
{
	SingleLaunchApp app;
	app.Run();
	Log("ended");
	return 0;
}
