#include "XdndTarget.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <sstream>

namespace {

constexpr long kProtocolVersion = 5;

int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Decodes "%41" to 4 * 16 + 1 = 65, 'A'. A percent sign without two hex digits after it is kept
// literally.
std::string PercentDecoded(const std::string& text)
{
	std::string result;
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '%' && i + 2 < text.size()) {
			int high = HexValue(text[i + 1]);
			int low = HexValue(text[i + 2]);
			if (high >= 0 && low >= 0) {
				result += static_cast<char>(high * 16 + low);
				// Skips the two digits; the loop's own step passes the percent sign.
				i += 2;
				continue;
			}
		}
		result += text[i];
	}
	return result;
}

// "file:///path" and "file://localhost/path" name local files; any other host is not ours to open.
std::optional<std::string> LocalPath(const std::string& uri)
{
	const std::string scheme = "file://";
	if (uri.size() <= scheme.size() || uri.compare(0, scheme.size(), scheme) != 0)
		return std::nullopt;
	std::string rest = uri.substr(scheme.size());
	size_t slash = rest.find('/');
	if (slash == std::string::npos)
		return std::nullopt;
	std::string host = rest.substr(0, slash);
	if (!host.empty() && host != "localhost")
		return std::nullopt;
	return PercentDecoded(rest.substr(slash));
}

}

XdndTarget::XdndTarget(Display* display, const X11Atoms& atoms)
	:
	fDisplay(display),
	fAtoms(atoms)
{
}

void XdndTarget::Advertise(Window window) const
{
	// Held in an Atom because Xlib reads format 32 items as longs, not as 32-bit integers.
	Atom version = kProtocolVersion;
	XChangeProperty(fDisplay, window, fAtoms.xdndAware, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&version), 1);
}

bool XdndTarget::HandleClientMessage(const XClientMessageEvent& event)
{
	if (event.message_type == fAtoms.xdndEnter)
		Enter(event);
	else if (event.message_type == fAtoms.xdndPosition)
		Position(event);
	else if (event.message_type == fAtoms.xdndLeave)
		Reset();
	else if (event.message_type == fAtoms.xdndDrop)
		StartDrop(event);
	else
		return false;
	return true;
}

void XdndTarget::Enter(const XClientMessageEvent& event)
{
	// Drops what is left of an earlier drag, including one that ended without a leave message.
	Reset();
	fSource = static_cast<Window>(event.data.l[0]);
	fTarget = event.window;
	// The top byte carries the source's version, and the lower of the two sides' versions is used:
	// 0x05000001 gives 5. Below 3 no type is chosen, so the drag is refused.
	fVersion = std::min<long>((event.data.l[1] >> 24) & 0xff, kProtocolVersion);
	fWanted = fVersion >= 3 ? WantedType(fSource, event) : None;
	fAcceptable = fWanted != None;
}

// The order of this side's list decides, not the order of the offer: a source offering both text
// and a URI list is asked for the URI list. None means nothing usable is offered.
Atom XdndTarget::WantedType(Window source, const XClientMessageEvent& event)
{
	if (fPlainUtf8 == None)
		fPlainUtf8 = XInternAtom(fDisplay, "text/plain;charset=utf-8", False);
	const std::vector<Atom> offered = OfferedTypes(source, event);
	for (Atom wanted : {fAtoms.uriList, fPlainUtf8, fAtoms.utf8String}) {
		if (std::find(offered.begin(), offered.end(), wanted) != offered.end())
			return wanted;
	}
	return None;
}

std::vector<Atom> XdndTarget::OfferedTypes(Window source, const XClientMessageEvent& event) const
{
	bool moreThanThree = (event.data.l[1] & 1) != 0;
	if (!moreThanThree) {
		std::vector<Atom> types;
		for (int i = 2; i < 5; i++) {
			if (event.data.l[i] != None)
				types.push_back(static_cast<Atom>(event.data.l[i]));
		}
		return types;
	}
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(fDisplay, source, fAtoms.xdndTypeList, 0, 256, False, XA_ATOM, &type,
			&format, &count, &after, &data) != Success || data == nullptr)
		return {};
	const Atom* types = reinterpret_cast<const Atom*>(data);
	std::vector<Atom> offered(types, types + (format == 32 ? count : 0));
	XFree(data);
	return offered;
}

void XdndTarget::Position(const XClientMessageEvent& event)
{
	// A message from a window other than the current source is ignored, so it cannot move this
	// drag's drop point.
	if (static_cast<Window>(event.data.l[0]) != fSource)
		return;
	// Both root coordinates share one item, x in the upper 16 bits: 0x00640032 is x = 100, y = 50.
	fRootX = static_cast<int>((event.data.l[2] >> 16) & 0xffff);
	fRootY = static_cast<int>(event.data.l[2] & 0xffff);
	// An empty rectangle asks for a position message at every move, so the drop point stays exact.
	SendToSource(fAtoms.xdndStatus, fAcceptable ? 1 : 0, 0, 0,
		fAcceptable ? static_cast<long>(fAtoms.xdndActionCopy) : None);
}

void XdndTarget::StartDrop(const XClientMessageEvent& event)
{
	if (static_cast<Window>(event.data.l[0]) != fSource)
		return;
	// The source still gets an answer to a drop that is refused, so it need not wait for one.
	if (!fAcceptable) {
		Finish(false);
		return;
	}
	fDropping = true;
	Time time = fVersion >= 1 ? static_cast<Time>(event.data.l[2]) : CurrentTime;
	// Only starts the transfer: the source writes the data into the kitDrop property of the target
	// window and a selection event reports it.
	XConvertSelection(fDisplay, fAtoms.xdndSelection, fWanted, fAtoms.kitDrop, fTarget, time);
}

// Returns nothing when the event belongs to no drop in progress, for instance after a leave has
// reset the drag. A failed conversion still returns a drop, with no paths and no text, and tells
// the source that it was not accepted.
std::optional<XdndTarget::Drop> XdndTarget::HandleSelectionNotify(const XSelectionEvent& event)
{
	if (!fDropping || event.selection != fAtoms.xdndSelection || event.requestor != fTarget)
		return std::nullopt;
	const std::string dropped = ReadDropped(event);
	// Filled before Finish(), which resets fTarget.
	Drop drop{fTarget, fRootX, fRootY, {}, std::nullopt};
	if (fWanted == fAtoms.uriList)
		drop.paths = FilePaths(dropped);
	else if (event.property != None)
		drop.text = dropped;
	Finish(event.property != None);
	return drop;
}

std::string XdndTarget::ReadDropped(const XSelectionEvent& event) const
{
	std::string text;
	if (event.property == None)
		return text;
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(fDisplay, fTarget, event.property, 0, 1 << 20, True, AnyPropertyType,
			&type, &format, &count, &after, &data) == Success && data != nullptr) {
		if (format == 8)
			text.assign(reinterpret_cast<char*>(data), count);
		XFree(data);
	}
	// Some sources count a terminating null.
	if (!text.empty() && text.back() == '\0')
		text.pop_back();
	return text;
}

// The message has to go out before Reset(), because SendToSource() takes both window ids from the
// fields that Reset() clears.
void XdndTarget::Finish(bool accepted)
{
	SendToSource(fAtoms.xdndFinished, accepted ? 1 : 0,
		accepted ? static_cast<long>(fAtoms.xdndActionCopy) : None, 0, 0);
	Reset();
}

// The last root position and the interned text atom are kept; the atom stays valid for the next
// drag.
void XdndTarget::Reset()
{
	fSource = None;
	fTarget = None;
	fVersion = 0;
	fAcceptable = false;
	fWanted = None;
	fDropping = false;
}

void XdndTarget::SendToSource(Atom type, long l1, long l2, long l3, long l4) const
{
	// Without a current drag there is nobody to answer.
	if (fSource == None)
		return;
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.display = fDisplay;
	event.xclient.window = fSource;
	event.xclient.message_type = type;
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(fTarget);
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(fDisplay, fSource, False, NoEventMask, &event);
	XFlush(fDisplay);
}

// Yields local paths in list order. Blank lines, comment lines starting with '#' and URIs that
// LocalPath() rejects are skipped, so the result can be empty for a non-empty list.
std::vector<std::string> XdndTarget::FilePaths(const std::string& uriList)
{
	std::vector<std::string> paths;
	std::istringstream lines(uriList);
	std::string line;
	while (std::getline(lines, line)) {
		// getline() splits at the newline only, so the carriage return of a CRLF ending would
		// otherwise become part of the path.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (line.empty() || line[0] == '#')
			continue;
		if (auto path = LocalPath(line))
			paths.push_back(*path);
	}
	return paths;
}
