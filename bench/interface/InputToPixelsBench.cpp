// From a key injected into the headless desktop to the presented frame that shows it: the window
// thread takes the key, the view invalidates, the window redraws and presents. Goal: a median and
// a 99th percentile under 2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include <Application.h>
#include <OS.h>
#include <TestDesktop.h>
#include <View.h>
#include <Window.h>

#include "KeyLatency.h"

namespace {

// Fills itself black after a "b" and white after anything else.
class KeyColorView : public BView {
public:
	KeyColorView()
		:
		BView(BRect(0, 0, 31, 31), "key", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		fBlack(false)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void KeyDown(const char* bytes, int32) override
	{
		fBlack = bytes[0] == 'b';
		Invalidate();
	}

	void Draw(BRect update) override
	{
		SetHighColor(fBlack ? make_color(0, 0, 0) : make_color(255, 255, 255));
		FillRect(update);
	}

private:
	bool fBlack;
};

bool
ShowsBlack(TestDesktop& desktop, BWindow* window)
{
	return desktop.WindowPixel(window, BPoint(16, 16)).red == 0;
}

void
BM_KeyToPresentedFrame(benchmark::State& state)
{
	TestDesktop desktop;
	if (!desktop.StartApplication()) {
		state.SkipWithError("no application");
		return;
	}
	BWindow* window = new BWindow(BRect(100, 100, 131, 131), "bench", B_TITLED_WINDOW, 0);
	BView* view = new KeyColorView();
	window->AddChild(view);
	view->MakeFocus(true);
	window->Show();
	desktop.Click(BPoint(110, 110));
	desktop.WaitIdle();

	std::vector<double> latencies;
	bool black = false;
	for (auto _ : state) {
		black = !black;
		const bigtime_t elapsed = KeyLatency::Time(desktop, black ? "b" : "w",
			[&] { return ShowsBlack(desktop, window) == black; });
		if (elapsed < 0) {
			state.SkipWithError("the frame never showed the key");
			break;
		}
		latencies.push_back(elapsed);
		state.SetIterationTime(elapsed / 1e6);
	}
	KeyLatency::Report(state, latencies);
}

}

BENCHMARK(BM_KeyToPresentedFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
