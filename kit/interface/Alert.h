// An alert is a window: it runs on its own thread. Build and set it up on any thread (it is not
// locked once built), then call Go once; Go hands the alert to its thread, and the alert deletes
// itself when a button is pressed.
#ifndef KIT_ALERT_H
#define KIT_ALERT_H

#include <memory>
#include <vector>

#include <Window.h>

class BButton;
class BInvoker;
class AlertIconsView;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_spacing {
	B_EVEN_SPACING = 0,
	B_OFFSET_SPACING
};

class BAlert : public BWindow {
public:
	// One to three buttons, right-aligned, the last one the default button. The text wraps at a
	// fixed width and the alert takes the height it needs.
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = NULL,
		const char* button2 = NULL, button_width width = B_WIDTH_AS_USUAL,
		alert_type type = B_INFO_ALERT);
	// B_OFFSET_SPACING sets the first button apart at the left.
	BAlert(const char* title, const char* text, const char* button0, const char* button1,
		const char* button2, button_width width, button_spacing spacing, alert_type type);
	~BAlert() override;

	void MessageReceived(BMessage* message) override;
	// A key that is a button's shortcut presses that button.
	void DispatchMessage(BMessage* message, BHandler* target) override;

	// The key (e.g. B_ESCAPE) presses the button at index.
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;
	BButton* ButtonAt(int32 index) const;
	// The text, word-wrapped, neither editable nor selectable. Make it stylable to style runs
	// of it before Go; Go fits the alert to the text as it is then.
	BTextView* TextView() const;
	alert_type Type() const;
	const char* Text() const;

	// Shows the alert and waits until a button is pressed; returns its index (-1 when the alert
	// closed without one). Called on a window's thread, that window keeps drawing while it waits
	// (its other messages wait for the alert); it holds its lock all along, which the alert never
	// needs.
	int32 Go();
	// Shows the alert and returns at once; the pressed button's index goes in "which" (int32) with
	// a copy of the invoker's message. Takes ownership of invoker (may be null).
	status_t Go(BInvoker* invoker);

private:
	struct Outcome;

	void Init(const char* text, const char* const labels[3]);
	float TextHeight() const;
	void FitToText();
	void LayOut();
	std::vector<float> ButtonWidths() const;
	float ButtonHeight() const;
	void PlaceButtons(const std::vector<float>& widths, float height, float top);
	void Prepare();
	void Answer(int32 index);

	alert_type fType;
	button_width fButtonWidth;
	button_spacing fSpacing;
	std::vector<BButton*> fButtons;
	std::vector<char> fShortcuts;
	BTextView* fTextView;
	AlertIconsView* fIconView;
	BInvoker* fInvoker;
	std::shared_ptr<Outcome> fOutcome;
};

#endif
