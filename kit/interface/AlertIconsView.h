// The alert's icon, drawn with the view's own primitives: a blue "i" disc, a yellow light bulb, a
// yellow warning triangle or a red stop octagon. Runs on the alert's thread.
#ifndef KIT_ALERT_ICONS_VIEW_H
#define KIT_ALERT_ICONS_VIEW_H

#include <Alert.h>
#include <View.h>

class AlertIconsView : public BView {
public:
	// The stripe at the alert's left that holds the icon.
	AlertIconsView(BRect frame, alert_type type);
	~AlertIconsView() override;

	void Draw(BRect updateRect) override;
	// The icon's square in the view.
	BRect IconFrame() const;

private:
	void DrawInfo(BRect icon);
	void DrawIdea(BRect icon);
	void DrawWarning(BRect icon);
	void DrawStop(BRect icon);

	alert_type fType;
};

#endif
