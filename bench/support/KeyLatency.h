// Times a key on the headless desktop from its press to the presented frame that shows it, and
// reports a run of such times as a benchmark's median and 99th percentile.
#ifndef BENCH_KEY_LATENCY_H
#define BENCH_KEY_LATENCY_H

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include <OS.h>

class TestDesktop;

class KeyLatency {
public:
	// Presses key and polls shows() (which reads a pixel or two) until it holds, for at most a
	// second: the microseconds from the press, or -1 when the frame never came.
	static bigtime_t Time(TestDesktop& desktop, const char* key,
		const std::function<bool()>& shows);
	// Sets the counters "median_us" and "p99_us"; nothing when there are no latencies.
	static void Report(benchmark::State& state, std::vector<double> latencies);
};

#endif
