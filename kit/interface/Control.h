// Runs on its window's thread, as every view: call it with the window locked.
#ifndef KIT_CONTROL_H
#define KIT_CONTROL_H

#include <Invoker.h>
#include <String.h>
#include <View.h>

enum : int32 {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1
};

class BControl : public BView, public BInvoker {
public:
	// Takes ownership of message.
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	~BControl() override;

	// Takes the parent's view colour, and sends to the window unless a target was set.
	void AttachedToWindow() override;
	void WindowActivated(bool active) override;
	void MakeFocus(bool focus = true) override;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetValue(int32 value);
	int32 Value() const;
	// Changes the value without drawing it again.
	void SetValueNoUpdate(int32 value);
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// Sends a copy of the message with "when" (int64), "source" (pointer to the control) and
	// "be:value" (int32) added.
	status_t Invoke(BMessage* message = NULL) override;

protected:
	void SetTracking(bool tracking);
	bool IsTracking() const;
	// The label's colour for the control's state: the high colour, or tinted when disabled.
	rgb_color LabelColor() const;

private:
	BString fLabel;
	int32 fValue;
	bool fEnabled;
	bool fTracking;
};

#endif
