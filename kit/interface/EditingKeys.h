// Pure functions: any thread.
#ifndef KIT_EDITING_KEYS_H
#define KIT_EDITING_KEYS_H

#include <SupportDefs.h>

// The editing shortcuts a window gives its focus view before the view sees the key: Command+X,
// C, V and A for every view, as on the platform; for text views also Command+Z and the Control
// forms Linux programs use (Control+X, C, V, A and Z, Control+Shift+Z to redo). They arrive as
// B_CUT, B_COPY, B_PASTE, B_SELECT_ALL, B_UNDO and B_REDO, so the view's Cut, Copy, Paste and
// Undo hooks run, not its KeyDown.
class EditingKeys {
public:
	// The message code the key stands for, or 0 when it is none of them. rawChar is the key's
	// character without modifiers, as key messages carry it in "raw_char" (0 when unknown).
	static uint32 CommandFor(const char* bytes, int32 rawChar, uint32 modifiers, bool textView);

private:
	// The key's letter, also when Control turned it into a control character; 0 for others.
	static char LetterOf(const char* bytes, int32 rawChar);
};

#endif
