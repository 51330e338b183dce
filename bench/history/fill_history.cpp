// Fills the settings store with COUNT history entries, each a distinct command of some 40
// bytes, and a maximum of COUNT, so that a start loads them all:
//   bench_fill_history COUNT        (the store lies in XDG_CONFIG_HOME, as the program finds it)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Preferences.h"

int
main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: bench_fill_history COUNT\n");
		return 2;
	}
	const long count = std::strtol(argv[1], nullptr, 10);
	Preferences store;
	store.Load();
	store.RemoveName("history");
	for (long i = 0; i < count; i++) {
		const std::string command = "make -C ~/projects/item" + std::to_string(i) + " test";
		store.AddString("history", command.c_str());
	}
	store.SetInt32("maxhistory", int32(count > 50 ? count : 50));
	store.Save();
	return 0;
}
