// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_FILE_LIST_VIEW_H
#define KIT_FILE_LIST_VIEW_H

#include <string>
#include <vector>

#include <OS.h>
#include <View.h>

#include "FolderListing.h"

// The file panel's list of a folder's entries: an icon, the name, the size and the date of each,
// one row per entry. It draws only the rows in sight, so a long folder costs no more to show than
// a short one. Clicks, Shift and Control select as in desktop file choosers; typed letters select
// the first entry whose name starts with them.
class FileListView : public BView {
public:
	// Posted to the window: the selection changed; Enter or a double click on the selection;
	// the parent folder asked for (Backspace).
	static constexpr uint32 kSelectionChanged = 'fpsl';
	static constexpr uint32 kInvoked = 'fpiv';
	static constexpr uint32 kParentRequested = 'fppa';

	FileListView(BRect frame, const char* name, uint32 resizingMode);
	~FileListView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;

	// Shows the entries of the folder from the top, nothing selected.
	void SetEntries(std::vector<FolderEntry> entries, const std::string& folder);
	const std::vector<FolderEntry>& Entries() const { return fEntries; }
	void SetMultipleSelection(bool multiple);

	// Selected rows, in list order.
	std::vector<int32> Selection() const;
	// Selects the row alone (or, with extend, the rows from the anchor to it) and shows it.
	void Select(int32 row, bool extend = false);
	void SelectAll();
	int32 CurrentRow() const { return fCursor; }
	int32 RowAt(BPoint where) const;
	float RowHeight() const { return fRowHeight; }
	// Where the size and date columns start, for the column titles above.
	float SizeColumn() const;
	float DateColumn() const;

private:
	BRect RowFrame(int32 row) const;
	void DrawRow(int32 row, BRect frame);
	void DrawIcon(bool folder, BRect frame);
	void MoveCursor(int32 row, bool extend);
	void Toggle(int32 row);
	void TypeAhead(const char* bytes);
	void ScrollToRow(int32 row);
	void UpdateScrollBar();
	void InvalidateRow(int32 row);
	void Changed();
	int32 VisibleRows() const;

	std::vector<FolderEntry> fEntries;
	std::string fFolder;
	std::vector<char> fSelected;
	int32 fCursor;
	int32 fAnchor;
	bool fMultiple;
	float fRowHeight;
	float fBaseline;
	std::string fTyped;
	bigtime_t fLastTyped;
};

#endif
