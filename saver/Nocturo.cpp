#include "Nocturo.h"

#include <memory>

#include <Font.h>
#include <Message.h>
#include <OS.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

#include "CommandPipe.h"
#include "ConfigView.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kWhite = {255, 255, 255, 255};
const char* const kBackground = " &";

// fgets into 256 bytes: a long line arrives in chunks of at most 255 bytes.
const int kChunkSize = 256;

// Replaces the field's value, or adds the field when the message has none.
template<typename Replace, typename Add>
void
Keep(Replace replace, Add add)
{
	if (replace() == B_NAME_NOT_FOUND)
		add();
}

// Lets go of the window's lock while the caller waits for a command, so that the window goes on
// handling input (the host ends the saver from there) and shows what has arrived.
class UnlockedWindow {
public:
	explicit UnlockedWindow(BWindow* window)
		:
		fWindow(window != NULL && window->IsLocked() ? window : NULL)
	{
		if (fWindow != NULL)
			fWindow->Unlock();
	}

	~UnlockedWindow()
	{
		if (fWindow != NULL)
			fWindow->Lock();
	}

private:
	BWindow* fWindow;
};

} // namespace


BScreenSaver*
instantiate_screen_saver(BMessage* state, image_id id)
{
	return new Nocturo(state, id);
}


Nocturo::Nocturo(BMessage* state, image_id id)
	:
	BScreenSaver(state, id),
	fConfigView(NULL),
	fTextView(NULL),
	fCommand("fortune"),
	fBlackScreen(true),
	fPreview(false),
	fRepeat(false)
{
	if (state == NULL)
		return;
	const char* command;
	if (state->FindString("command", &command) == B_OK)
		fCommand = command;
	bool flag;
	if (state->FindBool("black_screen", &flag) == B_OK)
		fBlackScreen = flag;
	if (state->FindBool("repeat", &flag) == B_OK)
		fRepeat = flag;
}


Nocturo::~Nocturo()
{
}


status_t
Nocturo::StartSaver(BView* view, bool preview)
{
	fPreview = preview;
	fTextView = new BTextView(view->Frame(), "shellview", view->Bounds(), B_FOLLOW_ALL,
		B_WILL_DRAW);
	const rgb_color background = fBlackScreen ? kBlack : kWhite;
	const rgb_color text = fBlackScreen ? kWhite : kBlack;
	fTextView->SetViewColor(background);
	fTextView->SetFontAndColor(be_fixed_font, B_FONT_ALL, &text);
	view->AddChild(fTextView);
	return B_OK;
}


void
Nocturo::StopSaver()
{
	BScreenSaver::StopSaver();
}


void
Nocturo::Draw(BView*, int32 frame)
{
	if (frame == 0) {
		Show("\nNocturo, executing command \"");
		Show(fCommand.String());
		Show("\"...\n\n\n");
		if (!fPreview)
			ExecuteCommand();
	}
	if (!fPreview) {
		if (fRepeat) {
			Show("\n\n\n");
			ExecuteCommand();
		}
		return;
	}
	Show(fCommand.String());
	Show("\n");
	ScrollToEnd();
	snooze(10000);
}


void
Nocturo::StartConfig(BView* view)
{
	fConfigView = new ConfigView(view->Bounds(), "configview", &fCommand, &fBlackScreen,
		&fRepeat);
	view->AddChild(fConfigView);
}


void
Nocturo::StopConfig()
{
}


status_t
Nocturo::SaveState(BMessage* into) const
{
	Keep([&] { return into->ReplaceString("command", fCommand); },
		[&] { into->AddString("command", fCommand); });
	Keep([&] { return into->ReplaceBool("black_screen", fBlackScreen); },
		[&] { into->AddBool("black_screen", fBlackScreen); });
	Keep([&] { return into->ReplaceBool("repeat", fRepeat); },
		[&] { into->AddBool("repeat", fRepeat); });
	return B_OK;
}


void
Nocturo::ExecuteCommand()
{
	const BString line = CommandLine();
	auto pipe = std::make_unique<CommandPipe>(line.String());
	if (!pipe->IsOpen())
		return;
	char chunk[kChunkSize];
	while (true) {
		bool got;
		{
			UnlockedWindow waiting(fTextView->Window());
			got = pipe->ReadChunk(chunk, sizeof(chunk));
		}
		if (!got)
			break;
		Show(chunk);
		DropOldestText();
		ScrollToEnd();
	}
	UnlockedWindow waiting(fTextView->Window());
	pipe->Close();
}


// Inserted at the caret, which moves past the insertion: the text grows at its end.
void
Nocturo::Show(const char* text)
{
	fTextView->Insert(text);
}


void
Nocturo::ScrollToEnd()
{
	fTextView->ScrollToOffset(fTextView->TextLength());
}


// Cuts at a line break, so the top line shown is a whole one; half the allowance goes at once,
// so the cut is rare.
void
Nocturo::DropOldestText()
{
	const int32 length = fTextView->TextLength();
	if (length <= kMaxShownText)
		return;
	const char* text = fTextView->Text();
	int32 cut = length - kMaxShownText / 2;
	while (cut < length && text[cut - 1] != '\n')
		cut++;
	fTextView->Delete(0, cut);
	fTextView->Select(fTextView->TextLength(), fTextView->TextLength());
}


// Standard error joins the output; a command put in the background stays there.
BString
Nocturo::CommandLine() const
{
	BString line(fCommand);
	if (line.EndsWith(kBackground)) {
		line.Truncate(line.Length() - 2);
		line << " 2>&1" << kBackground;
	} else {
		line << " 2>&1";
	}
	return line;
}
