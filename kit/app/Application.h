// The application's loop runs on the thread that calls Run (the main thread); its hooks run there
// with the application locked. The window list may be changed from any thread.
#ifndef KIT_APPLICATION_H
#define KIT_APPLICATION_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Looper.h>
#include <Messenger.h>
#include <Roster.h>

class AppListener;
class BMessageRunner;
class BWindow;

class BApplication : public BLooper {
public:
	// Blocks SIGINT and SIGTERM in the calling thread, so every kit thread started later inherits
	// the mask and the signals arrive only as a B_QUIT_REQUESTED to the application. A program that
	// starts threads of its own before constructing the application must block both itself.
	// A second start of a single-launch application hands its start-up message to the running one
	// and exits with status 0 from here. Without error, a failure is reported on standard error
	// and the program exits with status 1.
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	~BApplication() override;

	status_t InitCheck() const { return fInitStatus; }

	// Runs the loop on the calling thread; returns that thread's id once the application quit.
	thread_id Run() override;
	// From the loop's thread: the loop ends after the current message. From another thread: asks
	// the loop to end and returns at once; Run returns on the main thread.
	void Quit() override;
	// Asks each window in turn; each one that agrees is quit. False as soon as one refuses.
	bool QuitRequested() override;

	virtual void ReadyToRun();
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void RefsReceived(BMessage* message);
	virtual void AboutRequested();
	virtual void Pulse();
	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* target) override;

	// B_PULSE every rate microseconds; 0 stops it.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	bool IsLaunching() const;
	status_t GetAppInfo(app_info* info) const;

	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

	// Kit-internal: the interface kit registers each window with the looper it is.
	void _AddWindow(BWindow* window, BLooper* looper);
	void _RemoveWindow(BWindow* window);

private:
	struct WindowEntry {
		BWindow* window;
		BLooper* looper;
	};

	status_t _Start(const char* signature);
	bool _HandOverToRunning();
	std::vector<BLooper*> _WindowLoopers() const;
	void _AwaitEndingWindows();
	BMessage* _ArgvMessage() const;

	status_t fInitStatus;
	std::string fSignature;
	uint32 fFlags;
	std::vector<std::string> fArgs;
	std::unique_ptr<BMessage> fLaunchMessage;
	std::unique_ptr<AppListener> fListener;
	std::unique_ptr<BMessageRunner> fPulseRunner;
	bigtime_t fPulseRate;
	std::atomic<bool> fLaunching;
	mutable std::mutex fWindowsMutex;
	std::vector<WindowEntry> fWindows;
	// Threads of windows that quit by themselves and may still be deleting their views.
	std::vector<thread_id> fEndingWindows;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif
