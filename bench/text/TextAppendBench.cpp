// Appends text the way an output window does: in chunks of at most 255 bytes, the window locked
// around each one, scrolled to the end, while the window's thread redraws in between.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <ScrollBar.h>
#include <ScrollView.h>
#include <TestDesktop.h>
#include <TextView.h>
#include <Window.h>

namespace {

TestDesktop&
Desktop()
{
	static std::unique_ptr<TestDesktop> desktop = [] {
		setenv("KIT_BACKEND", "headless", 1);
		auto made = std::make_unique<TestDesktop>();
		made->StartApplication();
		return made;
	}();
	return *desktop;
}

// Words of varied length with a line feed now and then, as a listing or a log gives.
std::string
ProseOfSize(size_t size)
{
	static const char* const kWords[] = {"drwxr-xr-x", "output", "of", "a", "command",
		"/usr/share/doc/package", "12345", "with", "some", "longer", "lines", "wrapping"};
	std::string text;
	for (size_t i = 0; text.size() < size; i++) {
		text += kWords[(i * 7 + i / 3) % 12];
		text += i % 17 == 16 ? '\n' : ' ';
	}
	text.resize(size);
	return text;
}

std::string
SeqOutput(int32 count)
{
	std::string text;
	for (int32 i = 1; i <= count; i++)
		text += std::to_string(i) + "\n";
	return text;
}

// fgets hands over one line or at most 255 bytes of it.
void
AppendAsPipeChunks(BWindow* window, BTextView* view, const std::string& text)
{
	size_t at = 0;
	while (at < text.size()) {
		size_t end = text.find('\n', at);
		end = end == std::string::npos ? text.size() : end + 1;
		end = std::min(end, at + 255);
		window->Lock();
		view->Insert(view->TextLength(), text.data() + at, int32(end - at));
		view->ScrollToOffset(view->TextLength());
		window->Unlock();
		at = end;
	}
}

void
RunAppend(benchmark::State& state, const std::string& text)
{
	TestDesktop& desktop = Desktop();
	for (auto _ : state) {
		state.PauseTiming();
		BWindow* window = new BWindow(BRect(50, 50, 649, 449), "output", B_DOCUMENT_WINDOW, 0);
		BRect frame = window->Bounds();
		frame.right -= B_V_SCROLL_BAR_WIDTH;
		BTextView* view = new BTextView(frame, "tview",
			BRect(0, 0, frame.Width(), frame.Height()), B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		view->SetFontAndColor(be_fixed_font);
		view->MakeEditable(false);
		view->SetWordWrap(true);
		window->AddChild(new BScrollView("scroll_view", view, B_FOLLOW_ALL_SIDES, 0, false,
			true));
		window->Show();
		desktop.WaitIdle();
		state.ResumeTiming();

		AppendAsPipeChunks(window, view, text);
		desktop.WaitIdle();

		state.PauseTiming();
		window->Lock();
		state.counters["lines"] = view->CountLines();
		window->Quit();
		desktop.WaitIdle();
		state.ResumeTiming();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void
BM_AppendProse(benchmark::State& state)
{
	RunAppend(state, ProseOfSize(size_t(state.range(0))));
}

void
BM_AppendSeq(benchmark::State& state)
{
	RunAppend(state, SeqOutput(int32(state.range(0))));
}

}

BENCHMARK(BM_AppendProse)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)
	->Iterations(2)->UseRealTime();
BENCHMARK(BM_AppendSeq)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2)
	->UseRealTime();
