// From a key injected into the headless desktop to the presented frame that shows it: the window
// thread takes the key, the view invalidates, the window redraws and presents. Goal: a median and
// a 99th percentile under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <Application.h>
#include <OS.h>
#include <TestDesktop.h>
#include <View.h>
#include <Window.h>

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
		bigtime_t start = system_time();
		desktop.PressKey(black ? "b" : "w");
		bigtime_t deadline = start + 1000000;
		while (ShowsBlack(desktop, window) != black && system_time() < deadline)
			;
		bigtime_t elapsed = system_time() - start;
		if (ShowsBlack(desktop, window) != black) {
			state.SkipWithError("the frame never showed the key");
			break;
		}
		latencies.push_back(elapsed);
		state.SetIterationTime(elapsed / 1e6);
	}
	if (latencies.empty())
		return;
	std::sort(latencies.begin(), latencies.end());
	state.counters["median_us"] = latencies[latencies.size() / 2];
	state.counters["p99_us"] = latencies[std::min(latencies.size() - 1,
		latencies.size() * 99 / 100)];
}

}

BENCHMARK(BM_KeyToPresentedFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
