/*
 * Start posts a message, and its handling on the window's thread either reads the command's output
 * right there or spawns a reader thread. Each line passes through Append, which takes the window's
 * lock. At the end of the output another message leads to FinishShowing, which quits the
 * application. The atomic fQuitting tells the reader to stop early, so that the destructor's wait
 * for its thread can end.
 */
#include "PipeWindow.h"

#include <cstdio>
#include <cstring>

#include <Application.h>
#include <Font.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextView.h>

namespace {

const uint32 kMsgStart = 'strt';
const uint32 kMsgEnded = 'endd';
// How long the reader waits for the window before it looks again whether the window is quitting.
const bigtime_t kLockRetry = 50000;

}


PipeWindow::PipeWindow(const std::string& command, bool onWindowThread)
	:
	BWindow(BRect(50, 50, 649, 449), "Output", B_DOCUMENT_WINDOW, B_QUIT_ON_WINDOW_CLOSE),
	fCommand(command),
	fOnWindowThread(onWindowThread),
	fText(NULL),
	fReader(-1),
	fQuitting(false)
{
	// The scroll view puts its bar beside the text view, so the text gives up that width to keep
	// the bar inside the window.
	BRect frame = Bounds();
	frame.right -= B_V_SCROLL_BAR_WIDTH;
	fText = new BTextView(frame, "tview", BRect(0, 0, frame.Width(), frame.Height()),
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fText->SetFontAndColor(be_fixed_font);
	fText->MakeEditable(false);
	fText->SetWordWrap(true);
	AddChild(new BScrollView("scroll_view", fText, B_FOLLOW_ALL_SIDES, 0, false, true));
}


PipeWindow::~PipeWindow()
{
	if (fReader >= 0)
		wait_for_thread(fReader, NULL);
}


void
PipeWindow::Start()
{
	PostMessage(kMsgStart);
}


void
PipeWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgStart:
			if (fOnWindowThread) {
				ReadOutput();
			} else if (fReader < 0) {
				fReader = spawn_thread(ReadEntry, "reader", B_NORMAL_PRIORITY, this);
				resume_thread(fReader);
			}
			break;
		case kMsgEnded:
			FinishShowing();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
PipeWindow::QuitRequested()
{
	fQuitting = true;
	return true;
}


status_t
PipeWindow::ReadEntry(void* data)
{
	static_cast<PipeWindow*>(data)->ReadOutput();
	return B_OK;
}


void
PipeWindow::ReadOutput()
{
	FILE* pipe = popen(fCommand.c_str(), "r");
	if (pipe == NULL) {
		std::fprintf(stderr, "bench_pipe_view: cannot run %s\n", fCommand.c_str());
		be_app->PostMessage(B_QUIT_REQUESTED);
		return;
	}
	char line[256];
	bool showing = true;
	while (showing && std::fgets(line, sizeof(line), pipe) != NULL)
		showing = Append(line);
	pclose(pipe);
	if (showing)
		PostMessage(kMsgEnded);
}


bool
PipeWindow::Append(const char* text)
{
	// An endless wait could miss fQuitting and hold up the destructor, which waits for this
	// thread.
	while (LockWithTimeout(kLockRetry) != B_OK) {
		if (fQuitting)
			return false;
	}
	// Quitting may have begun while this thread waited for the lock, so the flag is read again
	// before the text is touched.
	const bool showing = !fQuitting;
	if (showing) {
		fText->Insert(fText->TextLength(), text, (int32)std::strlen(text));
		fText->ScrollToOffset(fText->TextLength());
	}
	Unlock();
	return showing;
}


void
PipeWindow::FinishShowing()
{
	// Whatever the reader appended since the last frame is drawn and handed to the server before
	// the application is told to quit.
	UpdateIfNeeded();
	Sync();
	be_app->PostMessage(B_QUIT_REQUESTED);
}
