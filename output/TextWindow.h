// Runs on its own window thread: a shell command or a file is read there, inside the handling of
// 'shpr' or 'shfi', with the window locked. Construct it with the target's window locked (the
// shell window builds it on its own thread).
#ifndef TAMBLET_TEXT_WINDOW_H
#define TAMBLET_TEXT_WINDOW_H

#include <Messenger.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <Window.h>

class BTextView;
class OutputChunks;

enum : uint32 {
	kMsgShellProcess = 'shpr',
	kMsgShowFile = 'shfi',
	kMsgStatusReport = 'repo'
};

// The output window of a shell command: runs the command through a pipe, shows what it prints and
// reports its exit status to the shell window that opened it. It starts minimised and comes to
// the screen with the first output, so a command that prints nothing never shows a window.
class TextWin : public BWindow {
public:
	// The frame given is replaced by one beside the target's window.
	TextWin(BRect frame, const char* title, BHandler* target);

	void MessageReceived(BMessage* message) override;
	void FrameResized(float width, float height) override;

	virtual void ReplaceText(const char* text);
	virtual void PrependText(const char* text);
	virtual void AppendText(const char* text);
	// Shrinks the window to its text; it never grows here.
	virtual void CalcWindowHeight();
	// Posts the status report to the shell window; once that is gone, the text goes to stderr.
	virtual void DisplayStatus(const char* text, bool iserror, bool append);

	status_t DisplayFile(const char* filename);
	// Gives the command's wait status.
	status_t DisplayShellProcess(const char* command);

	// Below the shell window, or above it when below would leave the screen.
	static BRect FrameBeside(BRect shellFrame, BRect screenFrame);

private:
	static BRect FrameFor(BHandler* target, BRect frame);
	void BuildViews();
	void ReadOutput(OutputChunks& chunks);
	void PresentWhenDue(const OutputChunks& chunks);
	void ReportNoText();
	status_t Report(BMessage* report) const;

	BMessenger fTarget;
	BTextView* fTextView;
	bigtime_t fLastFrame;
};

#endif
