#include "X11Clipboard.h"

#include <X11/Xatom.h>

#include "Utf8.h"

namespace {

// STRING is Latin-1: characters beyond it become '?'.
std::string Latin1Of(const std::string& utf8)
{
	std::string result;
	for (size_t i = 0; i < utf8.size();) {
		int32 size;
		const uint32 codepoint = Utf8::Decode(utf8.data() + i, utf8.size() - i, &size);
		// U+00E9 becomes the single byte 0xE9, while U+20AC lies above 0xFF and becomes '?'.
		result += codepoint <= 0xff ? char(codepoint) : '?';
		i += size_t(size);
	}
	return result;
}

std::string Utf8OfLatin1(const std::string& latin1)
{
	std::string result;
	for (unsigned char c : latin1)
		Utf8::Append(&result, c);
	return result;
}

}

X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms, Window owner, Atom selection,
	Atom property)
	:
	fDisplay(display),
	fAtoms(atoms),
	fOwner(owner),
	fSelection(selection),
	fProperty(property)
{
}

void X11Clipboard::Own(const std::string& text, Time time)
{
	fText = text;
	XSetSelectionOwner(fDisplay, fSelection, fOwner, time);
	// XSetSelectionOwner reports no refusal, for example of an outdated time, so the server is
	// asked who owns the selection now.
	fOwned = XGetSelectionOwner(fDisplay, fSelection) == fOwner;
}

bool X11Clipboard::HandleRequest(const XSelectionRequestEvent& event)
{
	if (event.selection != fSelection)
		return false;
	XEvent reply{};
	reply.xselection.type = SelectionNotify;
	reply.xselection.display = fDisplay;
	reply.xselection.requestor = event.requestor;
	reply.xselection.selection = event.selection;
	reply.xselection.target = event.target;
	reply.xselection.time = event.time;
	// Answer stores the data before the event goes out; a property of None tells the requestor
	// that the conversion was refused.
	reply.xselection.property = fOwned && Answer(event) ? event.property : None;
	XSendEvent(fDisplay, event.requestor, False, NoEventMask, &reply);
	XFlush(fDisplay);
	return true;
}

bool X11Clipboard::Answer(const XSelectionRequestEvent& event)
{
	// Obsolete clients leave the property out and mean the target's name.
	Atom property = event.property != None ? event.property : event.target;
	if (event.target == fAtoms.targets) {
		Atom targets[] = {fAtoms.targets, fAtoms.utf8String, XA_STRING, fAtoms.text};
		XChangeProperty(fDisplay, event.requestor, property, XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(targets), 4);
		return true;
	}
	std::string data;
	Atom type = fAtoms.utf8String;
	if (event.target == XA_STRING) {
		data = Latin1Of(fText);
		type = XA_STRING;
	} else if (event.target == fAtoms.utf8String || event.target == fAtoms.text) {
		data = fText;
	} else {
		return false;
	}
	XChangeProperty(fDisplay, event.requestor, property, type, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
	return true;
}

bool X11Clipboard::HandleClear(const XSelectionClearEvent& event)
{
	if (event.selection != fSelection)
		return false;
	// The text stays in fText, but HandleRequest refuses requests from here on.
	fOwned = false;
	return true;
}

void X11Clipboard::Read(Time time, ReadDone done)
{
	// One read runs at a time: a callback still waiting gets no text before the new one replaces
	// it.
	Finish(std::nullopt);
	fReadDone = std::move(done);
	fReadTarget = fAtoms.utf8String;
	fReadTime = time;
	XConvertSelection(fDisplay, fSelection, fReadTarget, fProperty, fOwner, time);
	XFlush(fDisplay);
}

bool X11Clipboard::HandleNotify(const XSelectionEvent& event)
{
	if (event.selection != fSelection || event.requestor != fOwner)
		return false;
	if (!fReadDone)
		return true;
	if (event.property == None) {
		if (fReadTarget == fAtoms.utf8String) {
			fReadTarget = XA_STRING;
			XConvertSelection(fDisplay, fSelection, fReadTarget, fProperty, fOwner, fReadTime);
			XFlush(fDisplay);
		} else {
			Finish(std::nullopt);
		}
		return true;
	}
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	std::optional<std::string> text;
	if (XGetWindowProperty(fDisplay, fOwner, event.property, 0, 1 << 22, True, AnyPropertyType,
			&type, &format, &count, &after, &data) == Success && data != nullptr) {
		// INCR transfers (very large selections) are not read; they end as an empty clipboard.
		if (format == 8 && type != fAtoms.incr) {
			std::string raw(reinterpret_cast<char*>(data), count);
			text = type == XA_STRING ? Utf8OfLatin1(raw) : raw;
		}
		XFree(data);
	}
	Finish(text);
	return true;
}

void X11Clipboard::Finish(std::optional<std::string> text)
{
	if (!fReadDone)
		return;
	// The member is emptied before the call, so the callback may start another Read without being
	// called twice.
	ReadDone done = std::move(fReadDone);
	fReadDone = nullptr;
	done(std::move(text));
}
