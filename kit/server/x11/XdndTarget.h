// Used on the server thread only.
#ifndef KIT_XDND_TARGET_H
#define KIT_XDND_TARGET_H

#include "X11Atoms.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

// The receiving side of XDND version 5, for files dragged from file managers and text dragged from
// editors: one drag at a time, always as a copy. A drag that offers text/uri-list gives files;
// one that offers only text (text/plain;charset=utf-8 or UTF8_STRING) gives that text.
class XdndTarget {
public:
	struct Drop {
		Window window;
		int rootX, rootY;
		std::vector<std::string> paths;
		// Set for a text drop, which has no paths.
		std::optional<std::string> text;
	};

	XdndTarget(Display* display, const X11Atoms& atoms);

	// Marks a window as a drop target.
	void Advertise(Window window) const;
	// Handles an Xdnd client message; returns true when it was one.
	bool HandleClientMessage(const XClientMessageEvent& event);
	// Reads the dropped data once the source has converted it; a drop without file:// entries gives
	// no paths but is finished all the same.
	std::optional<Drop> HandleSelectionNotify(const XSelectionEvent& event);
	// Tells whether a drop is waiting for its data, so the modifiers held at drop time can be read
	// now.
	bool DropStarted() const { return fDropping; }

	// file:// entries of a text/uri-list, percent-decoded; comments and other schemes are left out.
	static std::vector<std::string> FilePaths(const std::string& uriList);

private:
	void Enter(const XClientMessageEvent& event);
	void Position(const XClientMessageEvent& event);
	void StartDrop(const XClientMessageEvent& event);
	void Finish(bool accepted);
	void Reset();
	// The type to ask the source for, the first of uri-list and the two text types that it offers;
	// None when it offers none of them.
	Atom WantedType(Window source, const XClientMessageEvent& event);
	std::vector<Atom> OfferedTypes(Window source, const XClientMessageEvent& event) const;
	std::string ReadDropped(const XSelectionEvent& event) const;
	void SendToSource(Atom type, long l1, long l2, long l3, long l4) const;

	Display* fDisplay;
	const X11Atoms& fAtoms;
	Window fSource = None;
	Window fTarget = None;
	long fVersion = 0;
	bool fAcceptable = false;
	Atom fWanted = None;
	// Interned on the first drag: most programs never see one.
	Atom fPlainUtf8 = None;
	bool fDropping = false;
	int fRootX = 0;
	int fRootY = 0;
};

#endif
