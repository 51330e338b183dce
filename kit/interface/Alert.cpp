#include "Alert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include <Application.h>
#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <OS.h>
#include <Screen.h>
#include <TextView.h>

#include "AlertIconsView.h"

namespace {

enum : uint32 {
	kMsgButtonPressed = '_ABP'
};

constexpr float kTextWidth = 310;
constexpr float kIconStripe = 65;
constexpr float kMargin = 10;
constexpr float kIconBottom = 6 + 32;
constexpr float kButtonSpacing = 10;
constexpr float kOffsetSpacing = 26;
constexpr float kUsualButtonWidth = 75;
constexpr float kButtonPadding = 20;
// How often a waiting window's thread draws what it was asked to.
constexpr std::chrono::milliseconds kCallerUpdateInterval(20);

// The window whose thread this is, or null.
BWindow*
WindowOfThisThread()
{
	if (be_app == NULL)
		return NULL;
	thread_id self = find_thread(NULL);
	for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
		if (window->Thread() == self)
			return window;
	}
	return NULL;
}

}

// What Go waits for; it outlives the alert, which deletes itself before the waiter wakes.
struct BAlert::Outcome {
	std::mutex lock;
	std::condition_variable answered;
	bool done = false;
	int32 which = -1;
};


BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, alert_type type)
	:
	BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type)
{
}


BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, button_spacing spacing, alert_type type)
	:
	BWindow(BRect(0, 0, 100, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
			| B_ASYNCHRONOUS_CONTROLS),
	fType(type),
	fButtonWidth(width),
	fSpacing(spacing),
	fTextView(NULL),
	fIconView(NULL),
	fInvoker(NULL),
	fOutcome(std::make_shared<Outcome>())
{
	const char* labels[3] = {button0, button1, button2};
	Init(text, labels);
	// A new window stays locked by the thread that built it until that thread runs it. An alert
	// is often built on one thread and run by Go on another, which could never take that lock
	// over: the alert's thread would wait for it for ever and no click or key would reach it.
	Unlock();
}


BAlert::~BAlert()
{
	delete fInvoker;
	std::lock_guard<std::mutex> lock(fOutcome->lock);
	fOutcome->done = true;
	fOutcome->answered.notify_all();
}


void
BAlert::Init(const char* text, const char* const labels[3])
{
	BView* background = new BView(Bounds(), "TopView", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	if (fType != B_EMPTY_ALERT) {
		fIconView = new AlertIconsView(BRect(0, 0, kIconStripe - 1, Bounds().bottom), fType);
		background->AddChild(fIconView);
	}

	float textLeft = fType == B_EMPTY_ALERT ? kMargin : kIconStripe + kMargin;
	BRect textFrame(textLeft, kMargin, textLeft + kTextWidth - 1, kMargin + 10);
	fTextView = new BTextView(textFrame, "_tv_", textFrame.OffsetToCopy(B_ORIGIN),
		B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	fTextView->SetViewColor(background->ViewColor());
	fTextView->SetWordWrap(true);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetText(text != NULL ? text : "");
	background->AddChild(fTextView);

	for (int32 i = 0; i < 3 && labels[i] != NULL; i++) {
		BMessage* message = new BMessage(kMsgButtonPressed);
		message->AddInt32("which", i);
		BButton* button = new BButton(BRect(0, 0, 10, 10), labels[i], labels[i], message,
			B_FOLLOW_LEFT_TOP);
		fButtons.push_back(button);
		fShortcuts.push_back(0);
		background->AddChild(button);
	}
	if (!fButtons.empty()) {
		fButtons.back()->MakeDefault(true);
		SetDefaultButton(fButtons.back());
	}
	LayOut();
}


float
BAlert::TextHeight() const
{
	return std::ceil(fTextView->TextHeight(0, fTextView->CountLines() - 1));
}


// A caller that styled the text (a bigger first line) needs more room than the alert was built
// with.
void
BAlert::FitToText()
{
	if (TextHeight() != fTextView->Bounds().Height() + 1)
		LayOut();
}


// The text view as tall as its text, the buttons under the text and the icon, the alert around
// them, centred a third of the way down the screen.
void
BAlert::LayOut()
{
	BRect textFrame = fTextView->Frame();
	fTextView->ResizeTo(textFrame.Width(), TextHeight() - 1);
	float iconBottom = fType == B_EMPTY_ALERT ? 0 : kIconBottom;
	float buttonsTop = std::max(fTextView->Frame().bottom, iconBottom) + kMargin + 2;

	std::vector<float> widths = ButtonWidths();
	float buttonsWidth = kMargin;
	for (float width : widths)
		buttonsWidth += width + kButtonSpacing;
	float windowWidth = std::max(textFrame.right + 1 + kMargin, buttonsWidth + textFrame.left)
		- 1;
	float buttonHeight = ButtonHeight();
	float windowHeight = fButtons.empty() ? buttonsTop : buttonsTop + buttonHeight - 1 + kMargin;
	ResizeTo(windowWidth, windowHeight);
	PlaceButtons(widths, buttonHeight, buttonsTop);

	BRect screen = BScreen().Frame();
	MoveTo(std::floor(screen.left + (screen.Width() - windowWidth) / 2),
		std::floor(screen.top + (screen.Height() - windowHeight) / 3));
}


// Usual width: all as wide as the widest label needs, but at least the usual width; from widest:
// all as the widest; from label: each its own.
std::vector<float>
BAlert::ButtonWidths() const
{
	std::vector<float> widths;
	float widest = 0;
	for (BButton* button : fButtons) {
		float preferred;
		button->GetPreferredSize(&preferred, NULL);
		widths.push_back(preferred);
		widest = std::max(widest, preferred);
	}
	if (fButtonWidth == B_WIDTH_AS_USUAL)
		widest = std::max(widest, kUsualButtonWidth);
	if (fButtonWidth != B_WIDTH_FROM_LABEL)
		std::fill(widths.begin(), widths.end(), widest);
	return widths;
}


// All as tall as the tallest needs.
float
BAlert::ButtonHeight() const
{
	float height = 0;
	for (BButton* button : fButtons) {
		float preferred;
		button->GetPreferredSize(NULL, &preferred);
		height = std::max(height, preferred);
	}
	return height;
}


// Right-aligned from the last button leftwards; offset spacing sets the first button apart.
void
BAlert::PlaceButtons(const std::vector<float>& widths, float height, float top)
{
	float right = Bounds().right - kMargin;
	for (int32 i = (int32)fButtons.size() - 1; i >= 0; i--) {
		fButtons[i]->ResizeTo(widths[i] - 1, height - 1);
		fButtons[i]->MoveTo(right - widths[i] + 1, top);
		right -= widths[i] + kButtonSpacing;
		if (i == 1 && fSpacing == B_OFFSET_SPACING)
			right -= kOffsetSpacing;
	}
}


void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kMsgButtonPressed) {
		Answer(message->GetInt32("which", -1));
		return;
	}
	BWindow::MessageReceived(message);
}


void
BAlert::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = message->GetString("bytes", "");
		uint32 held = (uint32)message->GetInt32("modifiers", 0);
		for (int32 i = 0; i < (int32)fShortcuts.size(); i++) {
			if (fShortcuts[i] != 0 && bytes[0] == fShortcuts[i] && bytes[1] == '\0'
				&& (held & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
				fButtons[i]->Invoke();
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, target);
}


void
BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < (int32)fShortcuts.size())
		fShortcuts[index] = key;
}


char
BAlert::Shortcut(int32 index) const
{
	return index >= 0 && index < (int32)fShortcuts.size() ? fShortcuts[index] : 0;
}


BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < (int32)fButtons.size() ? fButtons[index] : NULL;
}


alert_type
BAlert::Type() const
{
	return fType;
}


BTextView*
BAlert::TextView() const
{
	return fTextView;
}


const char*
BAlert::Text() const
{
	return fTextView->Text();
}


int32
BAlert::Go()
{
	std::shared_ptr<Outcome> outcome = fOutcome;
	BWindow* caller = WindowOfThisThread();
	Prepare();
	std::unique_lock<std::mutex> lock(outcome->lock);
	while (!outcome->answered.wait_for(lock, kCallerUpdateInterval,
		[&outcome] { return outcome->done; })) {
		if (caller == NULL)
			continue;
		lock.unlock();
		caller->UpdateIfNeeded();
		lock.lock();
	}
	return outcome->which;
}


status_t
BAlert::Go(BInvoker* invoker)
{
	fInvoker = invoker;
	Prepare();
	return B_OK;
}


// Takes the lock that Show hands on to the alert's thread.
void
BAlert::Prepare()
{
	Lock();
	FitToText();
	Show();
}


void
BAlert::Answer(int32 index)
{
	if (fInvoker != NULL) {
		BMessage* message = fInvoker->Message();
		BMessage answer(message != NULL ? *message : BMessage());
		answer.AddInt32("which", index);
		fInvoker->Invoke(&answer);
	}
	{
		std::lock_guard<std::mutex> lock(fOutcome->lock);
		fOutcome->which = index;
	}
	Quit();
}
