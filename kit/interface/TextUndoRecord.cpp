#include "TextUndoRecord.h"

#include <algorithm>
#include <utility>


TextUndoRecord::TextUndoRecord()
	:
	fKind(B_UNDO_UNAVAILABLE),
	fOffset(0),
	fRedo(false)
{
}


void
TextUndoRecord::Forget()
{
	fKind = B_UNDO_UNAVAILABLE;
	fOffset = 0;
	fDeleted.clear();
	fInserted.clear();
	fRedo = false;
}


bool
TextUndoRecord::Continues(undo_state kind, int32 start, int32 finish) const
{
	return kind == B_UNDO_TYPING && fKind == B_UNDO_TYPING && !fRedo && start == finish
		&& start == fOffset + int32(fInserted.size());
}


void
TextUndoRecord::Record(undo_state kind, int32 start, int32 finish, int32 offset,
	const std::string& deleted, const std::string& inserted)
{
	if (!Continues(kind, start, finish)) {
		Forget();
		fKind = kind;
		fOffset = offset;
	}
	Extend(offset, deleted, inserted);
}


// Of the bytes the edit deleted, those of the step's own insertion leave it; those before or
// after the step were the text's before the step began, so they join what it deleted.
void
TextUndoRecord::Extend(int32 offset, const std::string& deleted, const std::string& inserted)
{
	const int32 length = int32(deleted.size());
	const int32 end = fOffset + int32(fInserted.size());
	const int32 before = std::clamp<int32>(fOffset - offset, 0, length);
	const int32 after = std::clamp<int32>(end - offset, 0, length);
	fInserted.erase(size_t(std::clamp<int32>(offset - fOffset, 0, int32(fInserted.size()))));
	if (before > 0)
		fDeleted.insert(0, deleted, 0, size_t(before));
	fDeleted.append(deleted, size_t(after));
	fOffset = std::min(fOffset, offset);
	fInserted += inserted;
}


void
TextUndoRecord::Undone(const std::string& putBack)
{
	std::swap(fDeleted, fInserted);
	fInserted = putBack;
	fRedo = !fRedo;
}
