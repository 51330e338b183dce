// Flattening and reading back a record shaped like the settings file. Single-threaded.
#include <Message.h>

#include <string>

#include <benchmark/benchmark.h>

namespace {

// Equals the literal maxhistory in SettingsRecord; change both together to keep the history
// exactly full.
constexpr int32 kHistoryEntries = 150;

// Commands of the lengths people type: short ones, paths, and the odd long pipeline.
std::string
HistoryCommand(int32 index)
{
	static const char* const kCommands[] = {
		"ls -la",
		"cd ~/projects/tamblet",
		"make -j8 && ./build/bin/tamblet",
		"grep -rn \"BMessage\" kit/ | sort | uniq -c | sort -rn | head -20",
		"git status",
		"vim ~/.config/Tamblet_settings",
		"find . -name '*.cpp' -newer CMakeLists.txt",
	};
	// The index keeps entries distinct although the seven commands repeat: entries 0 and 7 are
	// both "ls -la", but end in #0 and #7.
	return std::string(kCommands[index % 7]) + " #" + std::to_string(index);
}

BMessage
SettingsRecord()
{
	BMessage settings('pref');
	settings.AddBool("settings", true);
	settings.AddString("version", "1.0 FirstRelease");
	settings.AddRect("winsize", BRect(30, 30, 350, 100));
	settings.AddString("lastcommand", "make -j8 && ./build/bin/tamblet");
	for (int32 i = 0; i < kHistoryEntries; i++)
		settings.AddString("history", HistoryCommand(i).c_str());
	settings.AddInt32("maxhistory", 150);
	// BM_ReadSettingsFields asks for these same eight names, so a flag renamed here must be
	// renamed there too.
	for (const char* flag : { "autoclose", "stayontop", "showstdout", "stdouttitle", "addamper",
			"bubblehelp", "wdirtitle", "saveworkdir" })
		settings.AddBool(flag, true);
	settings.AddString("lastworkdir", "/home/user/projects/tamblet");
	settings.AddString("windowlook", "Standard");
	settings.AddInt32("prefwin_tabselect", 0);
	return settings;
}

void
BM_FlattenSettings(benchmark::State& state)
{
	BMessage settings = SettingsRecord();
	// Sized once, before the loop, so that the timing covers writing the record and not allocating
	// its buffer.
	std::string buffer(static_cast<size_t>(settings.FlattenedSize()), '\0');
	for (auto _ : state) {
		settings.Flatten(buffer.data(), static_cast<ssize_t>(buffer.size()));
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_FlattenSettings);

void
BM_UnflattenSettings(benchmark::State& state)
{
	BMessage settings = SettingsRecord();
	std::string buffer(static_cast<size_t>(settings.FlattenedSize()), '\0');
	settings.Flatten(buffer.data(), static_cast<ssize_t>(buffer.size()));
	for (auto _ : state) {
		BMessage loaded;
		benchmark::DoNotOptimize(
			loaded.Unflatten(buffer.data(), static_cast<ssize_t>(buffer.size())));
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
	state.counters["record_bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_UnflattenSettings);

// What a shell window does when it opens: read the options and walk the history.
void
BM_ReadSettingsFields(benchmark::State& state)
{
	// Built outside the loop, so only the lookups are timed.
	BMessage settings = SettingsRecord();
	for (auto _ : state) {
		// The 50 would count only if the field were missing. Here total starts at 150, and the
		// eight true flags bring it to 158 before the history is added.
		int32 total = settings.GetInt32("maxhistory", 50);
		for (const char* flag : { "autoclose", "stayontop", "showstdout", "stdouttitle",
				"addamper", "bubblehelp", "wdirtitle", "saveworkdir" })
			total += settings.GetBool(flag) ? 1 : 0;
		const char* command;
		// The walk needs no count: it ends at the first index that FindString cannot deliver,
		// which is 150 for entries 0 to 149.
		for (int32 i = 0; settings.FindString("history", i, &command) == B_OK; i++)
			total += command[0];
		// Every value read flows into total, and using total here keeps the compiler from dropping
		// the lookups.
		benchmark::DoNotOptimize(total);
	}
}
BENCHMARK(BM_ReadSettingsFields);

} // namespace
