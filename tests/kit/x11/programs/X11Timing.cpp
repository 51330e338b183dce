// Measures the X11 backend on a private Xvfb: time from creating a window to its first frame on the
// X server (beside a bare Xlib window as the reference), and the cost of presenting a 320x70
// window. Single-threaded apart from the backend's own thread. Usage: x11_timing [ROUNDS]
#include "../support/RecordingListener.h"
#include "../support/XServer.h"

#include <String.h>
#include <X11Backend.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 320;
constexpr int kHeight = 70;
constexpr unsigned long kColour = 0x3366cc;

double Milliseconds(Clock::duration duration)
{
	return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values,
// so with 20 rounds the eleventh smallest. There must be at least one value.
double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// Polls the screen from the test's own connection until the window's last pixel shows the colour.
bool WaitForFrame(const XServer& server, int x, int y)
{
	// Polls without sleeping, so the measured time is not rounded up to a sleep interval. After
	// three seconds the frame counts as missing.
	auto deadline = Clock::now() + std::chrono::seconds(3);
	while (Clock::now() < deadline) {
		if (server.ScreenPixel(x, y) == kColour)
			return true;
	}
	return false;
}

double BackendFirstFrame(const XServer& server, X11Backend& backend, int round)
{
	std::vector<uint32> pixels(kWidth * kHeight, 0xff000000 | kColour);
	RecordingListener listener;
	int x = 10 + (round % 5) * 100;
	BRect frame(x, 300, x + kWidth - 1, 300 + kHeight - 1);
	BRect all(0, 0, kWidth - 1, kHeight - 1);
	auto start = Clock::now();
	backend_window window = 0;
	backend.CreateWindow(frame, "timing", ServerLook::kTitled, ServerFeel::kNormal, 0, 1, &listener,
		&window);
	backend.Show(window);
	backend.Present(window, pixels.data(), kWidth * 4, kWidth, kHeight, &all, 1);
	bool shown = WaitForFrame(server, x + kWidth - 1, 300 + kHeight - 1);
	auto elapsed = Clock::now() - start;
	backend.DestroyWindow(window);
	backend.Sync(1000000);
	server.ScreenPixel(0, 0);
	return shown ? Milliseconds(elapsed) : -1;
}

double BareFirstFrame(const XServer& server, int round)
{
	Display* display = XOpenDisplay(server.Name().c_str());
	int screen = DefaultScreen(display);
	int x = 10 + (round % 5) * 100;
	std::vector<uint32> pixels(kWidth * kHeight, 0xff000000 | kColour);
	auto start = Clock::now();
	Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, 500,
		kWidth, kHeight, 0, 0, 0);
	XSelectInput(display, window, ExposureMask);
	XMapWindow(display, window);
	XEvent event;
	XWindowEvent(display, window, ExposureMask, &event);
	XImage* image = XCreateImage(display, DefaultVisual(display, screen),
		DefaultDepth(display, screen), ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), kWidth,
		kHeight, 32, 0);
	XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
	XFlush(display);
	bool shown = WaitForFrame(server, x + kWidth - 1, 500 + kHeight - 1);
	auto elapsed = Clock::now() - start;
	image->data = nullptr;
	XDestroyImage(image);
	XCloseDisplay(display);
	return shown ? Milliseconds(elapsed) : -1;
}

void PresentCost(X11Backend& backend, int rounds)
{
	RecordingListener listener;
	backend_window window = 0;
	backend.CreateWindow(BRect(10, 10, 10 + kWidth - 1, 10 + kHeight - 1), "present",
		ServerLook::kTitled, ServerFeel::kNormal, 0, 1, &listener, &window);
	backend.Show(window);
	backend.Sync(1000000);
	std::vector<uint32> pixels(kWidth * kHeight);
	BRect all(0, 0, kWidth - 1, kHeight - 1);
	BRect line(4, 30, 300, 45);
	for (const auto& [name, dirty] :
		{std::pair{"whole window", all}, std::pair{"one text line", line}}) {
		double callTotal = 0;
		auto start = Clock::now();
		for (int i = 0; i < rounds; i++) {
			std::fill(pixels.begin(), pixels.end(),
				0xff000000u | static_cast<uint32>(i * 2654435761u));
			auto before = Clock::now();
			backend.Present(window, pixels.data(), kWidth * 4, kWidth, kHeight, &dirty, 1);
			callTotal += Milliseconds(Clock::now() - before);
			// One frame at a time, as a window redraws: the next frame waits until this one is on
			// the server.
			backend.Sync(1000000);
		}
		double total = Milliseconds(Clock::now() - start);
		std::printf("present %-14s: %.1f us in the caller, %.1f us until on the X server"
			" (%d frames)\n",
			name, callTotal * 1000 / rounds, total * 1000 / rounds, rounds);
	}
	backend.DestroyWindow(window);
}

}

int main(int argc, char** argv)
{
	int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
	XServer server(false);
	if (!server.Running()) {
		std::fprintf(stderr, "x11_timing: Xvfb did not start\n");
		return 1;
	}
	BString error;
	auto start = Clock::now();
	X11Backend* backend = X11Backend::Open(server.Name().c_str(), &error);
	if (backend == nullptr) {
		std::fprintf(stderr, "x11_timing: %s\n", error.String());
		return 1;
	}
	std::printf("open backend: %.2f ms (shared memory: %s)\n", Milliseconds(Clock::now() - start),
		backend->SharedMemory() ? "yes" : "no");
	std::vector<double> ours, bare;
	for (int i = 0; i < rounds; i++) {
		ours.push_back(BackendFirstFrame(server, *backend, i));
		bare.push_back(BareFirstFrame(server, i));
	}
	std::printf("create to first frame, median of %d: backend %.2f ms, bare Xlib window %.2f ms"
		"\n", rounds, Median(ours), Median(bare));
	PresentCost(*backend, rounds * 50);
	delete backend;
	return 0;
}
