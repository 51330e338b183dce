// Runs on its window's thread: call a text view's operations with its window locked; its hooks
// are called on the window's thread with the window locked.
#ifndef KIT_TEXT_VIEW_H
#define KIT_TEXT_VIEW_H

#include <memory>
#include <string>
#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <View.h>

class BClipboard;
class BMessageRunner;
class BScrollBar;
class TextBuffer;
class TextUndoRecord;

struct text_run {
	// From the start of the text the array describes.
	int32 offset;
	BFont font;
	rgb_color color;
};

struct text_run_array {
	int32 count;
	text_run runs[1];

	// An array of count runs (plain font, black), to be given back with Free.
	static text_run_array* Allocate(int32 count);
	static void Free(text_run_array* array);
};

enum undo_state {
	B_UNDO_UNAVAILABLE,
	B_UNDO_TYPING,
	B_UNDO_CUT,
	B_UNDO_PASTE,
	B_UNDO_CLEAR,
	B_UNDO_DROP
};

class BTextView : public BView {
public:
	// The text rectangle is where the text is laid out, in the view's coordinates; word wrap
	// breaks lines at its width.
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
		const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	~BTextView() override;

	// Hooks of the view.
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void WindowActivated(bool active) override;
	void FrameResized(float newWidth, float newHeight) override;
	// B_CUT, B_COPY, B_PASTE (be_clipboard), B_SELECT_ALL, B_UNDO, and "text/plain" dropped.
	void MessageReceived(BMessage* message) override;
	void SetViewColor(rgb_color color) override;
	using BView::SetViewColor;

	// Text.
	void SetText(const char* text, const text_run_array* runs = NULL);
	void SetText(const char* text, int32 length, const text_run_array* runs = NULL);
	// At the selection, replacing nothing; the caret moves past what was inserted.
	void Insert(const char* text, const text_run_array* runs = NULL);
	void Insert(const char* text, int32 length, const text_run_array* runs = NULL);
	void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = NULL);
	// Deletes the selection, or the bytes from start to finish.
	void Delete();
	void Delete(int32 start, int32 finish);
	const char* Text() const;
	int32 TextLength() const;
	void GetText(int32 offset, int32 length, char* buffer) const;
	uint8 ByteAt(int32 offset) const;

	// Every insertion and every deletion goes through these, whatever caused it (typing, paste,
	// cut, undo, Insert, Delete, SetText), so a subclass can filter or follow them. The base
	// class does the change; a subclass passes it on when it wants it done.
	virtual void InsertText(const char* text, int32 length, int32 offset,
		const text_run_array* runs);
	virtual void DeleteText(int32 fromOffset, int32 toOffset);

	// Selection. Offsets are in bytes and snap to character boundaries.
	virtual void Select(int32 startOffset, int32 endOffset);
	void SelectAll();
	void GetSelection(int32* start, int32* finish) const;
	// After every change of the selection or the caret.
	virtual void SelectionChanged();

	// Style.
	// Not stylable: every byte. Stylable: the selection, or the style of the next typed text.
	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
		const rgb_color* color = NULL);
	void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
		uint32 mode = B_FONT_ALL, const rgb_color* color = NULL);
	// The style at the selection's start; sameProperties has B_FONT_ALL bits of what the whole
	// selection shares.
	void GetFontAndColor(BFont* font, uint32* sameProperties, rgb_color* color = NULL,
		bool* sameColor = NULL) const;
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = NULL) const;
	void SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs);
	// The runs from start to end with offsets from start; give it back with
	// text_run_array::Free.
	text_run_array* RunArray(int32 startOffset, int32 endOffset, int32* length = NULL) const;

	// Lines and geometry. Points are in the view's coordinates.
	int32 CountLines() const;
	int32 CurrentLine() const;
	void GoToLine(int32 lineIndex);
	int32 LineAt(int32 offset) const;
	int32 LineAt(BPoint point) const;
	BPoint PointAt(int32 offset, float* height = NULL) const;
	int32 OffsetAt(BPoint point) const;
	int32 OffsetAt(int32 line) const;
	float LineWidth(int32 lineIndex = 0) const;
	float LineHeight(int32 lineIndex = 0) const;
	float TextHeight(int32 startLine, int32 endLine) const;
	void ScrollToOffset(int32 offset);
	void ScrollToSelection();
	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void SetInsets(float left, float top, float right, float bottom);
	void SetTabWidth(float width);
	float TabWidth() const;

	// Behaviour.
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;
	// The text rectangle (and the container's frame, when one is given) follows the text's width.
	void MakeResizable(bool resizable, BView* resizeView = NULL);
	bool IsResizable() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	void SetAlignment(alignment align);
	alignment Alignment() const;
	void SetStylable(bool stylable);
	bool IsStylable() const;
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);
	void SetAutoindent(bool state);
	bool DoesAutoindent() const;

	// Clipboard and undo.
	virtual void Cut(BClipboard* clipboard);
	virtual void Copy(BClipboard* clipboard);
	virtual void Paste(BClipboard* clipboard);
	virtual bool AcceptsPaste(BClipboard* clipboard);
	void Clear();
	// Undoes the last typing, cut, paste, clear or drop; once more redoes it.
	virtual void Undo(BClipboard* clipboard);
	undo_state UndoState(bool* isRedo) const;
	void SetDoesUndo(bool undo);
	bool DoesUndo() const;

private:
	void Init(BRect textRect, const BFont* font, const rgb_color* color);

	// Editing as the user does it: recorded for undo.
	void ReplaceSelection(const char* text, int32 length, undo_state kind);
	void TypeBytes(const char* bytes, int32 numBytes);
	void EraseBackward();
	void EraseForward();
	int32 InsertAndMeasure(const char* text, int32 length, int32 offset,
		const text_run_array* runs);

	// Keys.
	uint32 CurrentModifiers() const;
	bool HandleCommandKey(char key);
	void MoveCaret(int32 offset, bool extend);
	void MoveVertically(int32 lines, bool extend);
	bool IsDisallowed(const char* bytes, int32 numBytes) const;

	// Mouse.
	void TrackTo(BPoint where);
	// The primary selection, as X programs share it: a user's selection offers itself there, a
	// middle click inserts it.
	void OfferPrimarySelection() const;
	void PastePrimarySelection(BPoint where);

	// Caret and drawing.
	bool ShowsActive() const;
	void UpdateCaretBlinking();
	void BlinkCaret();
	void InvalidateCaret();
	void InvalidateRange(int32 start, int32 end);
	void InvalidateLines(int32 firstLine, int32 lastLine, bool toBottom);
	void DrawLine(int32 line, float left, BRect updateRect);
	void DrawLineSelection(int32 line, float left);
	void DrawCaret();
	float LineLeft(int32 line) const;
	rgb_color HighlightColor() const;

	// Geometry.
	void LayoutAll();
	// The view follows a new layout of all lines, or of the lines from firstLine to lastLine.
	void LaidOut();
	void Relaid(int32 firstLine, int32 lastLine, bool linesBelowMoved);
	void UpdateTextRectWidth();
	void UpdateScrollBars();
	BScrollBar* ScrollBarOf(orientation posture) const;

	std::unique_ptr<TextBuffer> fBuffer;
	BRect fTextRect;
	float fRightInset;
	int32 fAnchor;
	int32 fCaret;
	float fGoalX;
	bool fEditable;
	bool fSelectable;
	bool fStylable;
	bool fResizable;
	BView* fResizeView;
	alignment fAlignment;
	int32 fMaxBytes;
	std::vector<uint32> fDisallowed;
	bool fAutoindent;

	// The style of the next typed text, when it is not that of the text before the caret.
	std::unique_ptr<text_run> fTypingStyle;
	bool fDoesUndo;
	std::unique_ptr<TextUndoRecord> fUndo;

	bool fTracking;
	int32 fTrackAnchorStart;
	int32 fTrackAnchorEnd;
	bool fTrackByWord;
	bool fCaretOn;
	std::unique_ptr<BMessageRunner> fBlinker;
};

#endif
