// A page of a tab view. Runs on its tab view's window thread: call it with that window locked.
#ifndef KIT_TAB_H
#define KIT_TAB_H

#include <Rect.h>
#include <String.h>

class BView;

enum tab_position {
	B_TAB_FIRST = 999,
	B_TAB_FRONT,
	B_TAB_ANY
};

class BTab {
public:
	// Takes ownership of contents.
	BTab(BView* contents = NULL);
	// Deletes its view.
	virtual ~BTab();

	BTab(const BTab&) = delete;
	BTab& operator=(const BTab&) = delete;

	// Without a label of its own, a tab shows its view's name.
	virtual void SetLabel(const char* label);
	const char* Label() const;
	// Shows the view in the owner (the tab view's container) / takes it out again.
	virtual void Select(BView* owner);
	virtual void Deselect();
	bool IsSelected() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	void MakeFocus(bool focus = true);
	bool IsFocus() const;
	// Takes ownership of view; the view it had is deleted.
	virtual void SetView(BView* view);
	BView* View() const;

	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);
	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawFocusMark(BView* owner, BRect frame);

private:
	BString fLabel;
	BView* fView;
	bool fSelected;
	bool fEnabled;
	bool fFocus;
};

#endif
