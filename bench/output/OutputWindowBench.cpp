// From handing the command to an output window until its exit status reaches the shell window,
// as the shell runner does it; compare with scripts/bench-output-xterm for the same command in
// xterm.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include <Message.h>
#include <OS.h>
#include <TextView.h>
#include <TestDesktop.h>
#include <Window.h>

#include "TextWindow.h"

namespace {

// One malloc arena for all threads, as every program of the kit runs with, set before any thread
// starts: the resident sizes measured are then those the program would have.
const int kOneArena = mallopt(M_ARENA_MAX, 1);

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

// Stands for the shell window: tells when the exit status arrives.
class StatusTaker : public BWindow {
public:
	StatusTaker()
		:
		BWindow(BRect(30, 30, 349, 99), "shell", B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kMsgStatusReport && !fReported) {
			fReported = true;
			fStatus.set_value();
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::future<void> Reported() { return fStatus.get_future(); }

private:
	bool fReported = false;
	std::promise<void> fStatus;
};

void
BM_SeqThroughOutputWindow(benchmark::State& state)
{
	TestDesktop& desktop = Desktop();
	BString command("cd /tmp; seq 1 ");
	command << int32(state.range(0)) << " 2>&1";
	for (auto _ : state) {
		StatusTaker* shell = new StatusTaker;
		std::future<void> reported = shell->Reported();
		shell->Show();
		desktop.WaitIdle();

		shell->Lock();
		TextWin* output = new TextWin(BRect(10, 10, 10, 10), "seq", shell);
		shell->Unlock();
		BMessage run(kMsgShellProcess);
		run.AddString("command", command.String());
		output->PostMessage(&run);
		reported.wait_for(std::chrono::seconds(120));

		state.PauseTiming();
		desktop.WaitIdle();
		if (output->Lock())
			output->Quit();
		if (shell->Lock())
			shell->Quit();
		desktop.WaitIdle();
		state.ResumeTiming();
	}
}

long
ResidentKilobytes()
{
	FILE* status = std::fopen("/proc/self/status", "r");
	if (status == NULL)
		return 0;
	char line[256];
	long kilobytes = 0;
	while (std::fgets(line, sizeof(line), status) != NULL) {
		if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1)
			break;
	}
	std::fclose(status);
	return kilobytes;
}

// Resident memory of a command's output in the output window: once all of it is shown, and after
// the window has closed, against before it opened; and the rate it is read and shown at. Then a
// jump to every tenth of the text and back, each drawn at once, timed as the scroll.
void
BM_OutputWindowMemory(benchmark::State& state, const char* command, double textBytes)
{
	TestDesktop& desktop = Desktop();
	StatusTaker* shell = new StatusTaker;
	std::future<void> reported = shell->Reported();
	shell->Show();
	// A shell window has loaded the fixed face before any output window opens: its OK button and
	// command field use it.
	be_fixed_font->StringWidth("M");
	desktop.WaitIdle();
	const long before = ResidentKilobytes();
	long shown = 0;
	double seconds = 0;
	double scrollMs = 0;
	for (auto _ : state) {
		shell->Lock();
		TextWin* output = new TextWin(BRect(10, 10, 10, 10), "output", shell);
		shell->Unlock();
		BMessage run(kMsgShellProcess);
		run.AddString("command", command);
		const bigtime_t start = system_time();
		output->PostMessage(&run);
		reported.wait_for(std::chrono::seconds(600));
		desktop.WaitIdle();
		seconds = (system_time() - start) / 1e6;
		shown = ResidentKilobytes();

		BTextView* text = static_cast<BTextView*>(output->FindView("tview"));
		const bigtime_t scrollStart = system_time();
		const int jumps = 20;
		for (int i = 0; i < jumps; i++) {
			output->Lock();
			text->ScrollToOffset(int32(text->TextLength() / 10.0 * (i % 10)));
			output->UpdateIfNeeded();
			output->Unlock();
		}
		scrollMs = (system_time() - scrollStart) / 1e3 / jumps;

		if (output->Lock())
			output->Quit();
		desktop.WaitIdle();
		snooze(200000);
	}
	const long after = ResidentKilobytes();
	if (shell->Lock())
		shell->Quit();
	state.counters["text_MB"] = textBytes / 1e6;
	state.counters["shown_over_text"] = (shown - before) * 1024.0 / textBytes;
	state.counters["closed_minus_before_MB"] = (after - before) / 1024.0;
	state.counters["MB_per_s"] = textBytes / 1e6 / seconds;
	state.counters["jump_ms"] = scrollMs;
}

}

BENCHMARK_CAPTURE(BM_OutputWindowMemory, seq_2000000, "cd /tmp; seq 1 2000000 2>&1", 14888896.0)
	->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_OutputWindowMemory, two_byte_lines_200MB,
	"cd /tmp; yes | head -c 200M 2>&1", 209715200.0)
	->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SeqThroughOutputWindow)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3)
	->UseRealTime();
