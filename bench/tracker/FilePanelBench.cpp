// A folder of 10,000 entries in the open panel: reading and sorting it, and reading it up to the
// panel's first frame on the headless desktop. Goal: the first frame under 50 ms.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <FilePanel.h>
#include <Messenger.h>
#include <OS.h>
#include <TestDesktop.h>
#include <Window.h>

#include "FolderListing.h"

namespace {

constexpr int kEntries = 10000;

// A temporary folder with kEntries files (one in ten a folder), removed at the end.
class BigFolder {
public:
	BigFolder()
	{
		char pattern[] = "/tmp/bench-panel-XXXXXX";
		fRoot = mkdtemp(pattern);
		mkdir((fRoot + "/big").c_str(), 0755);
		mkdir((fRoot + "/empty").c_str(), 0755);
		for (int index = 0; index < kEntries; index++) {
			std::string path = fRoot + "/big/entry " + std::to_string(index * 7919 % kEntries);
			if (index % 10 == 0)
				mkdir(path.c_str(), 0755);
			else if (FILE* file = std::fopen((path + ".txt").c_str(), "w"))
				std::fclose(file);
		}
	}

	~BigFolder() { std::filesystem::remove_all(fRoot); }

	std::string Big() const { return fRoot + "/big"; }
	std::string Empty() const { return fRoot + "/empty"; }

private:
	std::string fRoot;
};


void
BM_ReadFolder(benchmark::State& state)
{
	BigFolder folder;
	for (auto _ : state) {
		FolderListing listing;
		listing.Read(folder.Big().c_str(), false);
		benchmark::DoNotOptimize(listing.Entries().size());
	}
}


// From asking the panel for the folder to the moment its window has drawn and presented it.
void
BM_FolderToFirstFrame(benchmark::State& state)
{
	BigFolder folder;
	TestDesktop desktop;
	if (!desktop.StartApplication()) {
		state.SkipWithError("no application");
		return;
	}
	BFilePanel panel;
	panel.Show();
	desktop.WaitIdle();
	for (auto _ : state) {
		panel.SetPanelDirectory(folder.Empty().c_str());
		desktop.WaitIdle();
		bigtime_t start = system_time();
		panel.SetPanelDirectory(folder.Big().c_str());
		if (!desktop.WaitIdle()) {
			state.SkipWithError("the panel did not settle");
			break;
		}
		state.SetIterationTime((system_time() - start) / 1e6);
	}
}

}

BENCHMARK(BM_ReadFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderToFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
