// The one level of undo of a text view. Used on its text view's thread, with the window locked.
#ifndef KIT_TEXT_UNDO_RECORD_H
#define KIT_TEXT_UNDO_RECORD_H

#include <string>

#include <SupportDefs.h>
#include <TextView.h>

// The step that undoing would take back: the bytes from Offset() that once were Deleted() were
// replaced by Inserted(). Undoing swaps the two, so that undoing again redoes. Typing that goes
// on where the step's typing ended adds to the step; every other edit starts a new one.
class TextUndoRecord {
public:
	TextUndoRecord();

	// B_UNDO_UNAVAILABLE when there is nothing to undo.
	undo_state Kind() const { return fKind; }
	bool IsRedo() const { return fRedo; }
	int32 Offset() const { return fOffset; }
	const std::string& Deleted() const { return fDeleted; }
	const std::string& Inserted() const { return fInserted; }

	// The text changed other than by the user's editing: there is nothing to undo.
	void Forget();

	// Whether an edit of kind, made with the selection from start to finish (the caret when they
	// are equal), adds to the step: typing with nothing selected, where the step's typing ended,
	// before the step was undone.
	bool Continues(undo_state kind, int32 start, int32 finish) const;

	// The user's edit, made with the selection from start to finish: the bytes from offset that
	// were deleted are now inserted.
	void Record(undo_state kind, int32 start, int32 finish, int32 offset,
		const std::string& deleted, const std::string& inserted);

	// The step was taken back: what was put back at its offset is now what it inserted.
	void Undone(const std::string& putBack);

private:
	// The edit touches the end of the step's insertion.
	void Extend(int32 offset, const std::string& deleted, const std::string& inserted);

	undo_state fKind;
	int32 fOffset;
	std::string fDeleted;
	std::string fInserted;
	bool fRedo;
};

#endif
