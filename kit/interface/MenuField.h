// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_MENU_FIELD_H
#define KIT_MENU_FIELD_H

#include <String.h>
#include <View.h>

class BMenu;
class BMenuBar;
class BMenuItem;

// A label and, right of the divider, a button that shows the menu's name — or its marked item's
// label when the menu labels from its marked item — and opens the menu.
class BMenuField : public BView {
public:
	// Takes ownership of menu.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	// A fixed-size field's button spans the whole width right of the divider; otherwise it fits
	// its label.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BMenuField() override;

	// Takes the parent's view colour.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	// The space bar and the down arrow open the menu.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;
	void GetPreferredSize(float* width, float* height) override;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetDivider(float divider);
	float Divider() const;

	BMenu* Menu() const;
	BMenuBar* MenuBar() const;
	BMenuItem* MenuItem() const;

private:
	void Init(const char* label, BMenu* menu, bool fixedSize);
	void PlaceBar();

	BString fLabel;
	BMenuBar* fBar;
	BMenu* fMenu;
	float fDivider;
	bool fFixedSize;
	bool fEnabled;
};

#endif
