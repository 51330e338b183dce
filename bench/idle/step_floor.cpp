// The least a program animating a few pixels every 10 ms on X costs: a thread that wakes at each
// step and puts a 3 x 3 area of a mapped window's image to the server. With "handoff" the waking
// thread only tells a second thread, which polls the X connection beside an eventfd and does the
// put, as a toolkit whose one thread talks to the server does. The idle benchmark measures it
// beside tamblet's focused window. It runs until it is ended.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

const int kWidth = 320;
const int kHeight = 70;
const long kStep = 10000000;

struct Canvas {
	Display* display;
	Window window;
	GC gc;
	XImage* image;
	int step = 0;
};

void
PutStep(Canvas& canvas)
{
	canvas.step++;
	for (int y = 0; y < 3; y++) {
		for (int x = 0; x < 3; x++)
			XPutPixel(canvas.image, x, y, 0xff6400 + (canvas.step & 0xff));
	}
	XPutImage(canvas.display, canvas.window, canvas.gc, canvas.image, 0, 0, canvas.step % kWidth, 0,
		3, 3);
	XFlush(canvas.display);
}

void
NextStep(timespec& next)
{
	next.tv_nsec += kStep;
	if (next.tv_nsec >= 1000000000) {
		next.tv_sec++;
		next.tv_nsec -= 1000000000;
	}
	clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

}

int
main(int argc, char** argv)
{
	const bool handoff = argc > 1 && std::strcmp(argv[1], "handoff") == 0;
	Canvas canvas;
	canvas.display = XOpenDisplay(nullptr);
	if (canvas.display == nullptr) {
		std::fprintf(stderr, "bench_step_floor: no display\n");
		return 1;
	}
	const int number = DefaultScreen(canvas.display);
	canvas.window = XCreateSimpleWindow(canvas.display, RootWindow(canvas.display, number), 0, 0,
		kWidth, kHeight, 0, 0, WhitePixel(canvas.display, number));
	XStoreName(canvas.display, canvas.window, "step floor");
	XMapWindow(canvas.display, canvas.window);
	canvas.gc = XCreateGC(canvas.display, canvas.window, 0, nullptr);
	std::vector<char> pixels(kWidth * kHeight * 4);
	canvas.image = XCreateImage(canvas.display, DefaultVisual(canvas.display, number), 24, ZPixmap,
		0, pixels.data(), kWidth, kHeight, 32, kWidth * 4);
	XSync(canvas.display, False);

	const int wake = eventfd(0, EFD_NONBLOCK);
	if (handoff) {
		std::thread([&canvas, wake] {
			const int connection = ConnectionNumber(canvas.display);
			for (;;) {
				pollfd fds[2] = {{connection, POLLIN, 0}, {wake, POLLIN, 0}};
				poll(fds, 2, -1);
				uint64_t count;
				if (read(wake, &count, sizeof(count)) == sizeof(count))
					PutStep(canvas);
				while (XPending(canvas.display) > 0) {
					XEvent event;
					XNextEvent(canvas.display, &event);
				}
			}
		}).detach();
	}
	timespec next;
	clock_gettime(CLOCK_MONOTONIC, &next);
	for (;;) {
		NextStep(next);
		if (!handoff) {
			PutStep(canvas);
			continue;
		}
		const uint64_t one = 1;
		if (write(wake, &one, sizeof(one)) != sizeof(one))
			return 1;
	}
}
