// Times a command typed into a running tamblet shell window on a real X server: from the Enter key
// (sent through the XTEST extension, as a keyboard would) to the damage event of the first frame
// whose status line shows the command's final report. Before each counted Enter the window gets a
// different command to run first ("false" by default), so that the status line really changes.
//
// The final report is learned once, in an uncounted calibration round that runs the command and
// waits until the status line has been still for a while; a counted round ends at the first frame
// whose status line is pixel for pixel that picture. That holds for reports that take long to come
// (output shown in a window of its own) as well as for instant ones, and it does not count frames
// that show "Working..." on the way.
//
// Beside each round it runs the floor: the system shell doing the same work in the same folder,
// started with posix_spawn and reaped with waitpid, from this process on the same machine. Each
// floor run waits first as long as the window is left still before its Enter (kStillMs), because
// a machine that has idled that long is slower to wake than one spawning shells back to back;
// the back-to-back figure is printed too, as "floor-warm".
//
//   bench_enter_status --window ID --dir DIR [--command CMD] [--reset CMD] [--rounds N]
//                      [--floor-runs N] [--calibrate-quiet MS] [--timeout MS] [--name NAME]
//
// Prints one line per measurement: "NAME ms=... first_frame_ms=..." per round (the second is the
// window's first frame after Enter, whatever it shows), "floor ms=..." and "floor-warm ms=..." per
// floor run.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The status line is the bottom strip of the shell window, the width of the window.
const int kStatusHeight = 14;

// How long the window is left still before each counted Enter.
const int kStillMs = 150;

struct Options {
	Window window = None;
	std::string dir;
	std::string command = "true";
	std::string reset = "false";
	std::string name = "tamblet";
	int rounds = 30;
	int floorRuns = 5;
	int calibrateQuietMs = 1000;
	int timeoutMs = 60000;
};

struct Probe {
	Display* display = nullptr;
	Window window = None;
	int damageEvent = 0;
	Damage damage = None;
	int width = 0;
	int height = 0;
};

typedef std::vector<unsigned long> Picture;

double
Now()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int
IgnoreErrors(Display*, XErrorEvent*)
{
	// Output windows come and go beside the shell window; an error about one of them is not a
	// fault of the measurement.
	return 0;
}

bool
ParseOptions(int argc, char** argv, Options& options)
{
	for (int at = 1; at < argc; at += 2) {
		if (at + 1 >= argc)
			return false;
		const char* option = argv[at];
		const char* value = argv[at + 1];
		if (std::strcmp(option, "--window") == 0)
			options.window = std::strtoul(value, nullptr, 0);
		else if (std::strcmp(option, "--dir") == 0)
			options.dir = value;
		else if (std::strcmp(option, "--command") == 0)
			options.command = value;
		else if (std::strcmp(option, "--reset") == 0)
			options.reset = value;
		else if (std::strcmp(option, "--name") == 0)
			options.name = value;
		else if (std::strcmp(option, "--rounds") == 0)
			options.rounds = std::atoi(value);
		else if (std::strcmp(option, "--floor-runs") == 0)
			options.floorRuns = std::atoi(value);
		else if (std::strcmp(option, "--calibrate-quiet") == 0)
			options.calibrateQuietMs = std::atoi(value);
		else if (std::strcmp(option, "--timeout") == 0)
			options.timeoutMs = std::atoi(value);
		else
			return false;
	}
	return options.window != None && !options.dir.empty();
}

bool
OpenDisplay(Probe& probe, Window window)
{
	probe.display = XOpenDisplay(nullptr);
	if (probe.display == nullptr)
		return false;
	fcntl(ConnectionNumber(probe.display), F_SETFD, FD_CLOEXEC);
	XSetErrorHandler(IgnoreErrors);
	int damageError = 0;
	int event = 0;
	int error = 0;
	int major = 0;
	int minor = 0;
	if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError)
		|| !XTestQueryExtension(probe.display, &event, &error, &major, &minor))
		return false;
	XWindowAttributes attributes;
	if (XGetWindowAttributes(probe.display, window, &attributes) == 0)
		return false;
	probe.window = window;
	probe.width = attributes.width;
	probe.height = attributes.height;
	probe.damage = XDamageCreate(probe.display, window, XDamageReportNonEmpty);
	XSync(probe.display, False);
	return true;
}

Picture
StatusPicture(Probe& probe)
{
	const int top = probe.height > kStatusHeight ? probe.height - kStatusHeight : 0;
	XImage* image = XGetImage(probe.display, probe.window, 0, top, probe.width,
		probe.height - top, AllPlanes, ZPixmap);
	Picture picture;
	if (image == nullptr)
		return picture;
	picture.reserve(size_t(image->width) * image->height);
	for (int y = 0; y < image->height; y++) {
		for (int x = 0; x < image->width; x++)
			picture.push_back(XGetPixel(image, x, y));
	}
	XDestroyImage(image);
	return picture;
}

// Takes the damage events that arrived; true when there was at least one. Waits up to waitMs for
// the first; at is the arrival time of the last one taken.
bool
TakeDamage(Probe& probe, int waitMs, double& at)
{
	bool damaged = false;
	const double deadline = Now() + waitMs;
	for (;;) {
		while (XPending(probe.display) > 0) {
			XEvent event;
			XNextEvent(probe.display, &event);
			if (event.type == probe.damageEvent + XDamageNotify) {
				at = Now();
				damaged = true;
			}
		}
		if (damaged)
			break;
		const int left = int(deadline - Now());
		if (left <= 0)
			break;
		pollfd ready{ConnectionNumber(probe.display), POLLIN, 0};
		poll(&ready, 1, left);
	}
	if (damaged)
		XDamageSubtract(probe.display, probe.damage, None, None);
	return damaged;
}

// Waits until the status line has not changed for quietMs; its picture then.
Picture
StillStatus(Probe& probe, int quietMs, int timeoutMs)
{
	const double deadline = Now() + timeoutMs;
	Picture last = StatusPicture(probe);
	double changed = Now();
	while (Now() < deadline && Now() - changed < quietMs) {
		double at = 0;
		if (!TakeDamage(probe, quietMs, at))
			continue;
		Picture now = StatusPicture(probe);
		if (now != last) {
			last = std::move(now);
			changed = at;
		}
	}
	return last;
}

void
PressKey(Probe& probe, KeySym symbol)
{
	const KeyCode code = XKeysymToKeycode(probe.display, symbol);
	XTestFakeKeyEvent(probe.display, code, True, CurrentTime);
	XTestFakeKeyEvent(probe.display, code, False, CurrentTime);
	XSync(probe.display, False);
}

KeySym
SymbolOf(char character)
{
	if (character == ' ')
		return XK_space;
	if (character == '-')
		return XK_minus;
	const char text[2] = {character, '\0'};
	return XStringToKeysym(text);
}

bool
HasFocus(Probe& probe)
{
	Window focus = None;
	int revert = 0;
	XGetInputFocus(probe.display, &focus, &revert);
	return focus == probe.window;
}

// As a window manager's task bar asks for it, so that the manager keeps track of the focus.
void
Activate(Probe& probe)
{
	if (HasFocus(probe))
		return;
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = probe.window;
	event.xclient.message_type = XInternAtom(probe.display, "_NET_ACTIVE_WINDOW", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = 2;
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(probe.display, DefaultRootWindow(probe.display), False,
		SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XSync(probe.display, False);
	for (int tries = 0; tries < 100 && !HasFocus(probe); tries++)
		usleep(10000);
	if (!HasFocus(probe))
		XSetInputFocus(probe.display, probe.window, RevertToParent, CurrentTime);
	XSync(probe.display, False);
}

// Replaces what the command input holds: the input keeps the focus after a command, and erasing
// more characters than there are does no harm.
void
TypeCommand(Probe& probe, const std::string& command)
{
	Activate(probe);
	for (size_t i = 0; i < command.size() + 4; i++) {
		PressKey(probe, XK_BackSpace);
		usleep(5000);
	}
	for (char character : command) {
		PressKey(probe, SymbolOf(character));
		usleep(5000);
	}
}

struct Timing {
	double firstFrame = -1;
	double report = -1;
};

// Milliseconds from Enter to the first frame of the window, whatever it shows, and to the first
// frame whose status line is the wanted picture; negative when none came within the timeout.
Timing
EnterUntil(Probe& probe, const Picture& wanted, int timeoutMs)
{
	Timing timing;
	StillStatus(probe, kStillMs, 5000);
	const KeyCode enter = XKeysymToKeycode(probe.display, XK_Return);
	const double start = Now();
	XTestFakeKeyEvent(probe.display, enter, True, CurrentTime);
	XTestFakeKeyEvent(probe.display, enter, False, CurrentTime);
	XFlush(probe.display);
	while (Now() - start < timeoutMs) {
		double at = 0;
		if (!TakeDamage(probe, 100, at))
			continue;
		if (timing.firstFrame < 0)
			timing.firstFrame = at - start;
		if (StatusPicture(probe) == wanted) {
			timing.report = at - start;
			break;
		}
	}
	return timing;
}

// Runs the reset command and waits for its report, which differs from the wanted one.
void
Reset(Probe& probe, const Options& options, const Picture& wanted)
{
	TypeCommand(probe, options.reset);
	PressKey(probe, XK_Return);
	const double deadline = Now() + options.timeoutMs;
	Picture now = StillStatus(probe, 200, options.timeoutMs);
	while (now == wanted && Now() < deadline)
		now = StillStatus(probe, 200, options.timeoutMs);
}

double
SpawnShell(const std::string& script)
{
	const char* arguments[] = {"sh", "-c", script.c_str(), nullptr};
	const double start = Now();
	pid_t child = -1;
	if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
			environ) != 0)
		return -1;
	int status = 0;
	waitpid(child, &status, 0);
	return Now() - start;
}

}


int
main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, options)) {
		std::fprintf(stderr, "usage: %s --window ID --dir DIR [--command CMD] [--reset CMD] "
			"[--rounds N] [--floor-runs N] [--calibrate-quiet MS] [--timeout MS] [--name NAME]\n",
			argv[0]);
		return 2;
	}
	Probe probe;
	if (!OpenDisplay(probe, options.window)) {
		std::fprintf(stderr, "%s: needs the window on an X display with DAMAGE and XTEST\n",
			argv[0]);
		return 2;
	}
	// The shell quotes the folder the same way the program does before running a command there.
	const std::string floorScript = "cd '" + options.dir + "'; " + options.command;

	Reset(probe, options, Picture());
	TypeCommand(probe, options.command);
	PressKey(probe, XK_Return);
	const Picture wanted = StillStatus(probe, options.calibrateQuietMs, options.timeoutMs);
	int failed = 0;
	for (int round = 0; round < options.rounds; round++) {
		Reset(probe, options, wanted);
		TypeCommand(probe, options.command);
		const Timing timing = EnterUntil(probe, wanted, options.timeoutMs);
		if (timing.report < 0) {
			std::printf("%s ms=none\n", options.name.c_str());
			failed++;
		} else {
			std::printf("%s ms=%.3f first_frame_ms=%.3f\n", options.name.c_str(), timing.report,
				timing.firstFrame);
		}
		for (int run = 0; run < options.floorRuns; run++) {
			usleep(kStillMs * 1000);
			std::printf("floor ms=%.3f\n", SpawnShell(floorScript));
		}
		for (int run = 0; run < options.floorRuns; run++)
			std::printf("floor-warm ms=%.3f\n", SpawnShell(floorScript));
		std::fflush(stdout);
	}
	XCloseDisplay(probe.display);
	return failed == 0 ? 0 : 1;
}
