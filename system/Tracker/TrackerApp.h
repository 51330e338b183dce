// The application's hooks run on the main thread with the application locked.
#ifndef SYSTEM_TRACKER_TRACKER_APP_H
#define SYSTEM_TRACKER_TRACKER_APP_H

#include <Application.h>

// What the file manager's find command sends.
const uint32 kFindMessage = 'Tfnd';
// The alert shown for it when no file search program is installed.
const char* const kNoSearchProgramText = "No file search program is installed.\n\n"
	"Install one, for example Catfish, to find files from here.";

class TrackerApp : public BApplication {
public:
	TrackerApp();

	void ArgvReceived(int32 argc, char** argv) override;
	void RefsReceived(BMessage* message) override;
	void MessageReceived(BMessage* message) override;
	void ReadyToRun() override;

	// 0 when everything asked of it was done, else 1.
	int ExitStatus() const { return fFailed ? 1 : 0; }

private:
	void Open(const char* path);
	void FindFiles();
	bool ServesTheSignature() const;

	void AddOnDone(BMessage* message);
	void QuitWhenDone();

	bool fStartedWithWork;
	bool fFailed;
	// Add-ons whose process_refs has not returned yet.
	int32 fAddOnsRunning;
};

#endif
