// The application's listening thread: takes messages from other programs off the roster socket
// and turns SIGINT and SIGTERM into B_QUIT_REQUESTED, both posted to the application. Until the
// application's loop runs, which would take that request, the signals end the program as they
// end any other: a constructor may wait for the user (a modal alert) for as long as it likes.
// Created and destroyed by the application's thread.
#ifndef KIT_APP_LISTENER_H
#define KIT_APP_LISTENER_H

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <Messenger.h>

class AppListener {
public:
	// Takes listenFd (negative: no socket) and unlinks socketPath when it ends. The signals must
	// already be blocked in every thread.
	AppListener(int listenFd, std::string socketPath, BMessenger application);
	~AppListener();

	AppListener(const AppListener&) = delete;
	AppListener& operator=(const AppListener&) = delete;

	status_t InitCheck() const;
	// Called by the application's thread as its loop starts.
	void ApplicationRuns();

	// A stalled sender is dropped after this long, so it cannot hold up the others.
	static const bigtime_t kReceiveTimeout = 2000000;

private:
	void Loop();
	void Accept();
	// False when the connection is done with.
	bool Receive(int fd);
	void Quit(int signal);

	int fListenFd;
	int fSignalFd;
	int fStopFd;
	std::string fSocketPath;
	BMessenger fApplication;
	std::vector<int> fClients;
	std::atomic<bool> fApplicationRuns;
	std::thread fThread;
};

#endif
