// A menu is a view: call it with the window that holds it locked — the window of its menu bar or
// menu field, or, while it is open, its own menu window. Its hooks run on that window's thread.
// While a menu is open the menu kit tracks it on a thread of its own, which only posts to the
// windows involved and never waits for one.
#ifndef KIT_MENU_H
#define KIT_MENU_H

#include <vector>

#include <Messenger.h>
#include <View.h>

class BMenuItem;
class BWindow;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

class BMenu : public BView {
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	// Deletes the items and their submenus.
	~BMenu() override;

	// The menu opens in a window of its own: the attach hooks run at every opening.
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	// The pointer's clicks and the keys of an open menu go to the menu kit's tracking.
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MessageReceived(BMessage* message) override;
	void GetPreferredSize(float* width, float* height) override;
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

	// The menu takes ownership of the items it holds. False for an item already in a menu.
	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddSeparatorItem();
	// The removed item goes back to the caller (with its submenu).
	BMenuItem* RemoveItem(int32 index);
	bool RemoveItem(BMenuItem* item);
	bool RemoveItem(BMenu* submenu);
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* submenu) const;
	// Searches the submenus too.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindMarked() const;

	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const;
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const;

	BMenuItem* Superitem() const;
	BMenu* Supermenu() const;
	menu_layout Layout() const;

	// Kit-internal.
	// The window an item with no target of its own sends to, or null.
	BWindow* _OwnerWindow() const;
	// The item that the pointer or the keys point at, or -1.
	int32 _SelectedIndex() const;

protected:
	// For menu bars: a menu with a frame of its own.
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
		bool resizeToFit);

	// Lays out the items in their row or column and returns the size they need.
	virtual BRect LayoutItems();
	// The items whose frames meet the update.
	virtual void DrawItems(BRect updateRect);
	// Kit-internal: marks (radio mode), relabels the super item and sends the item's message.
	void _ChooseItem(BMenuItem* item);
	bool _ContainsItem(const BMenuItem* item) const;
	void _RegisterShortcuts(BWindow* window, BHandler* target) const;
	void _UnregisterShortcuts(BWindow* window) const;

	bool fResizeToFit;

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class MenuTracker;

	BMenu* Root() const;
	// The menu bar or menu field that takes the shortcuts of this menu's items, when it is in a
	// window.
	BView* ShortcutOwner() const;
	void ItemMarked(BMenuItem* item);
	void ItemChanged();
	// Lays the items out if they changed while the menu was in no window.
	void ValidateLayout();
	void Select(int32 index);
	BMenuItem* FindShortcut(uint32 key, uint32 modifiers) const;

	std::vector<BMenuItem*> fItems;
	BMenuItem* fSuperitem;
	menu_layout fLayout;
	int32 fSelected;
	bool fEnabled;
	bool fRadioMode;
	bool fLabelFromMarked;
	bool fLayoutStale;
};

#endif
