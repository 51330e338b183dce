// Used on the server thread only.
#ifndef KIT_X11_CLIPBOARD_H
#define KIT_X11_CLIPBOARD_H

#include "X11Atoms.h"

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

// One selection, CLIPBOARD or PRIMARY, in UTF-8: owned for the text the program copied or
// selected (answering TARGETS, UTF8_STRING, STRING and TEXT), and read from other owners,
// UTF8_STRING first, then STRING.
class X11Clipboard {
public:
	typedef std::function<void(std::optional<std::string>)> ReadDone;

	// The owner window receives the selection events; what is read arrives in its property.
	X11Clipboard(Display* display, const X11Atoms& atoms, Window owner, Atom selection,
		Atom property);

	void Own(const std::string& text, Time time);
	bool Owns() const { return fOwned; }
	const std::string& Text() const { return fText; }

	// Starts reading the current owner's text; done is called once, with nothing when there is no
	// owner or it offers no text. A read still running is answered with nothing.
	void Read(Time time, ReadDone done);

	// Each returns true when the event was the clipboard's.
	bool HandleRequest(const XSelectionRequestEvent& event);
	bool HandleClear(const XSelectionClearEvent& event);
	bool HandleNotify(const XSelectionEvent& event);

private:
	bool Answer(const XSelectionRequestEvent& event);
	void Finish(std::optional<std::string> text);

	Display* fDisplay;
	const X11Atoms& fAtoms;
	Window fOwner;
	Atom fSelection;
	Atom fProperty;
	bool fOwned = false;
	std::string fText;
	ReadDone fReadDone;
	Atom fReadTarget = None;
	Time fReadTime = CurrentTime;
};

#endif
