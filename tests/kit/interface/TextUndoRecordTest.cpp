// The undo record on its own: which edits add to the step, and whether taking the step back gives
// the text as it was before the step began.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextUndoRecord.h"

namespace {

// One edit as the user makes it: the selection it is made with, then the bytes from..to replaced
// by with. An undo takes the record's step back instead.
struct Edit {
	undo_state kind;
	int32 start;
	int32 finish;
	int32 from;
	int32 to;
	const char* with;
};

const undo_state kUndo = B_UNDO_UNAVAILABLE;

Edit Type(int32 caret, const char* text)
{
	return {B_UNDO_TYPING, caret, caret, caret, caret, text};
}
Edit Backspace(int32 caret, int32 from) { return {B_UNDO_TYPING, caret, caret, from, caret, ""}; }
Edit DeleteForward(int32 caret, int32 to) { return {B_UNDO_TYPING, caret, caret, caret, to, ""}; }
Edit TypeOver(int32 start, int32 finish, const char* text)
{
	return {B_UNDO_TYPING, start, finish, start, finish, text};
}
Edit Paste(int32 caret, const char* text)
{
	return {B_UNDO_PASTE, caret, caret, caret, caret, text};
}
Edit Undo() { return {kUndo, 0, 0, 0, 0, ""}; }

// Takes the record's step back in text, as the view does.
void
TakeBack(TextUndoRecord* record, std::string* text)
{
	const std::string putBack = record->Deleted();
	text->replace(size_t(record->Offset()), record->Inserted().size(), putBack);
	record->Undone(putBack);
}

void
Apply(const Edit& edit, TextUndoRecord* record, std::string* text)
{
	if (edit.kind == kUndo) {
		TakeBack(record, text);
		return;
	}
	const std::string deleted = text->substr(size_t(edit.from), size_t(edit.to - edit.from));
	text->replace(size_t(edit.from), size_t(edit.to - edit.from), edit.with);
	record->Record(edit.kind, edit.start, edit.finish, edit.from, deleted, edit.with);
}

}


TEST(TextUndoRecordTest, TypingContinuesTheStepOnlyWhereItsTypingEnded)
{
	// The step in every case: "ab" typed at 3, so its typing ends at 5.
	const struct {
		const char* name;
		std::vector<Edit> before;
		undo_state kind;
		int32 start;
		int32 finish;
		bool continues;
	} cases[] = {
		{"typing where the typing ended", {}, B_UNDO_TYPING, 5, 5, true},
		{"typing elsewhere", {}, B_UNDO_TYPING, 4, 4, false},
		{"typing over a selection that starts there", {}, B_UNDO_TYPING, 5, 6, false},
		{"a paste where the typing ended", {}, B_UNDO_PASTE, 5, 5, false},
		{"a cut", {}, B_UNDO_CUT, 5, 5, false},
		{"typing after the step was undone", {Undo()}, B_UNDO_TYPING, 3, 3, false},
		{"typing where a redone step's typing ended", {Undo(), Undo()}, B_UNDO_TYPING, 5, 5, true},
		{"typing after a backspace in the step", {Backspace(5, 4)}, B_UNDO_TYPING, 4, 4, true},
		{"typing after a paste", {Paste(5, "xy")}, B_UNDO_TYPING, 7, 7, false},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		std::string text = "abc";
		TextUndoRecord record;
		Apply(Type(3, "ab"), &record, &text);
		for (const Edit& edit : test.before)
			Apply(edit, &record, &text);
		EXPECT_EQ(record.Continues(test.kind, test.start, test.finish), test.continues);
	}
	TextUndoRecord empty;
	EXPECT_FALSE(empty.Continues(B_UNDO_TYPING, 0, 0));
}


TEST(TextUndoRecordTest, UndoGivesTheTextFromBeforeTheStep)
{
	const struct {
		const char* name;
		const char* initial;
		std::vector<Edit> edits;
		const char* undone;
		undo_state kind;
	} cases[] = {
		{"typed characters are one step", "x", {Type(1, "a"), Type(2, "b"), Type(3, "c")}, "x",
			B_UNDO_TYPING},
		{"a backspace inside the typing", "x",
			{Type(1, "a"), Type(2, "b"), Type(3, "d"), Backspace(4, 3), Type(3, "c")}, "x",
			B_UNDO_TYPING},
		{"backspacing past the typing's start", "abc",
			{Type(3, "d"), Backspace(4, 3), Backspace(3, 2), Backspace(2, 1)}, "abc",
			B_UNDO_TYPING},
		{"backspacing alone", "abc", {Backspace(3, 2), Backspace(2, 1)}, "abc", B_UNDO_TYPING},
		{"a multi-byte character typed and erased", "a", {Type(1, "\xc3\xa9"), Backspace(3, 1),
			Backspace(1, 0)}, "a", B_UNDO_TYPING},
		{"deleting forward", "abcd", {DeleteForward(1, 2), DeleteForward(1, 2)}, "abcd",
			B_UNDO_TYPING},
		{"typing, then deleting forward from its end", "abcd",
			{Type(1, "X"), DeleteForward(2, 3), Type(2, "Y")}, "abcd", B_UNDO_TYPING},
		{"typing over a selection, then on", "hello world", {TypeOver(0, 5, "J"), Type(1, "o")},
			"hello world", B_UNDO_TYPING},
		{"typing elsewhere is a new step", "abc", {Type(3, "x"), Type(0, "y")}, "abcx",
			B_UNDO_TYPING},
		{"typing over a selection is a new step", "hello", {Type(5, "a"), TypeOver(0, 2, "J")},
			"helloa", B_UNDO_TYPING},
		{"typing after a paste is a new step", "ab", {Paste(1, "XY"), Type(3, "z")}, "aXYb",
			B_UNDO_TYPING},
		{"a paste after typing is a new step", "ab", {Type(1, "z"), Paste(2, "XY")}, "azb",
			B_UNDO_PASTE},
		{"typing after an undo is a new step", "ab", {Type(2, "c"), Undo(), Type(2, "d")}, "ab",
			B_UNDO_TYPING},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		std::string text = test.initial;
		TextUndoRecord record;
		for (const Edit& edit : test.edits)
			Apply(edit, &record, &text);
		const std::string edited = text;
		EXPECT_EQ(record.Kind(), test.kind);
		TakeBack(&record, &text);
		EXPECT_EQ(text, test.undone);
		EXPECT_TRUE(record.IsRedo());
		TakeBack(&record, &text);
		EXPECT_EQ(text, edited) << "undoing twice redoes";
		EXPECT_FALSE(record.IsRedo());
		EXPECT_EQ(record.Kind(), test.kind);
	}
}


TEST(TextUndoRecordTest, ForgettingLeavesNothingToUndo)
{
	std::string text = "a";
	TextUndoRecord record;
	Apply(Type(1, "b"), &record, &text);
	record.Forget();
	EXPECT_EQ(record.Kind(), B_UNDO_UNAVAILABLE);
	EXPECT_FALSE(record.IsRedo());
	EXPECT_FALSE(record.Continues(B_UNDO_TYPING, 2, 2));
}
