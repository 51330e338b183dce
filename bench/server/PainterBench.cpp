// Costs of drawing a window's frame: fills, lines, text, and presenting the pixels.
#include <benchmark/benchmark.h>

#include <HeadlessBackend.h>
#include <Painter.h>
#include <ServerFont.h>

namespace {

// Frees every event it is handed, so those the backend raises for the window in BM_PresentHeadless
// are dropped without leaking.
class NullListener : public BackendListener {
public:
	void BackendEvent(BMessage* event) override { delete event; }
};

// An item here is a pixel, which makes the rates of the three sizes comparable. BRect edges are
// inclusive, so side 16 fills 0 to 15 both ways and counts 256 items per iteration.
void BM_FillRect(benchmark::State& state)
{
	const int32 side = int32(state.range(0));
	Painter painter(512, 512);
	painter.SetHighColor(rgb_color{10, 20, 30, 255});
	for (auto _ : state)
		painter.FillRect(BRect(0, 0, side - 1, side - 1));
	state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FillRect)->Arg(16)->Arg(128)->Arg(512);

// Covers the same 128 by 128 pixels as BM_FillRect's middle size, so the two rates show what the
// pattern costs.
void BM_FillRectPattern(benchmark::State& state)
{
	Painter painter(512, 512);
	for (auto _ : state)
		painter.FillRect(BRect(0, 0, 127, 127), B_MIXED_COLORS);
	state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_FillRectPattern);

// Argument 0 draws a horizontal line at y 10, argument 1 a slanted one down to (400, 300). An item
// is a whole line, whatever its length.
void BM_StrokeLine(benchmark::State& state)
{
	Painter painter(512, 512);
	const bool diagonal = state.range(0) != 0;
	for (auto _ : state)
		painter.StrokeLine(BPoint(0, 10), BPoint(400, diagonal ? 300 : 10));
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeLine)->Arg(0)->Arg(1);

void BM_StrokeRoundRect(benchmark::State& state)
{
	Painter painter(512, 512);
	for (auto _ : state)
		painter.StrokeRoundRect(BRect(0, 0, 300, 22), 3, 3);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeRoundRect);

void BM_DrawString(benchmark::State& state)
{
	Painter painter(800, 40);
	const ServerFont font;
	const char* line = "Working... ls -la /boot/home/config/settings | grep Tamblet";
	for (auto _ : state)
		painter.DrawString(line, -1, BPoint(2, 20), font);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawString);

void BM_StringWidth(benchmark::State& state)
{
	const ServerFont font;
	const std::string text(255, 'x');
	for (auto _ : state)
		benchmark::DoNotOptimize(font.StringWidth(text.c_str(), int32(text.size())));
	state.SetBytesProcessed(state.iterations() * 255);
}
BENCHMARK(BM_StringWidth);

// Nothing is drawn into the painter, and the single dirty rectangle spans the full 500 by 70
// pixels. At 4 bytes each, an iteration counts 140,000 bytes.
void BM_PresentHeadless(benchmark::State& state)
{
	HeadlessBackend desktop;
	NullListener listener;
	backend_window window;
	desktop.CreateWindow(BRect(0, 0, 499, 69), "bench", ServerLook::kTitled, ServerFeel::kNormal,
		0, kServerAllWorkspaces, &listener, &window);
	Painter painter(500, 70);
	const BRect dirty(0, 0, 499, 69);
	for (auto _ : state)
		desktop.Present(window, painter.Bits(), painter.BytesPerRow(), 500, 70, &dirty, 1);
	state.SetBytesProcessed(state.iterations() * 500 * 70 * 4);
}
BENCHMARK(BM_PresentHeadless);

} // namespace
