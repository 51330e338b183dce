// Runs on its own thread, hooks with the window locked; a reader thread appends only while it
// holds the window's lock and gives up as soon as the window is quitting.
#ifndef BENCH_PIPE_WINDOW_H
#define BENCH_PIPE_WINDOW_H

#include <atomic>
#include <string>

#include <OS.h>
#include <Window.h>

class BTextView;

// Shows what a shell command writes, the way an output window does: read through a pipe one
// line (at most 255 bytes) at a time, appended to a word-wrapping text view that stays scrolled
// to the end. The output is read either on a thread of its own or, as the program's output window
// does, on the window's thread inside the handling of one message. When the command's output has
// ended and its last lines are on screen, the application is asked to quit.
class PipeWindow : public BWindow {
public:
	PipeWindow(const std::string& command, bool onWindowThread);
	~PipeWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Starts the command once the window is on screen.
	void Start();

private:
	static status_t ReadEntry(void* data);
	void ReadOutput();
	bool Append(const char* text);
	void FinishShowing();

	std::string fCommand;
	bool fOnWindowThread;
	BTextView* fText;
	thread_id fReader;
	std::atomic<bool> fQuitting;
};

#endif
