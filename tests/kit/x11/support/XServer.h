// A private X server (Xvfb) for one test program, with an optional window manager. Started and
// stopped on the test's main thread.
#ifndef TESTS_X11_XSERVER_H
#define TESTS_X11_XSERVER_H

#include <X11/Xlib.h>

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class XServer {
public:
	// Starts Xvfb on a free display (1024x768, 24 bits deep unless asked otherwise); Name() is
	// empty when that failed.
	explicit XServer(bool windowManager, int depth = 24);
	~XServer();
	XServer(const XServer&) = delete;
	XServer& operator=(const XServer&) = delete;

	static bool Installed(const char* program);

	const std::string& Name() const { return fName; }
	bool Running() const { return !fName.empty(); }
	// The test's own connection, for reading back what the backend did.
	Display* Connection() const { return fConnection; }

	// Runs a program with this DISPLAY and waits at most the timeout; its exit status, -1 on
	// timeout.
	int Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
		std::string* output = nullptr) const;
	// Starts a program with this DISPLAY without waiting; Wait() collects it.
	pid_t Start(const std::vector<std::string>& arguments) const;
	static int Wait(pid_t child, std::chrono::milliseconds timeout);

	// Reads a window property as 32-bit items or as bytes; empty when it is missing.
	std::vector<unsigned long> Cardinals(Window window, const char* property) const;
	std::string Text(Window window, const char* property) const;
	// Presses or releases a key by its keysym through XTEST, as a keyboard would: exactly that key,
	// unlike xdotool, which adds the modifier key it thinks a modifier keysym needs. False when
	// XTEST is missing.
	bool FakeKey(const char* keysym, bool press) const;
	// Moves the pointer to a root position and presses or releases the first button there, through
	// XTEST. False when XTEST is missing.
	bool FakeButton(int x, int y, bool press) const;
	// The pixel of the screen at a root position, as 0xRRGGBB.
	unsigned long ScreenPixel(int x, int y) const;

private:
	bool StartWindowManager();

	std::string fName;
	pid_t fServer = -1;
	pid_t fWindowManager = -1;
	Display* fConnection = nullptr;
};

#endif
