#include "OutputReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <FramePacer.h>
#include <Message.h>
#include <OS.h>

#include "OutputChunks.h"

namespace {

// A batch holds at most this much.
const size_t kMaxBatch = 1024 * 1024;

}


OutputReader::OutputReader(const BMessenger& window)
	:
	fWindow(window),
	fProcess(std::make_shared<ShellProcess>()),
	fWakeUp(eventfd(0, EFD_CLOEXEC)),
	fStopping(false),
	fTaken(true)
{
}


OutputReader::~OutputReader()
{
	fStopping = true;
	{
		std::lock_guard<std::mutex> guard(fTakenLock);
		fTakenChanged.notify_all();
	}
	// The reading thread may wait in poll; the event wakes it.
	const uint64_t one = 1;
	if (fWakeUp >= 0 && write(fWakeUp, &one, sizeof(one)) != sizeof(one))
		debugger("OutputReader: cannot wake the reading thread");
	if (fThread.joinable())
		fThread.join();
	// A shell not yet waited for is reaped when it ends, so it never lingers as a zombie.
	std::thread([process = fProcess] { process->Wait(); }).detach();
	if (fWakeUp >= 0)
		close(fWakeUp);
}


status_t
OutputReader::Start(const char* line, const char* directory)
{
	int pipeEnds[2];
	if (fWakeUp < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0)
		return B_ERROR;
	const status_t started = fProcess->Start(line, directory, pipeEnds[1]);
	close(pipeEnds[1]);
	if (started != B_OK) {
		close(pipeEnds[0]);
		return started;
	}
	const int input = pipeEnds[0];
	fThread = std::thread([this, input] {
		rename_thread(find_thread(NULL), "OutputReader");
		Read(input);
		close(input);
	});
	return B_OK;
}


void
OutputReader::Taken()
{
	std::lock_guard<std::mutex> guard(fTakenLock);
	fTaken = true;
	fTakenChanged.notify_all();
}


// A batch goes out when the command makes the reader wait, or when a frame is due: a flood of
// output reaches the window at most once a frame, so showing it costs layout rather than frames.
// The clock is read once per block the pipe delivers, not per piece. The pipe is read only once
// poll says so, so a stop never waits for the command.
void
OutputReader::Read(int input)
{
	OutputChunks chunks(input);
	BMessage batch(kMsgOutputChunks);
	std::string text;
	bool batching = false;
	FramePacer pacer;
	for (;;) {
		while (!chunks.Ready()) {
			const bigtime_t wait = !batching ? B_INFINITE_TIMEOUT
				: pacer.UntilDue(system_time());
			const bool readable = wait > 0 && WaitInput(input, wait);
			if (fStopping.load())
				return;
			if (readable || !batching) {
				chunks.ReadMore();
				continue;
			}
			if (!Send(&batch, &text))
				return;
			batching = false;
		}
		if (!chunks.AppendNext(&text))
			break;
		if (!batching) {
			pacer.StartInterval(system_time());
			batching = true;
		}
		if (text.size() >= kMaxBatch) {
			if (!Send(&batch, &text))
				return;
			batching = false;
		}
	}
	if (batching && !Send(&batch, &text))
		return;
	BMessage ended(kMsgOutputEnded);
	ended.AddInt32("status", fProcess->Wait());
	fWindow.SendMessage(&ended);
}


// Waits for the window to take the last batch before sending the next one, so the reader reads
// on while the window lays out what it was sent.
bool
OutputReader::Send(BMessage* batch, std::string* text)
{
	{
		std::unique_lock<std::mutex> guard(fTakenLock);
		fTakenChanged.wait(guard, [this] { return fTaken || fStopping.load(); });
		if (fStopping.load())
			return false;
		fTaken = false;
	}
	batch->AddString("chunk", text->c_str());
	text->clear();
	if (fWindow.SendMessage(batch) != B_OK)
		return false;
	batch->MakeEmpty();
	return true;
}


// True when input is there (or has ended); false on the timeout or a stop.
bool
OutputReader::WaitInput(int input, bigtime_t timeout) const
{
	pollfd waits[2] = {{input, POLLIN, 0}, {fWakeUp, POLLIN, 0}};
	const int milliseconds = timeout == B_INFINITE_TIMEOUT ? -1
		: int(std::max<bigtime_t>(timeout, 0) / 1000);
	int ready;
	do
		ready = poll(waits, 2, milliseconds);
	while (ready < 0 && errno == EINTR);
	return ready > 0 && waits[1].revents == 0;
}
