#include "AppListener.h"

#include <csignal>
#include <pthread.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>

#include "RosterSocket.h"

AppListener::AppListener(int listenFd, std::string socketPath, BMessenger application)
	:
	fListenFd(listenFd),
	fSignalFd(-1),
	fStopFd(eventfd(0, EFD_CLOEXEC)),
	fSocketPath(std::move(socketPath)),
	fApplication(application),
	fApplicationRuns(false)
{
	sigset_t quitSignals;
	sigemptyset(&quitSignals);
	sigaddset(&quitSignals, SIGINT);
	sigaddset(&quitSignals, SIGTERM);
	fSignalFd = signalfd(-1, &quitSignals, SFD_CLOEXEC);
	if (fStopFd >= 0)
		fThread = std::thread(&AppListener::Loop, this);
}

AppListener::~AppListener()
{
	if (fThread.joinable()) {
		const uint64_t one = 1;
		if (write(fStopFd, &one, sizeof(one)) != sizeof(one))
			debugger("AppListener: cannot stop the listening thread");
		fThread.join();
	}
	for (int fd : fClients)
		close(fd);
	if (fListenFd >= 0) {
		close(fListenFd);
		unlink(fSocketPath.c_str());
	}
	if (fSignalFd >= 0)
		close(fSignalFd);
	if (fStopFd >= 0)
		close(fStopFd);
}

status_t AppListener::InitCheck() const
{
	return fThread.joinable() && fSignalFd >= 0 ? B_OK : B_NO_INIT;
}

void AppListener::ApplicationRuns()
{
	fApplicationRuns.store(true);
}

void AppListener::Loop()
{
	rename_thread(find_thread(NULL), "app listener");
	for (;;) {
		std::vector<pollfd> waits = {{fStopFd, POLLIN, 0}, {fSignalFd, POLLIN, 0},
			{fListenFd, POLLIN, 0}};
		for (int fd : fClients)
			waits.push_back({fd, POLLIN, 0});
		if (poll(waits.data(), waits.size(), -1) < 0)
			continue;
		if (waits[0].revents != 0)
			return;
		if (waits[1].revents & POLLIN) {
			signalfd_siginfo info;
			if (read(fSignalFd, &info, sizeof(info)) == sizeof(info))
				Quit(static_cast<int>(info.ssi_signo));
		}
		if (waits[2].revents & POLLIN)
			Accept();
		for (size_t i = 3; i < waits.size(); i++) {
			if (waits[i].revents != 0 && !Receive(waits[i].fd)) {
				close(waits[i].fd);
				std::erase(fClients, waits[i].fd);
			}
		}
	}
}

void AppListener::Accept()
{
	int fd = accept4(fListenFd, NULL, NULL, SOCK_CLOEXEC);
	if (fd < 0)
		return;
	if (!RosterSocket::PeerIsSameUser(fd)) {
		close(fd);
		return;
	}
	timeval timeout = {kReceiveTimeout / 1000000, kReceiveTimeout % 1000000};
	setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
	fClients.push_back(fd);
}

void AppListener::Quit(int signal)
{
	if (fApplicationRuns.load()) {
		fApplication.SendMessage(B_QUIT_REQUESTED);
		return;
	}
	if (fListenFd >= 0)
		unlink(fSocketPath.c_str());
	std::signal(signal, SIG_DFL);
	sigset_t only;
	sigemptyset(&only);
	sigaddset(&only, signal);
	pthread_sigmask(SIG_UNBLOCK, &only, NULL);
	raise(signal);
}

bool AppListener::Receive(int fd)
{
	BMessage message;
	if (RosterSocket::ReadFrame(fd, &message) != B_OK)
		return false;
	fApplication.SendMessage(&message);
	return true;
}
