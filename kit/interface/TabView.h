// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_TAB_VIEW_H
#define KIT_TAB_VIEW_H

#include <vector>

#include <InterfaceDefs.h>
#include <Tab.h>
#include <View.h>

// A row of tabs over a box; the selected tab's view is shown in the container view inside the box's
// frame lines, the other tabs' views are out of the view tree.
class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
		uint32 resizingMode = B_FOLLOW_ALL,
		uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS
			| B_NAVIGABLE);
	// Deletes the tabs and their views.
	~BTabView() override;

	void AttachedToWindow() override;
	// The container shows the same colour where no page covers it.
	void SetViewColor(rgb_color color) override;
	using BView::SetViewColor;
	void Draw(BRect updateRect) override;
	// A click on a tab selects it.
	void MouseDown(BPoint where) override;
	// The arrows move the focus mark between the tabs; space and Enter select the marked one.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;

	// Takes ownership of target and tab (a new BTab when null). The first tab is selected.
	virtual void AddTab(BView* target, BTab* tab = NULL);
	// The tab goes back to the caller, with its view out of the tree.
	virtual BTab* RemoveTab(int32 index);
	BTab* TabAt(int32 index) const;
	int32 CountTabs() const;
	virtual void Select(int32 index);
	int32 Selection() const;
	virtual void SetFocusTab(int32 index, bool focus);
	int32 FocusTab() const;

	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const;
	virtual void SetTabHeight(float height);
	float TabHeight() const;
	BView* ContainerView() const;
	virtual BRect TabFrame(int32 index) const;

	virtual BRect DrawTabs();
	virtual void DrawBox(BRect selectedTabFrame);

private:
	float TabWidthOf(int32 index) const;
	void PlaceContainer();

	std::vector<BTab*> fTabs;
	BView* fContainer;
	button_width fTabWidth;
	float fTabHeight;
	int32 fSelection;
	int32 fFocus;
};

#endif
