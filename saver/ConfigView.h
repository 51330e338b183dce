// Runs on the thread of the window that shows the panel, with that window locked, as every view.
#ifndef SAVER_CONFIG_VIEW_H
#define SAVER_CONFIG_VIEW_H

#include <String.h>
#include <View.h>
#include <WindowDrag.h>

class YCheckBox;
class YStringView;
class YTextControl;

// The module's panel: the command to run and the repeat and black-screen options, written
// straight into the module's fields, which must outlive the view. A press on the panel's
// background drags its window.
class ConfigView : public BView {
public:
	ConfigView(BRect frame, const char* name, BString* command, bool* blackScreen, bool* repeat);
	~ConfigView() override;

	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;
	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

private:
	void AddLabels(float width);
	void AddControls(float width);

	YTextControl* fCommandControl;
	YCheckBox* fBlackScreenBox;
	YCheckBox* fRepeatBox;
	YStringView* fWebLabel;
	BString* fCommand;
	bool* fBlackScreen;
	bool* fRepeat;
	WindowDrag fDrag;
};

#endif
