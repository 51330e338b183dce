// Starts a program and reports when its first frame is on the X server: the first moment one of
// its mapped top-level windows holds more than one colour, which no window background alone gives.
// The same rule holds for every program measured, whatever toolkit it uses. A damage object on the
// root window sees any drawing on the screen, so drawing done before the probe has found the
// program's window is not missed. Windows are told apart by the process that owns their X client.
//
//   bench_first_frame [--input FILE] [--settle MS] [--timeout MS] [--owner PID] [--shot FILE]
//                     -- PROGRAM [ARG...]
//
// Prints one line: milliseconds from the start to the first window created, to the first window
// mapped and to the first frame, and the program's peak and current resident size after settling.
// With --owner the window watched for is a new one of the running process PID, which the program
// asks to open (a second start handing over to the first): the line then gives the times to the
// new window's frame and to the program's end, and the program is not stopped. With --shot the
// window's pixels at the first frame are written to FILE (binary PPM), to compare frames.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Options {
	std::string input = "/dev/null";
	int settleMs = 300;
	int timeoutMs = 10000;
	pid_t owner = -1;
	std::string shot;
	std::vector<char*> command;
};

struct Timeline {
	double created = -1;
	double mapped = -1;
	double frame = -1;
};

struct Probe {
	Display* display = nullptr;
	Window root = None;
	int damageEvent = 0;
	pid_t child = -1;
	// Whose windows count: the child's, or those of the process it hands over to.
	pid_t owner = -1;
	std::string shot;
	double ended = -1;
	timespec start{};
	std::vector<Window> windows;
	Timeline timeline;
};

int
IgnoreErrors(Display*, XErrorEvent*)
{
	// The program's windows come and go under the probe; a window gone between two requests is
	// not a fault of the measurement.
	return 0;
}

double
MillisecondsSince(const timespec& start)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (now.tv_sec - start.tv_sec) * 1e3 + (now.tv_nsec - start.tv_nsec) / 1e6;
}

bool
ParseOptions(int argc, char** argv, Options& options)
{
	int at = 1;
	for (; at < argc && std::strcmp(argv[at], "--") != 0; at++) {
		if (at + 1 >= argc)
			return false;
		if (std::strcmp(argv[at], "--input") == 0)
			options.input = argv[++at];
		else if (std::strcmp(argv[at], "--settle") == 0)
			options.settleMs = std::atoi(argv[++at]);
		else if (std::strcmp(argv[at], "--timeout") == 0)
			options.timeoutMs = std::atoi(argv[++at]);
		else if (std::strcmp(argv[at], "--owner") == 0)
			options.owner = std::atoi(argv[++at]);
		else if (std::strcmp(argv[at], "--shot") == 0)
			options.shot = argv[++at];
		else
			return false;
	}
	for (at++; at < argc; at++)
		options.command.push_back(argv[at]);
	options.command.push_back(nullptr);
	return options.command.size() > 1;
}

pid_t
OwnerOf(Display* display, Window window)
{
	XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
	long count = 0;
	XResClientIdValue* values = nullptr;
	if (XResQueryClientIds(display, 1, &query, &count, &values) != Success)
		return -1;
	pid_t owner = -1;
	for (long i = 0; i < count && owner < 0; i++)
		owner = XResGetClientPid(&values[i]);
	XResClientIdsDestroy(count, values);
	return owner;
}

bool
IsShown(Display* display, Window window, XWindowAttributes& attributes)
{
	return XGetWindowAttributes(display, window, &attributes) != 0
		&& attributes.map_state == IsViewable;
}

bool
HoldsMoreThanOneColour(XImage* image)
{
	const unsigned long first = XGetPixel(image, 0, 0);
	for (int y = 0; y < image->height; y++) {
		for (int x = 0; x < image->width; x++) {
			if (XGetPixel(image, x, y) != first)
				return true;
		}
	}
	return false;
}

void
WritePortablePixmap(XImage* image, const std::string& path)
{
	std::ofstream file(path, std::ios::binary);
	file << "P6\n" << image->width << " " << image->height << "\n255\n";
	for (int y = 0; y < image->height; y++) {
		for (int x = 0; x < image->width; x++) {
			const unsigned long pixel = XGetPixel(image, x, y);
			const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
			file.write(rgb, 3);
		}
	}
}

bool
ShowsDrawing(Display* display, Window window, const std::string& shot)
{
	XWindowAttributes attributes;
	if (!IsShown(display, window, attributes))
		return false;
	XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
		AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	const bool drawn = HoldsMoreThanOneColour(image);
	if (drawn && !shot.empty())
		WritePortablePixmap(image, shot);
	XDestroyImage(image);
	return drawn;
}

void
CheckForFrame(Probe& probe, double at)
{
	for (Window window : probe.windows) {
		if (ShowsDrawing(probe.display, window, probe.shot)) {
			probe.timeline.frame = at;
			return;
		}
	}
}

void
NoteMapped(Probe& probe, double at)
{
	if (probe.timeline.mapped < 0)
		probe.timeline.mapped = at;
	CheckForFrame(probe, at);
}

void
AdoptIfOurs(Probe& probe, Window window, double at)
{
	if (OwnerOf(probe.display, window) != probe.owner)
		return;
	probe.windows.push_back(window);
	// After a window manager reparents the window, its map shows only on the window itself.
	XSelectInput(probe.display, window, StructureNotifyMask);
	if (probe.timeline.created < 0)
		probe.timeline.created = at;
	XWindowAttributes attributes;
	if (IsShown(probe.display, window, attributes))
		NoteMapped(probe, at);
}

bool
IsOurs(const Probe& probe, Window window)
{
	return std::find(probe.windows.begin(), probe.windows.end(), window) != probe.windows.end();
}

void
Handle(Probe& probe, XEvent& event, double at)
{
	if (event.type == probe.damageEvent + XDamageNotify) {
		XDamageSubtract(probe.display, reinterpret_cast<XDamageNotifyEvent&>(event).damage,
			None, None);
		CheckForFrame(probe, at);
	} else if (event.type == CreateNotify && event.xcreatewindow.parent == probe.root) {
		AdoptIfOurs(probe, event.xcreatewindow.window, at);
	} else if (event.type == MapNotify && IsOurs(probe, event.xmap.window)) {
		NoteMapped(probe, at);
	} else if (event.type == DestroyNotify) {
		std::erase(probe.windows, event.xdestroywindow.window);
	}
}

bool
StartProgram(Probe& probe, const Options& options)
{
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, options.input.c_str(), O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	clock_gettime(CLOCK_MONOTONIC, &probe.start);
	const int failed = posix_spawnp(&probe.child, options.command[0], &actions, nullptr,
		options.command.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return failed == 0;
}

bool
ChildRuns(Probe& probe)
{
	if (probe.ended >= 0)
		return false;
	if (waitpid(probe.child, nullptr, WNOHANG) == 0)
		return true;
	probe.ended = MillisecondsSince(probe.start);
	return false;
}

void
WaitForFrame(Probe& probe, const Options& options)
{
	const int fd = ConnectionNumber(probe.display);
	while (probe.timeline.frame < 0) {
		while (XPending(probe.display) > 0 && probe.timeline.frame < 0) {
			XEvent event;
			XNextEvent(probe.display, &event);
			Handle(probe, event, MillisecondsSince(probe.start));
		}
		const int left = options.timeoutMs - int(MillisecondsSince(probe.start));
		// A program handing over ends before the window it asked for is drawn.
		if (probe.timeline.frame >= 0 || left <= 0
			|| (!ChildRuns(probe) && probe.owner == probe.child))
			return;
		pollfd ready{fd, POLLIN, 0};
		poll(&ready, 1, std::min(left, 50));
	}
}

long
StatusField(pid_t pid, const char* field)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	const size_t length = std::strlen(field);
	while (std::getline(status, line)) {
		if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
			return std::atol(line.c_str() + length + 1);
	}
	return -1;
}

void
StopProgram(pid_t child)
{
	kill(child, SIGTERM);
	for (int tries = 0; tries < 200; tries++) {
		if (waitpid(child, nullptr, WNOHANG) == child)
			return;
		usleep(10000);
	}
	kill(child, SIGKILL);
	waitpid(child, nullptr, 0);
}

bool
OpenDisplay(Probe& probe)
{
	probe.display = XOpenDisplay(nullptr);
	if (probe.display == nullptr)
		return false;
	fcntl(ConnectionNumber(probe.display), F_SETFD, FD_CLOEXEC);
	XSetErrorHandler(IgnoreErrors);
	int damageError = 0;
	int major = 0;
	int minor = 0;
	if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError)
		|| !XResQueryVersion(probe.display, &major, &minor))
		return false;
	probe.root = DefaultRootWindow(probe.display);
	XSelectInput(probe.display, probe.root, SubstructureNotifyMask);
	XDamageCreate(probe.display, probe.root, XDamageReportNonEmpty);
	XSync(probe.display, False);
	return true;
}

// The new window's frame and the end of the program that asked for it, which is reaped here.
int
ReportHandOver(Probe& probe)
{
	while (ChildRuns(probe) && MillisecondsSince(probe.start) < 10000)
		usleep(200);
	if (probe.ended < 0) {
		kill(probe.child, SIGKILL);
		waitpid(probe.child, nullptr, 0);
	}
	XCloseDisplay(probe.display);
	if (probe.timeline.frame < 0) {
		std::printf("frame_ms=none exit_ms=%.2f\n", probe.ended);
		return 1;
	}
	std::printf("frame_ms=%.2f created_ms=%.2f mapped_ms=%.2f exit_ms=%.2f\n", probe.timeline.frame,
		probe.timeline.created, probe.timeline.mapped, probe.ended);
	return 0;
}

}


int
main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, options)) {
		std::fprintf(stderr,
			"usage: %s [--input FILE] [--settle MS] [--timeout MS] [--owner PID]"
			" -- PROGRAM [ARG...]\n",
			argv[0]);
		return 2;
	}
	Probe probe;
	if (!OpenDisplay(probe)) {
		std::fprintf(stderr, "%s: needs an X display with the DAMAGE and X-Resource extensions\n",
			argv[0]);
		return 2;
	}
	if (!StartProgram(probe, options)) {
		std::fprintf(stderr, "%s: cannot start %s\n", argv[0], options.command[0]);
		return 2;
	}
	probe.owner = options.owner > 0 ? options.owner : probe.child;
	probe.shot = options.shot;
	WaitForFrame(probe, options);
	if (options.owner > 0)
		return ReportHandOver(probe);
	const Timeline timeline = probe.timeline;
	if (timeline.frame < 0) {
		std::printf("frame_ms=none created_ms=%.2f mapped_ms=%.2f\n", timeline.created,
			timeline.mapped);
		StopProgram(probe.child);
		return 1;
	}
	usleep(options.settleMs * 1000);
	const long peak = StatusField(probe.child, "VmHWM");
	const long resident = StatusField(probe.child, "VmRSS");
	StopProgram(probe.child);
	std::printf("frame_ms=%.2f created_ms=%.2f mapped_ms=%.2f hwm_kb=%ld rss_kb=%ld\n",
		timeline.frame, timeline.created, timeline.mapped, peak, resident);
	XCloseDisplay(probe.display);
	return 0;
}
