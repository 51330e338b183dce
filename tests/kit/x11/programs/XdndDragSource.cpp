// A minimal XDND (version 5) drag source, as a file manager or an editor would behave, for the X11
// backend's tests. Single-threaded.
// Usage: xdnd_drag_source TARGET_WINDOW ROOT_X ROOT_Y DATA [TYPE...]
// The types offered default to text/uri-list; the data is served for any of them. More than three
// go in XdndTypeList, as the protocol has it.
// Exit status: 0 the drop finished and was accepted, 2 bad arguments, 3 no display, 4 the target is
// not XdndAware, 5 no XdndStatus, 6 the target refused, 7 no XdndFinished, 8 the target did not
// accept.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long kVersion = 5;
constexpr auto kWait = std::chrono::seconds(4);

struct Atoms {
	Atom aware, enter, position, status, drop, finished, selection, actionCopy, uriList;
};

Atoms InternAtoms(Display* display)
{
	auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
	return {atom("XdndAware"), atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus"),
		atom("XdndDrop"), atom("XdndFinished"), atom("XdndSelection"), atom("XdndActionCopy"),
		atom("text/uri-list")};
}

bool TargetIsAware(Display* display, Window target, const Atoms& atoms)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format,
			&count, &after, &data) != Success || data == nullptr)
		return false;
	bool aware = count == 1 && *reinterpret_cast<unsigned long*>(data) >= 3;
	XFree(data);
	return aware;
}

void Send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.display = display;
	event.xclient.window = target;
	event.xclient.message_type = type;
	event.xclient.format = 32;
	event.xclient.data.l[0] = l0;
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(display, target, False, NoEventMask, &event);
	XFlush(display);
}

// The types the source offers, from the command line.
std::vector<Atom> sOffered;

void AnswerSelectionRequest(Display* display, const XSelectionRequestEvent& request,
	const std::string& uris)
{
	XEvent reply{};
	reply.xselection.type = SelectionNotify;
	reply.xselection.requestor = request.requestor;
	reply.xselection.selection = request.selection;
	reply.xselection.target = request.target;
	reply.xselection.time = request.time;
	reply.xselection.property = None;
	bool offered = std::find(sOffered.begin(), sOffered.end(), request.target) != sOffered.end();
	if (offered && request.property != None) {
		XChangeProperty(display, request.requestor, request.property, request.target, 8,
			PropModeReplace, reinterpret_cast<const unsigned char*>(uris.data()),
			static_cast<int>(uris.size()));
		reply.xselection.property = request.property;
	}
	XSendEvent(display, request.requestor, False, NoEventMask, &reply);
	XFlush(display);
}

// Waits for a client message of the given type, answering selection requests meanwhile.
bool WaitFor(Display* display, Atom type, const std::string& uris, XClientMessageEvent* out)
{
	auto deadline = std::chrono::steady_clock::now() + kWait;
	while (std::chrono::steady_clock::now() < deadline) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == SelectionRequest)
				AnswerSelectionRequest(display, event.xselectionrequest, uris);
			else if (event.type == ClientMessage && event.xclient.message_type == type) {
				*out = event.xclient;
				return true;
			}
		}
		pollfd fd{ConnectionNumber(display), POLLIN, 0};
		poll(&fd, 1, 50);
	}
	return false;
}

}

int main(int argc, char** argv)
{
	if (argc < 5)
		return 2;
	Window target = std::strtoul(argv[1], nullptr, 0);
	long x = std::atol(argv[2]);
	long y = std::atol(argv[3]);
	std::string uris = argv[4];

	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return 3;
	Atoms atoms = InternAtoms(display);
	if (!TargetIsAware(display, target, atoms))
		return 4;
	for (int i = 5; i < argc; i++)
		sOffered.push_back(XInternAtom(display, argv[i], False));
	if (sOffered.empty())
		sOffered.push_back(atoms.uriList);

	Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
	XSetSelectionOwner(display, atoms.selection, source, CurrentTime);

	long inlineTypes[3] = {None, None, None};
	const bool moreThanThree = sOffered.size() > 3;
	if (moreThanThree) {
		XChangeProperty(display, source, XInternAtom(display, "XdndTypeList", False), XA_ATOM, 32,
			PropModeReplace, reinterpret_cast<unsigned char*>(sOffered.data()),
			static_cast<int>(sOffered.size()));
	} else {
		for (size_t i = 0; i < sOffered.size(); i++)
			inlineTypes[i] = static_cast<long>(sOffered[i]);
	}
	Send(display, target, atoms.enter, static_cast<long>(source),
		(kVersion << 24) | (moreThanThree ? 1 : 0), inlineTypes[0], inlineTypes[1], inlineTypes[2]);
	Send(display, target, atoms.position, static_cast<long>(source), 0, (x << 16) | (y & 0xffff),
		CurrentTime, static_cast<long>(atoms.actionCopy));
	XClientMessageEvent status{};
	if (!WaitFor(display, atoms.status, uris, &status))
		return 5;
	if ((status.data.l[1] & 1) == 0) {
		Send(display, target, XInternAtom(display, "XdndLeave", False), static_cast<long>(source),
			0, 0, 0, 0);
		return 6;
	}
	Send(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
	XClientMessageEvent finished{};
	if (!WaitFor(display, atoms.finished, uris, &finished))
		return 7;
	bool accepted = (finished.data.l[1] & 1) != 0;
	std::printf("%s\n", accepted ? "accepted" : "refused");
	XCloseDisplay(display);
	return accepted ? 0 : 8;
}
