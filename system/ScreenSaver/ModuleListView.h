// Runs on its window's thread, with the window locked, as every view.
#ifndef SYSTEM_SCREEN_SAVER_MODULE_LIST_VIEW_H
#define SYSTEM_SCREEN_SAVER_MODULE_LIST_VIEW_H

#include <string>
#include <vector>

#include <View.h>

// The names of the installed modules, one per line, one of them selected. A click or the up and
// down keys select another and send the message (with "index" int32) to the window.
class ModuleListView : public BView {
public:
	ModuleListView(BRect frame, const char* name, const std::vector<std::string>& items,
		uint32 selectionMessage);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

	void Select(int32 index);
	int32 CurrentSelection() const { return fSelected; }

	static const float kItemHeight;

private:
	BRect ItemFrame(int32 index) const;
	void SelectAndTell(int32 index);

	std::vector<std::string> fItems;
	const uint32 fMessage;
	int32 fSelected;
};

#endif
