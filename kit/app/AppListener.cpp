/*
 * Runs one thread that polls a stop event, a signal descriptor, the listening socket and the
 * connected clients, and posts what it gets to the application. The client list belongs to that
 * thread and needs no lock; the destructor touches it only after joining. Bytes gather per client
 * until a frame is whole, and the client's deadline limits both the wait in poll and the life of
 * the connection.
 */
#include "AppListener.h"

#include <algorithm>
#include <cerrno>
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
	fAcceptAgain(0),
	fApplicationRuns(false)
{
	sigset_t quitSignals;
	sigemptyset(&quitSignals);
	sigaddset(&quitSignals, SIGINT);
	sigaddset(&quitSignals, SIGTERM);
	fSignalFd = signalfd(-1, &quitSignals, SFD_CLOEXEC);
	// Started last, because Loop uses the descriptors set up above without a lock. Without a stop
	// event the destructor could not end the thread, so none is started and InitCheck() fails.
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
	for (const Client& client : fClients)
		close(client.fd);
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
		const bool accepting = system_time() >= fAcceptAgain;
		// poll ignores a negative descriptor, so during a back-off or without a socket index 2
		// keeps its place and clients still begin at 3.
		std::vector<pollfd> waits = {{fStopFd, POLLIN, 0}, {fSignalFd, POLLIN, 0},
			{accepting ? fListenFd : -1, POLLIN, 0}};
		for (const Client& client : fClients)
			waits.push_back({client.fd, POLLIN, 0});
		if (poll(waits.data(), waits.size(), PollTimeout()) < 0)
			continue;
		if (waits[0].revents != 0)
			return;
		if (waits[1].revents & POLLIN) {
			signalfd_siginfo info;
			if (read(fSignalFd, &info, sizeof(info)) == sizeof(info))
				Quit(static_cast<int>(info.ssi_signo));
		}
		// Clients read before a new one is taken: the new one may close the oldest.
		for (size_t i = 3; i < waits.size(); i++) {
			if (waits[i].revents == 0)
				continue;
			// Looked up by descriptor, as an earlier erase in this pass shifts the positions in
			// fClients.
			auto client = std::ranges::find(fClients, waits[i].fd, &Client::fd);
			if (client != fClients.end() && !Receive(*client)) {
				close(client->fd);
				fClients.erase(client);
			}
		}
		if (waits[2].revents & POLLIN)
			Accept();
		CloseExpired();
	}
}

int AppListener::PollTimeout() const
{
	bigtime_t until = B_INFINITE_TIMEOUT;
	for (const Client& client : fClients)
		until = std::min(until, client.deadline);
	if (fAcceptAgain > system_time())
		until = std::min(until, fAcceptAgain);
	if (until == B_INFINITE_TIMEOUT)
		return -1;
	// Rounds up to whole milliseconds: 1500 microseconds left gives 2499 / 1000 = 2. Rounding down
	// would wake poll before the deadline and make it spin on zero timeouts until then.
	return static_cast<int>(std::max<bigtime_t>(until - system_time() + 999, 0) / 1000);
}

void AppListener::Accept()
{
	int fd = accept4(fListenFd, NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
	if (fd < 0) {
		// The connection stays queued, so the listening socket would wake poll at once again.
		if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
			fAcceptAgain = system_time() + kAcceptBackOff;
		return;
	}
	if (!RosterSocket::PeerIsSameUser(fd)) {
		close(fd);
		return;
	}
	if (fClients.size() >= kMaxClients) {
		auto oldest = std::ranges::min_element(fClients, {}, &Client::deadline);
		close(oldest->fd);
		fClients.erase(oldest);
	}
	fClients.push_back({fd, system_time() + kReceiveTimeout, std::string()});
}

void AppListener::CloseExpired()
{
	const bigtime_t now = system_time();
	std::erase_if(fClients, [now](const Client& client) {
		if (client.deadline > now)
			return false;
		close(client.fd);
		return true;
	});
}

void AppListener::Quit(int signal)
{
	if (fApplicationRuns.load()) {
		fApplication.SendMessage(B_QUIT_REQUESTED);
		return;
	}
	// The signal ends the process without running the destructor, so the socket file is removed
	// here.
	if (fListenFd >= 0)
		unlink(fSocketPath.c_str());
	// The signal is blocked, so raise() alone would leave it pending. Default handling and
	// unblocking it in this thread make raise() end the program by that very signal, which its
	// parent can see.
	std::signal(signal, SIG_DFL);
	sigset_t only;
	sigemptyset(&only);
	sigaddset(&only, signal);
	pthread_sigmask(SIG_UNBLOCK, &only, NULL);
	raise(signal);
}

// Reads what has arrived, at most up to the end of the frame it belongs to, and hands every
// whole frame on; a frame that is too big or not a message ends the connection.
bool AppListener::Receive(Client& client)
{
	size_t frameSize = 0;
	status_t status = RosterSocket::FrameSize(client.received.data(), client.received.size(),
		&frameSize);
	if (status == B_BAD_DATA)
		return false;
	// Stopping at the frame's end means received never holds bytes of a following frame, so the
	// clear() below loses none.
	const size_t wanted = status == B_OK ? frameSize : RosterSocket::kFrameHeaderSize;
	const size_t had = client.received.size();
	client.received.resize(wanted);
	const ssize_t got = read(client.fd, client.received.data() + had, wanted - had);
	if (got <= 0) {
		client.received.resize(had);
		return got < 0 && (errno == EAGAIN || errno == EINTR);
	}
	client.received.resize(had + static_cast<size_t>(got));
	// The header may be complete now, so this goes round again for the body; the socket is
	// non-blocking, so it stops once nothing more has arrived.
	if (status != B_OK)
		return Receive(client);
	if (client.received.size() < frameSize)
		return true;
	BMessage message;
	if (RosterSocket::TakeFrame(client.received.data(), frameSize, &message) != B_OK)
		return false;
	fApplication.SendMessage(&message);
	client.received.clear();
	client.deadline = system_time() + kReceiveTimeout;
	return true;
}
