// From handing the command to an output window until its exit status reaches the shell window,
// as the shell runner does it; compare with scripts/bench-output-xterm for the same command in
// xterm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <future>
#include <memory>

#include <Message.h>
#include <TestDesktop.h>
#include <Window.h>

#include "TextWindow.h"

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

}

BENCHMARK(BM_SeqThroughOutputWindow)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3)
	->UseRealTime();
