// Runs on its window's thread, as every view: call it with the window locked. It follows its
// target's scrolling, wherever that comes from, and scrolls the target when its value changes.
#ifndef KIT_SCROLL_BAR_H
#define KIT_SCROLL_BAR_H

#include <memory>

#include <InterfaceDefs.h>
#include <View.h>

class BMessageRunner;

inline constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;

class BScrollBar : public BView {
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
		orientation direction);
	~BScrollBar() override;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	// An arrow steps (and repeats while held), the track beside the thumb pages, the thumb drags.
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;
	void FrameResized(float newWidth, float newHeight) override;

	// Called whenever the value changes by the bar or SetValue; the default scrolls the target.
	virtual void ValueChanged(float newValue);

	// Clamped to the range.
	void SetValue(float value);
	float Value() const;
	// How much of the content the target shows, from 0 to 1: the thumb's share of the track.
	void SetProportion(float proportion);
	float Proportion() const;
	// A range with max not above min disables the bar.
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	// Arrows move by the small step, the track by the big one.
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;
	void SetTarget(BView* target);
	void SetTarget(const char* targetName);
	BView* Target() const;
	orientation Orientation() const;
	// Kit-internal: moves the value by wheel notches (negative towards the start).
	void _ScrollByWheel(float notches);

protected:
	void _WatchedViewScrolled(BView* target, BPoint where) override;

private:
	enum Part {
		kNothing,
		kArrowBack,
		kArrowForward,
		kPageBack,
		kPageForward,
		kThumb
	};

	float Along(BPoint point) const;
	float Length() const;
	float Thickness() const;
	BRect ArrowRect(bool forward) const;
	BRect TrackRect() const;
	BRect ThumbRect() const;
	float ThumbLength() const;
	Part PartAt(BPoint where) const;
	bool IsEnabled() const;
	void Step(Part part);
	void Repeat();
	void StopTracking();
	void DrawArrow(bool forward);
	void DrawThumb();

	BView* fTarget;
	orientation fOrientation;
	float fMin;
	float fMax;
	float fValue;
	float fProportion;
	float fSmallStep;
	float fLargeStep;
	Part fPressed;
	float fDragOffset;
	int32 fRepeatTicks;
	std::unique_ptr<BMessageRunner> fRepeater;
};

#endif
