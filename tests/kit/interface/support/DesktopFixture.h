// A test fixture with a running application on the headless desktop, and the helpers the
// interface tests share. Used from the test's thread only.
#ifndef TESTS_DESKTOP_FIXTURE_H
#define TESTS_DESKTOP_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include <Application.h>
#include <TestDesktop.h>
#include <View.h>
#include <Window.h>

class DesktopFixture : public testing::Test {
protected:
	void SetUp() override
	{
		desktop = std::make_unique<TestDesktop>();
		ASSERT_TRUE(desktop->StartApplication());
	}

	void TearDown() override { desktop.reset(); }

	// Shows the window and waits until it has drawn.
	void ShowAndSettle(BWindow* window)
	{
		window->Show();
		ASSERT_TRUE(desktop->WaitIdle());
	}

	// Runs the call with the window locked, from the test's thread.
	template<typename Call>
	void Locked(BWindow* window, Call call)
	{
		ASSERT_TRUE(window->Lock());
		call();
		window->Unlock();
	}

	// Quits the window from the test's thread. Quit gives the lock up and the window is gone when
	// it returns, so there is nothing to unlock.
	void QuitLocked(BWindow* window)
	{
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}

	std::unique_ptr<TestDesktop> desktop;
};

// A view that draws nothing but a solid view colour.
class SolidView : public BView {
public:
	SolidView(BRect frame, const char* name, rgb_color color,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, resizingMode, flags)
	{
		SetViewColor(color);
	}
};

inline bool
SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::ostream&
operator<<(std::ostream& out, const rgb_color& color)
{
	return out << "rgb(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue)
		<< ", " << int(color.alpha) << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BRect& rect)
{
	return out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}

inline std::ostream&
operator<<(std::ostream& out, const BPoint& point)
{
	return out << "BPoint(" << point.x << ", " << point.y << ")";
}

#endif
