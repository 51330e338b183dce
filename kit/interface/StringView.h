// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_STRING_VIEW_H
#define KIT_STRING_VIEW_H

#include <String.h>
#include <View.h>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW);
	~BStringView() override;

	// Takes the parent's view colour.
	void AttachedToWindow() override;
	// The text in the high colour on one line, placed by the alignment.
	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;

	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

private:
	BString fText;
	alignment fAlignment;
};

#endif
