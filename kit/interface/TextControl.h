// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_TEXT_CONTROL_H
#define KIT_TEXT_CONTROL_H

#include <Control.h>

class BTextView;
class TextViewInput;

// A label and a one-line text field. The control's message goes out on Enter, and when the
// field loses the focus after its text changed; the modification message after every change.
class BTextControl : public BControl {
public:
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BTextControl() override;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void FrameResized(float newWidth, float newHeight) override;
	void WindowActivated(bool active) override;
	// Focuses the text field.
	void MakeFocus(bool focus = true) override;
	// A disabled field is greyed and cannot be edited or selected.
	void SetEnabled(bool enabled) override;
	void SetLabel(const char* label) override;
	status_t Invoke(BMessage* message = NULL) override;

	// Does not send the message.
	virtual void SetText(const char* text);
	const char* Text() const;
	// Takes ownership of message.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;
	virtual void SetAlignment(alignment label, alignment text);
	void GetAlignment(alignment* label, alignment* text) const;
	// Where the field starts: the label lies left of it.
	virtual void SetDivider(float position);
	float Divider() const;
	BTextView* TextView() const;

	// Kit-internal: the text field reports its edits and its focus.
	void _TextEdited();
	void _TextFocusChanged(bool focused);

private:
	BRect FieldFrame() const;
	void PlaceTextView();
	void ApplyEnabledLook();

	TextViewInput* fText;
	BMessage* fModificationMessage;
	float fDivider;
	alignment fLabelAlignment;
	bool fChanged;
	bool fSettingText;
};

#endif
