#include "TextWindow.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <Font.h>
#include <Message.h>
#include <OS.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextView.h>

#include "ExitReport.h"
#include "OutputReader.h"

namespace {

const rgb_color kTextBackground = {240, 205, 0, 255};
// Room for the vertical scroll bar and a margin, taken off the window's width for the text.
const float kTextRightMargin = B_V_SCROLL_BAR_WIDTH + 3;
const float kTextInset = 3;
const float kGapToShell = 30;
const float kHeightBelow = 270;
const float kHeightAbove = 300;

}


TextWin::TextWin(BRect frame, const char* title, BHandler* target)
	:
	BWindow(FrameFor(target, frame), title, B_DOCUMENT_WINDOW, 0),
	fTarget(target),
	fTextView(NULL)
{
	BuildViews();
	Minimize(true);
	Show();
}


// The text of a long command's output can run to hundreds of megabytes: it goes now, and the
// heap gives the pages it took back to the system, rather than keeping them for a process that
// may never need them again.
TextWin::~TextWin()
{
	fReader.reset();
	if (BView* scroll = FindView("scroll_view")) {
		RemoveChild(scroll);
		delete scroll;
	}
	malloc_trim(0);
}


BRect
TextWin::FrameBeside(BRect shellFrame, BRect screenFrame)
{
	BRect frame(shellFrame.left, shellFrame.bottom + kGapToShell, shellFrame.right,
		shellFrame.bottom + kGapToShell + kHeightBelow);
	if (frame.bottom > screenFrame.bottom - screenFrame.top) {
		frame.bottom = shellFrame.top - kGapToShell;
		frame.top = frame.bottom - kHeightAbove;
	}
	return frame;
}


BRect
TextWin::FrameFor(BHandler* target, BRect frame)
{
	BWindow* shell = target != NULL ? dynamic_cast<BWindow*>(target->Looper()) : NULL;
	if (shell == NULL)
		return frame;
	return FrameBeside(shell->Frame(), BScreen(B_MAIN_SCREEN_ID).Frame());
}


void
TextWin::BuildViews()
{
	BRect frame = Bounds();
	frame.right -= B_V_SCROLL_BAR_WIDTH;
	BRect textRect(kTextInset, kTextInset, kTextInset + Bounds().Width() - kTextRightMargin,
		frame.Height() - kTextInset);
	fTextView = new BTextView(frame, "tview", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fTextView->SetFontAndColor(be_fixed_font);
	fTextView->SetViewColor(kTextBackground);
	fTextView->MakeEditable(false);
	fTextView->SetWordWrap(true);
	AddChild(new BScrollView("scroll_view", fTextView, B_FOLLOW_ALL_SIDES, 0, false, true));
	fTextView->MakeFocus(true);
}


void
TextWin::MessageReceived(BMessage* message)
{
	const char* text;
	switch (message->what) {
		case kMsgShellProcess:
			if (message->FindString("command", &text) == B_OK)
				DisplayShellProcess(text);
			return;
		case OutputReader::kMsgOutputChunks:
			TakeOutput(message);
			return;
		case OutputReader::kMsgOutputEnded:
			ShellProcessEnded(message->GetInt32("status", -1));
			return;
		case kMsgShowFile:
			if (message->FindString("filename", &text) == B_OK)
				DisplayFile(text);
			return;
		default:
			BWindow::MessageReceived(message);
	}
}


void
TextWin::FrameResized(float width, float height)
{
	BWindow::FrameResized(width, height);
	BRect textRect = fTextView->TextRect();
	textRect.right = textRect.left + width - kTextRightMargin;
	fTextView->SetTextRect(textRect);
}


void
TextWin::ReplaceText(const char* text)
{
	fTextView->SetText(text);
}


void
TextWin::PrependText(const char* text)
{
	if (text == NULL)
		return;
	fTextView->Insert(0, text, int32(strlen(text)));
	fTextView->ScrollToOffset(0);
}


void
TextWin::AppendText(const char* text)
{
	if (text == NULL)
		return;
	fTextView->Insert(fTextView->TextLength(), text, int32(strlen(text)));
	fTextView->ScrollToOffset(fTextView->TextLength());
}


void
TextWin::CalcWindowHeight()
{
	float textHeight = fTextView->TextHeight(0, fTextView->LineAt(fTextView->TextLength()));
	BRect bounds = Bounds();
	if (bounds.bottom - bounds.top > textHeight)
		ResizeTo(bounds.Width(), textHeight + 5);
}


void
TextWin::DisplayStatus(const char* text, bool iserror, bool append)
{
	BMessage report(kMsgStatusReport);
	report.AddString(kFieldStatusText, text);
	report.AddBool(kFieldIsError, iserror);
	report.AddBool(kFieldAppend, append);
	if (Report(&report) != B_OK)
		std::fprintf(stderr, "%s\n", text);
}


status_t
TextWin::DisplayFile(const char* filename)
{
	FILE* file = std::fopen(filename, "r");
	Minimize(false);
	if (file == NULL) {
		DisplayStatus("ERROR: cannot open file.", true, false);
		ReplaceText("ERROR: cannot open file\n");
		AppendText(filename);
		return B_ERROR;
	}
	std::string content;
	char block[4096];
	size_t got;
	while ((got = std::fread(block, 1, sizeof(block), file)) > 0)
		content.append(block, got);
	std::fclose(file);
	if (content.empty()) {
		DisplayStatus("The file did not contain any text.", true, false);
		ReplaceText("The file did not contain any text.");
		return B_ERROR;
	}
	AppendText(content.c_str());
	CalcWindowHeight();
	return B_OK;
}


// The command runs and is read on threads of their own; the window takes its output by message,
// so it can be moved, scrolled and closed meanwhile. The wait status comes later, with the end.
status_t
TextWin::DisplayShellProcess(const char* command)
{
	fReader = std::make_unique<OutputReader>(BMessenger(this));
	const char* workDir = NULL;
	if (CurrentMessage() == NULL || CurrentMessage()->FindString("workdir", &workDir) != B_OK)
		workDir = ".";
	if (fReader->Start(command, workDir) != B_OK) {
		fReader.reset();
		DisplayStatus("Internal error opening stdout stream!", true, false);
		Quit();
		return B_ERROR;
	}
	return B_OK;
}


// The window comes to the screen with the first piece. A batch is appended at once: a flood of
// short lines then costs its layout, not an append, a scroll and a redraw per line.
void
TextWin::TakeOutput(BMessage* batch)
{
	std::string text;
	const char* chunk;
	for (int32 index = 0; batch->FindString("chunk", index, &chunk) == B_OK; index++)
		text += chunk;
	const bool first = fTextView->TextLength() == 0;
	AppendText(text.c_str());
	if (first && fTextView->TextLength() > 0)
		Minimize(false);
	if (fReader != nullptr)
		fReader->Taken();
}


void
TextWin::ShellProcessEnded(int status)
{
	if (fReader == nullptr || fReader->CommandWasEnded())
		return;
	CalcWindowHeight();
	ExitReport exit(status);
	if (exit.IsShown())
		DisplayStatus(exit.Text().String(), exit.IsError(), false);
	if (exit.EndsOutput()) {
		Quit();
		return;
	}
	if (fTextView->TextLength() == 0) {
		ReportNoText();
		Quit();
	}
}


bool
TextWin::QuitRequested()
{
	if (fReader != nullptr)
		fReader->EndCommand();
	return BWindow::QuitRequested();
}


void
TextWin::ReportNoText()
{
	BMessage report(kMsgStatusReport);
	report.AddString(kFieldStatusText, ". No text on stdout.");
	report.AddBool(kFieldAppend, true);
	if (Report(&report) != B_OK)
		std::fputs("No text on stdout.\n", stderr);
}


status_t
TextWin::Report(BMessage* report) const
{
	return fTarget.SendMessage(report);
}
