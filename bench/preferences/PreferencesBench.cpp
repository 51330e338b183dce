// Saving and loading a full settings record, as every shell window does when it closes and
// opens, with a long history.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Preferences.h"

namespace {

void
FillFullRecord(Preferences* store)
{
	store->SetBool("settings", true);
	store->SetString("version", "1.0 FirstRelease");
	store->SetRect("winsize", BRect(30, 30, 350, 100));
	store->SetString("lastcommand", "make -j8 all");
	// AddString appends, so old entries go first; otherwise filling a store twice would leave 300
	// entries instead of the 150 that maxhistory names.
	store->RemoveName("history");
	for (int i = 0; i < 150; i++)
		store->AddString("history", ("cd /home/user/projects/item" + std::to_string(i)
			+ " && make test").c_str());
	store->SetInt32("maxhistory", 150);
	const char* const flags[] = {"autoclose", "stayontop", "showstdout", "stdouttitle",
		"addamper", "bubblehelp", "wdirtitle", "saveworkdir"};
	for (const char* flag : flags)
		store->SetBool(flag, true);
	store->SetString("lastworkdir", "/home/user/projects");
	store->SetString("windowlook", "Standard");
	store->SetInt32("prefwin_tabselect", 2);
}

// Settings go to a folder of the benchmark's own, never the user's.
class SettingsFolder {
public:
	SettingsFolder()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX")
			.string();
		// mkdtemp replaces the six X characters in place, so the pattern must be a writable string
		// and holds the real path afterwards.
		if (mkdtemp(pattern.data()) != nullptr)
			fPath = pattern;
		setenv("XDG_CONFIG_HOME", fPath.c_str(), 1);
	}
	~SettingsFolder()
	{
		// With an error code remove_all reports a failed removal there instead of throwing, which
		// would end the process from a destructor.
		std::error_code ignored;
		std::filesystem::remove_all(fPath, ignored);
	}

private:
	std::string fPath;
};

void
BM_SaveThenLoad150History(benchmark::State& state)
{
	// Declared before the stores, so the variable is set before they are constructed and the
	// folder is removed only after they are gone.
	SettingsFolder folder;
	Preferences store;
	FillFullRecord(&store);
	for (auto _ : state) {
		store.Save();
		Preferences loaded;
		benchmark::DoNotOptimize(loaded.CountNames(B_ANY_TYPE));
	}
	// Counts one flattened record per pass, although the pass also times the second store.
	state.SetBytesProcessed(state.iterations() * store.FlattenedSize());
}
BENCHMARK(BM_SaveThenLoad150History)->Unit(benchmark::kMicrosecond);

void
BM_Load150History(benchmark::State& state)
{
	SettingsFolder folder;
	Preferences store;
	FillFullRecord(&store);
	// Written once before the loop, so that no pass pays for saving.
	store.Save();
	for (auto _ : state) {
		Preferences loaded;
		benchmark::DoNotOptimize(loaded.CountNames(B_ANY_TYPE));
	}
}
BENCHMARK(BM_Load150History)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
