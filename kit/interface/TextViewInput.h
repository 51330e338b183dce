// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_TEXT_VIEW_INPUT_H
#define KIT_TEXT_VIEW_INPUT_H

#include <TextView.h>

class BTextControl;

// The one-line field of a BTextControl: Enter invokes the control, Tab moves the focus on, line
// breaks become spaces, and edits and focus changes are reported to the control.
class TextViewInput : public BTextView {
public:
	TextViewInput(BRect frame, BTextControl* control);

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void InsertText(const char* text, int32 length, int32 offset,
		const text_run_array* runs) override;
	void DeleteText(int32 fromOffset, int32 toOffset) override;

private:
	BTextControl* fControl;
	bool fHadFocus;
};

#endif
