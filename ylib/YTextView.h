// Runs on the thread of the window that holds it: call it with that window locked, as every view.
#ifndef YLIB_Y_TEXT_VIEW_H
#define YLIB_Y_TEXT_VIEW_H

#include <String.h>
#include <TextView.h>

class BControl;
class BList;

// The one-line editing area of YTextControl: completes typed text from a list of earlier
// entries, steps through that list with Up and Down, turns Enter into an invocation of its parent
// control and Tab into leaving the field, and never takes a line break.
class YTextView : public BTextView {
public:
	// parent may be null; it is not owned.
	YTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags,
		BControl* parent, bool autoComplete);
	~YTextView() override;

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focused = true) override;
	void InsertText(const char* text, int32 length, int32 offset,
		const text_run_array* runs) override;

	virtual void AppendText(BString text);
	virtual void AppendText(const char* text);
	virtual void PrependText(BString text);
	virtual void PrependText(const char* text);
	virtual void SetAutoComplete(bool on);
	// The list takes ownership of text; a null text is ignored, and so is an index outside
	// 0..number of entries (the text is then freed).
	virtual void AddAutoText(BString* text, int32 index);
	virtual void AddAutoText(BString* text);
	virtual void RemoveAutoItem(int32 index);

	bool IsAutoComplete() const;

private:
	BString* AutoItemAt(int32 index) const;
	int32 CountAutoItems() const;
	int32 FindCompletion(const BString& candidate) const;
	void RecordEntry();
	void ShowHistoryEntry();
	void ApplyFixedFont(BRect frame);

	BControl* fParentControl;
	bool fAutoComplete;
	BList* fAutoList;
	int32 fMinAutoLength;
	bool fCompletionPending;
	int32 fCompletionStart;
	int32 fCompletionEnd;
	int32 fHistoryIndex;
};

#endif
