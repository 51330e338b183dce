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

	// A sender has this long for each frame; then its connection is closed. Connections are
	// read as their bytes come, so a slow one never holds up another meanwhile.
	static const bigtime_t kReceiveTimeout = 2000000;
	// Connections read at once; a new one beyond them closes the one waited for longest.
	static const size_t kMaxClients = 64;
	// When the program has no descriptor left for a connection, accepting waits this long.
	static const bigtime_t kAcceptBackOff = 100000;

private:
	struct Client {
		int fd;
		bigtime_t deadline;
		std::string received;
	};

	void Loop();
	// How long poll may wait: until the first deadline or the end of a back-off.
	int PollTimeout() const;
	void Accept();
	// False when the connection is done with.
	bool Receive(Client& client);
	void CloseExpired();
	void Quit(int signal);

	int fListenFd;
	int fSignalFd;
	int fStopFd;
	std::string fSocketPath;
	BMessenger fApplication;
	std::vector<Client> fClients;
	bigtime_t fAcceptAgain;
	std::atomic<bool> fApplicationRuns;
	std::thread fThread;
};

#endif
