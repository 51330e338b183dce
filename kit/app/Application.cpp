#include <Application.h>

#include <algorithm>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <strings.h>
#include <unistd.h>

#include <AppDefs.h>
#include <AppFileInfo.h>
#include <FileContents.h>
#include <Message.h>
#include <MessageRunner.h>

#include "AppListener.h"
#include "ApplicationHooks.h"
#include "AppRegistry.h"
#include "LaunchHandover.h"
#include "RosterSocket.h"
#include "RunningExecutable.h"

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

const bigtime_t kHandOverTimeout = 5000000;
// A window that takes longer to delete its views is left to end with the process.
const bigtime_t kWindowEndTimeout = 5000000;

// A program of the kit runs a handful of threads that allocate little. With glibc's arena per
// thread, memory freed on one thread is not reused by another and each arena keeps its own slack;
// one arena for all of them holds less, and they seldom allocate at the same moment.
void ShareOneMallocArena()
{
	mallopt(M_ARENA_MAX, 1);
}

// argv[0] and the arguments, as the kernel recorded them.
std::vector<std::string> CommandLine()
{
	std::string all;
	FileContents::Read("/proc/self/cmdline", &all);
	std::vector<std::string> args;
	size_t start = 0;
	// Every argument ends in a NUL, so empty ones survive: "prog\0\0x\0" gives "prog", "" and "x".
	while (start < all.size()) {
		size_t end = all.find('\0', start);
		if (end == std::string::npos)
			end = all.size();
		args.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	return args;
}

uint32 OwnLaunchFlags()
{
	BAppFileInfo info;
	uint32 flags = B_MULTIPLE_LAUNCH;
	if (info.SetToRunningExecutable() != B_OK || info.GetAppFlags(&flags) != B_OK)
		return B_MULTIPLE_LAUNCH;
	return flags;
}

bool IsValidSignature(const char* signature)
{
	return signature != NULL && strncasecmp(signature, "application/", 12) == 0
		&& signature[12] != '\0' && strlen(signature) < B_MIME_TYPE_LENGTH;
}

bool HasEnded(thread_id thread)
{
	status_t ignored;
	return wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, 0, &ignored) != B_TIMED_OUT;
}

void BlockQuitSignals()
{
	sigset_t quitSignals;
	sigemptyset(&quitSignals);
	sigaddset(&quitSignals, SIGINT);
	sigaddset(&quitSignals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &quitSignals, NULL);
}

} // namespace

BApplication::BApplication(const char* signature)
	:
	BApplication(signature, NULL)
{
}

BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature),
	fInitStatus(B_NO_INIT),
	fFlags(B_MULTIPLE_LAUNCH),
	fPulseRate(0),
	fLaunching(true)
{
	ShareOneMallocArena();
	BlockQuitSignals();
	fInitStatus = _Start(signature);
	if (error != NULL)
		*error = fInitStatus;
	else if (fInitStatus != B_OK) {
		fprintf(stderr, "BApplication: cannot start \"%s\" (error %" PRId32 ")\n",
			signature != NULL ? signature : "", fInitStatus);
		ApplicationHooks::RunEnd();
		exit(1);
	}
}

BApplication::~BApplication()
{
	fPulseRunner.reset();
	fListener.reset();
	if (be_app == this) {
		ApplicationHooks::RunEnd();
		be_app = NULL;
		be_app_messenger = BMessenger();
	}
}

status_t BApplication::_Start(const char* signature)
{
	if (!IsValidSignature(signature))
		return B_BAD_VALUE;
	fSignature = signature;
	fArgs = CommandLine();
	fLaunchMessage = LaunchHandover::Take();
	fFlags = OwnLaunchFlags();
	be_app = this;
	be_app_messenger = BMessenger(this);

	const bool single = (fFlags & B_LAUNCH_MASK) != B_MULTIPLE_LAUNCH;
	std::string socketPath;
	int listenFd = RosterSocket::Listen(signature, &socketPath);
	if (listenFd == B_NAME_IN_USE && single) {
		if (_HandOverToRunning())
			exit(0);
		// The running one went away meanwhile: this one takes its place.
		listenFd = RosterSocket::Listen(signature, &socketPath);
	}
	if (listenFd < 0 && listenFd != B_NAME_IN_USE)
		fprintf(stderr, "BApplication: \"%s\" cannot be reached by other programs\n", signature);
	// From here on this program runs as the application.
	ApplicationHooks::RunStart();
	AppRegistry::Record(signature, RunningExecutable::Path(), fFlags);
	fListener = std::make_unique<AppListener>(listenFd, socketPath, be_app_messenger);
	return fListener->InitCheck();
}

bool BApplication::_HandOverToRunning()
{
	// One message goes over: the launch message if there is one, else the arguments, else
	// B_SILENT_RELAUNCH. The first argument is the program itself, hence the test for more than
	// one.
	std::unique_ptr<BMessage> startup;
	if (fLaunchMessage)
		startup = std::make_unique<BMessage>(*fLaunchMessage);
	else if (fArgs.size() > 1)
		startup.reset(_ArgvMessage());
	else
		startup = std::make_unique<BMessage>(B_SILENT_RELAUNCH);
	return RosterSocket::Send(fSignature.c_str(), *startup, kHandOverTimeout) == B_OK;
}

// The caller owns the result. argc counts the program name: "prog a b" gives 3.
BMessage* BApplication::_ArgvMessage() const
{
	BMessage* message = new BMessage(B_ARGV_RECEIVED);
	message->AddInt32("argc", static_cast<int32>(fArgs.size()));
	for (const std::string& arg : fArgs)
		message->AddString("argv", arg.c_str());
	return message;
}

thread_id BApplication::Run()
{
	const thread_id thread = find_thread(NULL);
	_SetThread(thread);
	std::vector<BMessage*> startup;
	if (fArgs.size() > 1)
		startup.push_back(_ArgvMessage());
	if (fLaunchMessage)
		startup.push_back(fLaunchMessage.release());
	startup.push_back(new BMessage(B_READY_TO_RUN));
	_PostFirst(std::move(startup));
	// The level taken at construction; the loop locks for each message itself.
	if (IsLocked())
		Unlock();
	if (fListener)
		fListener->ApplicationRuns();
	_RunLoop();
	Unlock();
	_AwaitEndingWindows();
	return thread;
}

// A window that quit by itself has left the application but its thread may still be deleting
// its views; the program must not end under it, with the kit's and the libraries' shared data
// freed at exit.
void BApplication::_AwaitEndingWindows()
{
	std::vector<thread_id> ending;
	{
		std::lock_guard<std::mutex> guard(fWindowsMutex);
		ending.swap(fEndingWindows);
	}
	for (thread_id thread : ending) {
		status_t ignored;
		wait_for_thread_etc(thread, B_RELATIVE_TIMEOUT, kWindowEndTimeout, &ignored);
	}
}

void BApplication::Quit()
{
	if (_IsLoopThread())
		_EndLoop();
	else
		_OrderQuit();
}

bool BApplication::QuitRequested()
{
	// _WindowLoopers() returns a copy, so fWindowsMutex is free while the windows' hooks run; one
	// that calls CountWindows() would otherwise deadlock on it.
	for (BLooper* window : _WindowLoopers()) {
		// A window may quit by itself once the list is taken; one gone (or made since at the
		// same address, but not a window) is passed over.
		if (LockLooperAlive(window, B_INFINITE_TIMEOUT) != B_OK)
			continue;
		if (std::ranges::count(_WindowLoopers(), window) == 0) {
			window->Unlock();
			continue;
		}
		// The first refusal stops the round, but windows already quit stay closed: with A, B and
		// C, and B refusing, A is gone and B and C remain.
		if (!window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		// Called with the lock held, and the window is not touched again: Quit() may delete it.
		window->Quit();
	}
	return true;
}

std::vector<BLooper*> BApplication::_WindowLoopers() const
{
	std::lock_guard<std::mutex> guard(fWindowsMutex);
	std::vector<BLooper*> loopers;
	for (const WindowEntry& entry : fWindows)
		loopers.push_back(entry.looper);
	return loopers;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* target)
{
	if (target != this) {
		BLooper::DispatchMessage(message, target);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			ReadyToRun();
			// Cleared after the hook returns, so IsLaunching() is still true inside ReadyToRun().
			fLaunching.store(false);
			break;
		case B_ARGV_RECEIVED: {
			std::vector<std::string> args;
			const char* arg;
			for (int32 i = 0; message->FindString("argv", i, &arg) == B_OK; i++)
				args.push_back(arg);
			// Pointers are taken only once args is complete, as its growth would move the strings.
			// They are valid only during the ArgvReceived() call, and the closing NULL is not
			// counted in argc.
			std::vector<char*> argv;
			for (std::string& each : args)
				argv.push_back(each.data());
			argv.push_back(NULL);
			ArgvReceived(static_cast<int32>(args.size()), argv.data());
			break;
		}
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_PULSE:
			Pulse();
			break;
		default:
			BLooper::DispatchMessage(message, target);
	}
}

void BApplication::ReadyToRun()
{
}

void BApplication::ArgvReceived(int32, char**)
{
}

void BApplication::RefsReceived(BMessage*)
{
}

void BApplication::AboutRequested()
{
}

void BApplication::Pulse()
{
}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BApplication::SetPulseRate(bigtime_t rate)
{
	fPulseRunner.reset();
	fPulseRate = rate > 0 ? rate : 0;
	if (fPulseRate > 0) {
		BMessage pulse(B_PULSE);
		fPulseRunner = std::make_unique<BMessageRunner>(be_app_messenger, &pulse, fPulseRate);
	}
}

bigtime_t BApplication::PulseRate() const
{
	return fPulseRate;
}

bool BApplication::IsLaunching() const
{
	return fLaunching.load();
}

status_t BApplication::GetAppInfo(app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (fInitStatus != B_OK)
		return fInitStatus;
	info->thread = Thread();
	info->team = Team();
	info->flags = fFlags;
	info->ref = entry_ref(RunningExecutable::Path().c_str());
	snprintf(info->signature, sizeof(info->signature), "%s", fSignature.c_str());
	return B_OK;
}

int32 BApplication::CountWindows() const
{
	std::lock_guard<std::mutex> guard(fWindowsMutex);
	return static_cast<int32>(fWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
	std::lock_guard<std::mutex> guard(fWindowsMutex);
	if (index < 0 || index >= static_cast<int32>(fWindows.size()))
		return NULL;
	// Windows stand in the order they were added; removing one moves the later ones down an index.
	return fWindows[index].window;
}

void BApplication::_AddWindow(BWindow* window, BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fWindowsMutex);
	fWindows.push_back({window, looper});
}

void BApplication::_RemoveWindow(BWindow* window)
{
	const thread_id caller = find_thread(NULL);
	std::lock_guard<std::mutex> guard(fWindowsMutex);
	auto entry = std::ranges::find(fWindows, window, &WindowEntry::window);
	if (entry == fWindows.end())
		return;
	if (entry->looper->Thread() == caller) {
		// Those that have ended since are let go, so that a long run keeps no trace of them.
		std::erase_if(fEndingWindows, HasEnded);
		fEndingWindows.push_back(caller);
	}
	fWindows.erase(entry);
}
