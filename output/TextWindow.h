// Runs on its own window thread: a file is read there, inside the handling of 'shfi', with the
// window locked; a shell command is run and read on threads of its own, which hand its output
// over by message. Construct it with the target's window locked (the shell window builds it on
// its own thread).
#ifndef TAMBLET_TEXT_WINDOW_H
#define TAMBLET_TEXT_WINDOW_H

#include <memory>

#include <Messenger.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <Window.h>

#include "MessageCodes.h"

class BTextView;
class OutputReader;

// The output window of a shell command: runs the command through a pipe, shows what it prints and
// reports its exit status to the shell window that opened it. It starts minimised and comes to
// the screen with the first output, so a command that prints nothing never shows a window.
// Closing it while its command runs ends the command.
class TextWin : public BWindow {
public:
	// The frame given is replaced by one beside the target's window.
	TextWin(BRect frame, const char* title, BHandler* target);
	~TextWin() override;

	void MessageReceived(BMessage* message) override;
	void FrameResized(float width, float height) override;
	bool QuitRequested() override;

	virtual void ReplaceText(const char* text);
	virtual void PrependText(const char* text);
	virtual void AppendText(const char* text);
	// Shrinks the window to its text; it never grows here.
	virtual void CalcWindowHeight();
	// Posts the status report to the shell window; once that is gone, the text goes to stderr.
	virtual void DisplayStatus(const char* text, bool iserror, bool append);

	status_t DisplayFile(const char* filename);
	// Starts the command (in the message's "workdir", when it has one); B_OK when it runs.
	status_t DisplayShellProcess(const char* command);

	// Below the shell window, or above it when below would leave the screen.
	static BRect FrameBeside(BRect shellFrame, BRect screenFrame);

private:
	static BRect FrameFor(BHandler* target, BRect frame);
	void BuildViews();
	void TakeOutput(BMessage* batch);
	void ShellProcessEnded(int status);
	void ReportNoText();
	status_t Report(BMessage* report) const;

	BMessenger fTarget;
	BTextView* fTextView;
	std::unique_ptr<OutputReader> fReader;
};

#endif
