// Start and Stop are called from one thread at a time, with the view's window locked or not;
// the module's Draw runs on the runner's drawing thread with that window locked.
#ifndef SYSTEM_SCREEN_SAVER_SAVER_RUNNER_H
#define SYSTEM_SCREEN_SAVER_SAVER_RUNNER_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <SupportDefs.h>

class BScreenSaver;
class BView;
class BWindow;

// Runs a module's saver in a view: StartSaver, then Draw on every tick of the module, then
// StopSaver. A module may wait inside Draw for as long as it likes (Nocturo waits for its
// command); when the saver is told to stop, such a wait gets a grace, then the host ends the
// process groups of the programs it has started, so the user always gets the screen back.
class SaverRunner {
public:
	// Neither the module nor the view is owned; both must outlive the runner.
	SaverRunner(BScreenSaver* saver, BView* view, bool preview);
	// Stops the saver.
	~SaverRunner();
	SaverRunner(const SaverRunner&) = delete;
	SaverRunner& operator=(const SaverRunner&) = delete;

	// Calls StartSaver and starts drawing; the module's result, and nothing runs unless B_OK.
	status_t Start();
	// Ends the drawing thread and calls StopSaver. Returns once the last Draw has returned: at
	// once between frames, within the grace when a Draw ends by itself, soon after it when the
	// host had to end the commands. A caller holding the view's window lets go of it meanwhile.
	void Stop();

	bool IsRunning() const { return fThread.joinable(); }

	// How long a Draw that is still running when the saver stops may take to end by itself.
	static const bigtime_t kGrace = 1000000;

private:
	void Run();
	bool LockWindow();
	bool InOnPhase(int32 tick) const;
	void WaitForTick(bigtime_t when);
	bool WaitForDrawing(bigtime_t timeout);
	void EndDrawing();

	BScreenSaver* fSaver;
	BView* fView;
	BWindow* fWindow;
	const bool fPreview;
	std::thread fThread;
	std::atomic<bool> fStopping;
	std::mutex fLock;
	std::condition_variable fWake;
	bool fDone;
};

#endif
