// A command field holding one very long line, on the headless desktop:
// - BM_KeyToFrameIn180KB: from a key typed at the start of 180 KB of text to the presented frame
//   that shows it (goal: under 16 ms);
// - BM_IdleWith20000Paths: the share of a core the process uses while a field holding the quoted
//   paths of a 20,000-file drop (about 1 MB) sits focused in an active window, its caret blinking
//   and its focus animation running (goal: far from a whole core).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include <OS.h>
#include <String.h>
#include <TestDesktop.h>
#include <Window.h>
#include <YTextControl.h>
#include <YTextView.h>

#include "KeyLatency.h"

namespace {

const char kBackspace[] = {B_BACKSPACE, 0};

struct Field {
	BWindow* window;
	YTextControl* control;
};

// A focused field in an active window holding text, its caret at the end.
Field
ShowField(TestDesktop& desktop, const std::string& text)
{
	Field field;
	field.window = new BWindow(BRect(100, 100, 399, 149), "bench", B_TITLED_WINDOW, 0);
	field.control = new YTextControl(BRect(10, 10, 290, 30), "CommandInput", NULL, NULL, NULL,
		B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE, true, true);
	field.window->AddChild(field.control);
	field.window->Show();
	desktop.Click(BPoint(390, 140));
	field.window->Lock();
	field.control->MakeFocus(true);
	field.control->AppendText(text.c_str());
	field.window->Unlock();
	desktop.WaitIdle();
	return field;
}

// Ink of an "M" typed before a run of dots reaches above the dots' height, at the field's left.
bool
ShowsCapital(TestDesktop& desktop, Field& field)
{
	for (float x = 19; x < 24; x++) {
		for (float y = 15; y < 21; y++) {
			if (desktop.WindowPixel(field.window, BPoint(x, y)).red < 128)
				return true;
		}
	}
	return false;
}

void
BM_KeyToFrameIn180KB(benchmark::State& state)
{
	TestDesktop desktop;
	if (!desktop.StartApplication()) {
		state.SkipWithError("no application");
		return;
	}
	// Typing at the start of the line moves every character after it: the worst case for the
	// layout, and the view stays scrolled to the left, where the key shows.
	Field field = ShowField(desktop, std::string(180 * 1024, '.'));
	field.window->Lock();
	field.control->TextView()->Select(0, 0);
	field.control->TextView()->ScrollToOffset(0);
	field.window->Unlock();
	desktop.WaitIdle();
	if (ShowsCapital(desktop, field)) {
		state.SkipWithError("ink where the key is to show");
		return;
	}
	std::vector<double> latencies;
	bool capital = false;
	for (auto _ : state) {
		capital = !capital;
		const bigtime_t elapsed = KeyLatency::Time(desktop, capital ? "M" : kBackspace,
			[&] { return ShowsCapital(desktop, field) == capital; });
		if (elapsed < 0) {
			state.SkipWithError("the frame never showed the key");
			break;
		}
		latencies.push_back(elapsed);
		state.SetIterationTime(elapsed / 1e6);
	}
	KeyLatency::Report(state, latencies);
}

bigtime_t
ProcessCpuTime()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return bigtime_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000
		+ usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void
BM_IdleWith20000Paths(benchmark::State& state)
{
	TestDesktop desktop;
	if (!desktop.StartApplication()) {
		state.SkipWithError("no application");
		return;
	}
	std::string paths;
	for (int i = 0; i < 20000; i++)
		paths += "\"/home/user/photos/2026/holiday/picture-" + std::to_string(i) + ".jpg\" ";
	Field field = ShowField(desktop, paths);
	double share = 0;
	for (auto _ : state) {
		const bigtime_t cpu = ProcessCpuTime();
		const bigtime_t start = system_time();
		snooze(2000000);
		share = double(ProcessCpuTime() - cpu) / double(system_time() - start);
		state.SetIterationTime(2.0);
	}
	state.counters["cpu_percent"] = 100 * share;
}

}

BENCHMARK(BM_KeyToFrameIn180KB)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWith20000Paths)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
