// The keystroke that completes, from the key injected into the headless desktop to the presented
// frame that shows the completed entry, with 10,000 entries in the completion list and the match
// at the far end of it. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <OS.h>
#include <String.h>
#include <TestDesktop.h>
#include <Window.h>
#include <YTextControl.h>
#include <YTextView.h>

#include "KeyLatency.h"

namespace {

const int32 kEntries = 10000;

// The completed entry reaches far right into the field, which is blank there before it shows.
const BRect kSearched(120, 16, 280, 28);

bool
IsInk(TestDesktop& desktop, BWindow* window, BPoint where)
{
	return desktop.WindowPixel(window, where).red < 128;
}

// A pixel of the completed entry's text, found once the entry shows.
bool
FindInk(TestDesktop& desktop, BWindow* window, BPoint* where)
{
	for (float y = kSearched.top; y <= kSearched.bottom; y++) {
		for (float x = kSearched.left; x <= kSearched.right; x++) {
			if (IsInk(desktop, window, BPoint(x, y))) {
				*where = BPoint(x, y);
				return true;
			}
		}
	}
	return false;
}

void
BM_CompletingKeyToPresentedFrame(benchmark::State& state)
{
	TestDesktop desktop;
	if (!desktop.StartApplication()) {
		state.SkipWithError("no application");
		return;
	}
	BWindow* window = new BWindow(BRect(100, 100, 399, 149), "bench", B_TITLED_WINDOW, 0);
	YTextControl* control = new YTextControl(BRect(10, 10, 290, 30), "CommandInput", NULL, NULL,
		NULL, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE, true, true);
	char entry[64];
	for (int32 i = 0; i < kEntries - 1; i++) {
		snprintf(entry, sizeof(entry), "command %05d with arguments", int(i));
		control->AddAutoText(new BString(entry));
	}
	control->AddAutoText(new BString("zz completed at the far end of the list, wide"));
	window->AddChild(control);
	window->Show();
	desktop.Click(BPoint(390, 140));
	window->Lock();
	control->MakeFocus(true);
	window->Unlock();
	desktop.WaitIdle();

	auto typeStart = [&] {
		window->Lock();
		control->SetText("zz");
		control->TextView()->Select(2, 2);
		window->Unlock();
	};
	BPoint probe;
	typeStart();
	desktop.PressKey(" ");
	if (!desktop.WaitFor([&] { return FindInk(desktop, window, &probe); })) {
		state.SkipWithError("the completion never showed");
		return;
	}

	std::vector<double> latencies;
	for (auto _ : state) {
		state.PauseTiming();
		typeStart();
		desktop.WaitFor([&] { return !IsInk(desktop, window, probe); });
		state.ResumeTiming();

		const bigtime_t elapsed = KeyLatency::Time(desktop, " ",
			[&] { return IsInk(desktop, window, probe); });
		if (elapsed < 0) {
			state.SkipWithError("the frame never showed the completion");
			break;
		}
		latencies.push_back(elapsed);
		state.SetIterationTime(elapsed / 1e6);
	}
	KeyLatency::Report(state, latencies);
}

}

BENCHMARK(BM_CompletingKeyToPresentedFrame)->UseManualTime()->Iterations(300)
	->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
