// Runs on the thread of the window that shows its menu, with that window locked; Invoke may post to
// any looper.
#ifndef KIT_MENU_ITEM_H
#define KIT_MENU_ITEM_H

#include <Invoker.h>
#include <Rect.h>
#include <String.h>

class BMenu;
class BWindow;

class BMenuItem : public BInvoker {
public:
	// Takes ownership of message. A shortcut always includes B_COMMAND_KEY.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	// Takes ownership of submenu; the item's label is the submenu's name.
	BMenuItem(BMenu* submenu, BMessage* message = NULL);
	~BMenuItem() override;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	// In a menu in radio mode marking one item unmarks the others; in a menu that labels its
	// super item from the marked item, the super item takes this label.
	virtual void SetMarked(bool marked);
	bool IsMarked() const;
	virtual void SetEnabled(bool enabled);
	// False also while the menu holding it is disabled.
	bool IsEnabled() const;
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	char Shortcut(uint32* modifiers = NULL) const;

	BMenu* Submenu() const;
	BMenu* Menu() const;
	// In the coordinates of the menu holding it.
	BRect Frame() const;
	bool IsSelected() const;

	// Sends a copy of the message with "when" (int64), "source" (pointer to the item) and "index"
	// (int32) added; an item with no target of its own sends to the window that holds its menu
	// bar or menu field.
	status_t Invoke(BMessage* message = NULL) override;

protected:
	// The size of what DrawContent draws.
	virtual void GetContentSize(float* width, float* height);
	// Background, mark, content, shortcut and submenu arrow.
	virtual void Draw();
	// The label, starting at the menu's pen location.
	virtual void DrawContent();
	virtual void Highlight(bool highlight);
	// Which text the shortcut column shows, e.g. "Shift+Alt+A" (Alt is the Command key).
	BString ShortcutText() const;

private:
	friend class BMenu;
	friend class BMenuBar;
	friend class MenuTracker;

	// Selectable items highlight under the pointer and can be chosen.
	virtual bool IsSelectable() const;
	void SetSuper(BMenu* menu);
	void SetFrame(BRect frame);
	void SetSelected(bool selected);
	void DrawMark(BRect frame);
	// On the label's baseline: drawing the mark moves the pen.
	void DrawShortcut(BRect frame, float baseline);
	void DrawSubmenuArrow(BRect frame);
	void RegisterShortcut();

	BString fLabel;
	BMenu* fSubmenu;
	BMenu* fSuper;
	BRect fFrame;
	uint32 fModifiers;
	char fShortcut;
	bool fMarked;
	bool fEnabled;
	bool fSelected;
};

#endif
