// Made, started and deleted on the output window's thread; it reads on a thread of its own and
// talks to the window only by messages, so the window never waits for the command.
#ifndef TAMBLET_OUTPUT_READER_H
#define TAMBLET_OUTPUT_READER_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <Messenger.h>
#include <SupportDefs.h>

#include "ShellProcess.h"

class BMessage;

// Runs a command line through the system shell with its output on a pipe, and hands what it
// prints to the window in batches (the OutputChunks pieces, in order, joined into one "chunk"
// string of kMsgOutputChunks). It sends the next batch only once the window has taken the last
// one, and a batch at least as often as the window can show it. At the end of the output it
// sends kMsgOutputEnded with the shell's wait status as "status" (int32).
class OutputReader {
public:
	enum : uint32 {
		kMsgOutputChunks = 'shch',
		kMsgOutputEnded = 'shen'
	};

	explicit OutputReader(const BMessenger& window);
	// Stops reading and waits for the reading thread; the command itself is left as it is.
	~OutputReader();

	// B_OK when the command runs; B_ENTRY_NOT_FOUND when the directory cannot be entered,
	// B_ERROR when no pipe or process could be made: nothing runs then.
	status_t Start(const char* line, const char* directory);
	// The window has appended the batch it was sent.
	void Taken();
	// Ends the command while its shell runs (see ShellProcess::End).
	void EndCommand() { fProcess->End(); }
	bool CommandWasEnded() const { return fProcess->WasEnded(); }

private:
	void Read(int input);
	// Sends text as the batch once the window took the last one, and empties both; false once
	// the reader stops.
	bool Send(BMessage* batch, std::string* text);
	// Waits at most timeout for input; false once the reader stops.
	bool WaitInput(int input, bigtime_t timeout) const;

	BMessenger fWindow;
	std::shared_ptr<ShellProcess> fProcess;
	std::thread fThread;
	int fWakeUp;
	std::atomic<bool> fStopping;
	std::mutex fTakenLock;
	std::condition_variable fTakenChanged;
	bool fTaken;
};

#endif
