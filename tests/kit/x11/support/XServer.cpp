#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::vector<char*> Argv(const std::vector<std::string>& arguments)
{
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	return argv;
}

// Reads the display number Xvfb writes to -displayfd, waiting at most the timeout.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout)
{
	std::string number;
	auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		pollfd poller{fd, POLLIN, 0};
		if (poll(&poller, 1, 100) <= 0)
			continue;
		char c;
		ssize_t got = read(fd, &c, 1);
		if (got <= 0 || c == '\n')
			break;
		number += c;
	}
	return number;
}

// The environment with this DISPLAY, built before fork: after it, in a process with threads, the
// child may only make async-signal-safe calls.
std::vector<std::string> EnvironmentWith(const std::string& display)
{
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != nullptr; entry++) {
		if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
			environment.push_back(*entry);
	}
	environment.push_back("DISPLAY=" + display);
	return environment;
}

}

XServer::XServer(bool windowManager, int depth)
{
	int fds[2];
	if (pipe(fds) != 0)
		return;
	std::string fd = std::to_string(fds[1]);
	std::string screen = "1024x768x" + std::to_string(depth);
	fServer = fork();
	if (fServer == 0) {
		// A test killed by its timeout must not leave its X server behind.
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		close(fds[0]);
		int null = open("/dev/null", O_WRONLY);
		dup2(null, STDERR_FILENO);
		dup2(null, STDOUT_FILENO);
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
			"-nolisten", "tcp", "-noreset", nullptr);
		_exit(127);
	}
	close(fds[1]);
	std::string number = fServer > 0 ? ReadDisplayNumber(fds[0], 5000ms) : "";
	close(fds[0]);
	if (number.empty())
		return;
	std::string name = ":" + number;
	fConnection = XOpenDisplay(name.c_str());
	if (fConnection == nullptr)
		return;
	fName = name;
	if (windowManager && !StartWindowManager())
		fName.clear();
}

XServer::~XServer()
{
	if (fConnection != nullptr)
		XCloseDisplay(fConnection);
	for (pid_t child : {fWindowManager, fServer}) {
		if (child > 0) {
			kill(child, SIGTERM);
			if (Wait(child, 3000ms) == -1) {
				kill(child, SIGKILL);
				waitpid(child, nullptr, 0);
			}
		}
	}
}

bool XServer::Installed(const char* program)
{
	std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
	return std::system(command.c_str()) == 0;
}

bool XServer::StartWindowManager()
{
	fWindowManager = Start({"openbox", "--sm-disable"});
	// openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it manages new windows: it is
	// ready once a probe window of ours is mapped and framed.
	Window root = DefaultRootWindow(fConnection);
	Window probe = XCreateSimpleWindow(fConnection, root, 0, 0, 10, 10, 0, 0, 0);
	auto deadline = std::chrono::steady_clock::now() + 5s;
	bool ready = false;
	while (!ready && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(20ms);
		if (Cardinals(root, "_NET_SUPPORTING_WM_CHECK").empty())
			continue;
		XMapWindow(fConnection, probe);
		XSync(fConnection, False);
		ready = Cardinals(probe, "_NET_FRAME_EXTENTS").size() == 4;
	}
	XDestroyWindow(fConnection, probe);
	XSync(fConnection, False);
	return ready;
}

pid_t XServer::Start(const std::vector<std::string>& arguments) const
{
	std::vector<char*> argv = Argv(arguments);
	std::vector<std::string> environment = EnvironmentWith(fName);
	std::vector<char*> envp = Argv(environment);
	pid_t child = fork();
	if (child == 0) {
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		int null = open("/dev/null", O_WRONLY);
		dup2(null, STDERR_FILENO);
		dup2(null, STDOUT_FILENO);
		execvpe(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	return child;
}

int XServer::Wait(pid_t child, std::chrono::milliseconds timeout)
{
	auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		int status = 0;
		pid_t done = waitpid(child, &status, WNOHANG);
		if (done == child)
			return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		if (done < 0)
			return -2;
		std::this_thread::sleep_for(5ms);
	}
	return -1;
}

int XServer::Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
	std::string* output) const
{
	int fds[2];
	if (pipe(fds) != 0)
		return -2;
	std::vector<char*> argv = Argv(arguments);
	std::vector<std::string> environment = EnvironmentWith(fName);
	std::vector<char*> envp = Argv(environment);
	pid_t child = fork();
	if (child == 0) {
		dup2(fds[1], STDOUT_FILENO);
		close(fds[0]);
		execvpe(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	close(fds[1]);
	fcntl(fds[0], F_SETFL, O_NONBLOCK);
	auto deadline = std::chrono::steady_clock::now() + timeout;
	int status = -1;
	std::string text;
	while (std::chrono::steady_clock::now() < deadline) {
		char buffer[256];
		ssize_t got;
		while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
			text.append(buffer, got);
		int raw = 0;
		if (waitpid(child, &raw, WNOHANG) == child) {
			while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
				text.append(buffer, got);
			status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
			break;
		}
		std::this_thread::sleep_for(2ms);
	}
	if (status == -1) {
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
	}
	close(fds[0]);
	if (output != nullptr)
		*output = text;
	return status;
}

std::vector<unsigned long> XServer::Cardinals(Window window, const char* property) const
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	std::vector<unsigned long> values;
	Atom atom = XInternAtom(fConnection, property, False);
	if (XGetWindowProperty(fConnection, window, atom, 0, 1 << 20, False, AnyPropertyType, &type,
			&format, &count, &after, &data) == Success && data != nullptr) {
		if (format == 32) {
			const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
			for (unsigned long i = 0; i < count; i++)
				values.push_back(items[i] & 0xffffffff);
		}
		XFree(data);
	}
	return values;
}

std::string XServer::Text(Window window, const char* property) const
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	std::string text;
	Atom atom = XInternAtom(fConnection, property, False);
	if (XGetWindowProperty(fConnection, window, atom, 0, 1024, False, AnyPropertyType, &type,
			&format, &count, &after, &data) == Success && data != nullptr) {
		if (format == 8)
			text.assign(reinterpret_cast<char*>(data), count);
		XFree(data);
	}
	return text;
}

unsigned long XServer::ScreenPixel(int x, int y) const
{
	XImage* image = XGetImage(fConnection, DefaultRootWindow(fConnection), x, y, 1, 1, AllPlanes,
		ZPixmap);
	if (image == nullptr)
		return 0xffffffff;
	unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
	XDestroyImage(image);
	return pixel;
}

namespace {

// Loaded at run time: xdotool brings the library, but not its development header.
void* XTestFunction(const char* name)
{
	static void* library = dlopen("libXtst.so.6", RTLD_NOW);
	return library != nullptr ? dlsym(library, name) : nullptr;
}

}

bool XServer::FakeButton(int x, int y, bool press) const
{
	typedef int (*FakeMotionEvent)(Display*, int, int, int, unsigned long);
	typedef int (*FakeButtonEvent)(Display*, unsigned int, Bool, unsigned long);
	auto move = reinterpret_cast<FakeMotionEvent>(XTestFunction("XTestFakeMotionEvent"));
	auto button = reinterpret_cast<FakeButtonEvent>(XTestFunction("XTestFakeButtonEvent"));
	if (move == nullptr || button == nullptr)
		return false;
	move(fConnection, -1, x, y, 0);
	button(fConnection, 1, press ? True : False, 0);
	XSync(fConnection, False);
	return true;
}

bool XServer::FakeKey(const char* keysym, bool press) const
{
	typedef int (*FakeKeyEvent)(Display*, unsigned int, Bool, unsigned long);
	auto fake = reinterpret_cast<FakeKeyEvent>(XTestFunction("XTestFakeKeyEvent"));
	KeyCode code = XKeysymToKeycode(fConnection, XStringToKeysym(keysym));
	if (fake == nullptr || code == 0)
		return false;
	fake(fConnection, code, press ? True : False, 0);
	XSync(fConnection, False);
	return true;
}
