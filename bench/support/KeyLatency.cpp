/*
 * Measures by polling without sleeping, and takes percentiles by index from a sorted copy.
 */
#include "KeyLatency.h"

#include <algorithm>

#include <TestDesktop.h>

bigtime_t KeyLatency::Time(TestDesktop& desktop, const char* key,
	const std::function<bool()>& shows)
{
	const bigtime_t start = system_time();
	desktop.PressKey(key);
	const bigtime_t deadline = start + 1000000;
	while (!shows() && system_time() < deadline)
		;
	const bigtime_t elapsed = system_time() - start;
	// A frame first seen by this last call still counts.
	return shows() ? elapsed : -1;
}

void KeyLatency::Report(benchmark::State& state, std::vector<double> latencies)
{
	if (latencies.empty())
		return;
	std::sort(latencies.begin(), latencies.end());
	state.counters["median_us"] = latencies[latencies.size() / 2];
	// With 300 latencies this is index 297, the 298th smallest.
	state.counters["p99_us"] = latencies[std::min(latencies.size() - 1,
		latencies.size() * 99 / 100)];
}
