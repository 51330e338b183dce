// The host calls the panel hooks on the panel window's thread and the saver hooks on its drawing
// thread, with the saver view's window locked; ExecuteCommand lets go of that lock only while it
// waits for the command's output.
#ifndef SAVER_NOCTURO_H
#define SAVER_NOCTURO_H

#include <ScreenSaver.h>
#include <String.h>

class BTextView;
class BWindow;
class ConfigView;

// Runs a shell command and shows its output, standard error included, white on black (or black
// on white); once, or again on every frame. The preview only shows what would run.
class Nocturo : public BScreenSaver {
public:
	Nocturo(BMessage* state, image_id id);
	~Nocturo() override;

	status_t StartSaver(BView* view, bool preview) override;
	void StopSaver() override;
	void Draw(BView* view, int32 frame) override;
	void StartConfig(BView* view) override;
	void StopConfig() override;
	status_t SaveState(BMessage* into) const override;

	void ExecuteCommand();

	// The saver shows at most this much of the output, the latest; older lines leave the top,
	// so a command that never stops printing cannot use up the memory.
	static const int32 kMaxShownText = 1 << 20;

private:
	void Show(const char* text);
	void ScrollToEnd();
	void DropOldestText();
	BString CommandLine() const;

	ConfigView* fConfigView;
	BTextView* fTextView;
	BString fCommand;
	bool fBlackScreen;
	bool fPreview;
	bool fRepeat;
};

#endif
