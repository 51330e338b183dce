// Runs on its window's thread, with the window locked, as every view; its focus animation runs
// on a thread of its own that draws only while it holds the window's lock.
#ifndef YLIB_Y_TEXT_CONTROL_H
#define YLIB_Y_TEXT_CONTROL_H

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <Control.h>
#include <OS.h>
#include <String.h>

class YTextView;

// The one-line input field: a YTextView in a rounded, shaded frame, with a coloured segment that
// travels round the frame while the field has the focus in an active window. The field is
// editable and white exactly while its window is active.
class YTextControl : public BControl {
public:
	// The label and the last flag are accepted and not used: the control shows no label. The
	// control takes ownership of message.
	YTextControl(BRect frame, const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 resizingMode, uint32 flags, bool autoComplete, bool unused);
	// Stops the animation and waits until its thread has ended.
	~YTextControl() override;

	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void WindowActivated(bool active) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float newWidth, float newHeight) override;
	void MakeFocus(bool focused = true) override;
	void SetEnabled(bool enabled) override;
	status_t SetMessage(BMessage* message) override;
	status_t Invoke(BMessage* message = NULL) override;

	// The same operation as SetMessage: the control has one message.
	virtual void SetModificationMessage(BMessage* message);
	virtual void AppendText(BString text);
	virtual void AppendText(const char* text);
	virtual void PrependText(BString text);
	virtual void PrependText(const char* text);
	virtual void SetText(BString text);
	virtual void SetText(const char* text);
	virtual void SelectAll();
	// The label alignment is not used.
	virtual void SetAlignment(alignment label, alignment text);
	virtual void SetAutoComplete(bool on);
	// The text view takes ownership of text.
	virtual void AddAutoText(BString* text, int32 index);
	virtual void AddAutoText(BString* text);
	virtual void RemoveAutoItem(int32 index);

	YTextView* TextView() const;
	// The message set or invoked last; it may be owned by whoever passed it to Invoke.
	BMessage* Message() const;
	BMessage* ModificationMessage() const;
	bool IsAutoComplete() const;
	const char* Text() const;

	// The animation's loop; runs on the animation thread until the control stops it.
	void focus_animation();

private:
	static status_t _focus(void* data);

	void RecordBounds();
	void StartAnimation();
	void StopAnimation();
	bool AnimationStopping() const;
	void SetActive(bool active);
	// Blocks while the window is inactive; false when the animation is to end.
	bool WaitUntilActive();

	thread_id fAnimThread;
	std::atomic<bool> fAnimRunning;
	YTextView* fTextViewChild;
	float fWidth;
	float fHeight;
	BRect fBounds;
	std::atomic<bool> fActive;
	// Guards the waits for fActive and fAnimRunning, so that no wake-up is lost between a test
	// and the wait.
	std::mutex fWakeLock;
	std::condition_variable fWake;
	BMessage* fMessage;
};

#endif
