#include "support/BackendFixture.h"

#include <AppDefs.h>
#include <TypeConstants.h>

#include <X11/Xatom.h>

#include <poll.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

typedef BackendTest<false> X11ClipboardTest;

// Another client on its own connection, as an editor would be.
class OtherClient {
public:
	// The window is not mapped: it only receives the converted data and stands as owner of the
	// selection.
	explicit OtherClient(const std::string& display)
		:
		fDisplay(XOpenDisplay(display.c_str())),
		fWindow(XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay), 0, 0, 1, 1, 0, 0, 0)),
		fClipboard(XInternAtom(fDisplay, "CLIPBOARD", False))
	{
	}

	~OtherClient()
	{
		XDestroyWindow(fDisplay, fWindow);
		XCloseDisplay(fDisplay);
	}

	// The clipboard converted to the target, with the property's type; nothing when refused.
	std::optional<std::pair<Atom, std::string>> Read(const char* target)
	{
		Atom property = XInternAtom(fDisplay, "TEST_CLIP", False);
		XConvertSelection(fDisplay, fClipboard, XInternAtom(fDisplay, target, False), property,
			fWindow, CurrentTime);
		XEvent event;
		if (!WaitEvent(SelectionNotify, &event) || event.xselection.property == None)
			return std::nullopt;
		Atom type = None;
		int format = 0;
		unsigned long count = 0, after = 0;
		unsigned char* data = nullptr;
		XGetWindowProperty(fDisplay, fWindow, property, 0, 1 << 16, True, AnyPropertyType, &type,
			&format, &count, &after, &data);
		std::string bytes;
		if (data != nullptr) {
			// Xlib hands 32-bit items over as longs.
			bytes.assign(reinterpret_cast<char*>(data),
				count * (format == 32 ? sizeof(long) : format / 8));
			XFree(data);
		}
		return std::make_pair(type, bytes);
	}

	// Owns the clipboard and answers one request for UTF8_STRING with the text.
	void OwnAndServe(const std::string& text, std::chrono::milliseconds timeout)
	{
		XSetSelectionOwner(fDisplay, fClipboard, fWindow, CurrentTime);
		XEvent event;
		if (!WaitEvent(SelectionRequest, &event, timeout))
			return;
		const XSelectionRequestEvent& request = event.xselectionrequest;
		XEvent reply{};
		reply.xselection.type = SelectionNotify;
		reply.xselection.requestor = request.requestor;
		reply.xselection.selection = request.selection;
		reply.xselection.target = request.target;
		reply.xselection.time = request.time;
		reply.xselection.property = request.property;
		XChangeProperty(fDisplay, request.requestor, request.property,
			XInternAtom(fDisplay, "UTF8_STRING", False), 8, PropModeReplace,
			reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
		XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
		XFlush(fDisplay);
	}

	Atom Intern(const char* name) { return XInternAtom(fDisplay, name, False); }

private:
	// Returns the first event of the wanted type and drops those of other types that come before
	// it. On a timeout it returns false, and the event must not be used.
	bool WaitEvent(int type, XEvent* event, std::chrono::milliseconds timeout = kEventWait)
	{
		XFlush(fDisplay);
		auto deadline = std::chrono::steady_clock::now() + timeout;
		while (std::chrono::steady_clock::now() < deadline) {
			while (XPending(fDisplay) > 0) {
				XNextEvent(fDisplay, event);
				if (event->type == type)
					return true;
			}
			// Sleeps on the connection until something arrives, but at most 20 ms, so the loop
			// neither spins nor runs far past its deadline.
			pollfd fd{ConnectionNumber(fDisplay), POLLIN, 0};
			poll(&fd, 1, 20);
		}
		return false;
	}

	// Declared first because members are initialised in this order, and the other two need the
	// open connection.
	Display* fDisplay;
	Window fWindow;
	Atom fClipboard;
};

BMessage TextClip(const std::string& text)
{
	BMessage clip(B_SIMPLE_DATA);
	clip.AddData("text/plain", B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
	return clip;
}

std::string TextOf(const BMessage& clip)
{
	const void* data = nullptr;
	ssize_t size = 0;
	// A clip without text gives the same empty string as one whose text is empty.
	if (clip.FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
		return "";
	return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

}

TEST_F(X11ClipboardTest, CopiedTextIsServedInEveryTarget)
{
	ASSERT_EQ(TextOf(TextClip("abc")), "abc")
		<< "a message holds text/plain without a terminating null";
	ASSERT_EQ(fBackend->SetClipboard(TextClip("caf\xc3\xa9 \xe2\x82\xac")), B_OK);
	ASSERT_TRUE(fBackend->Sync(3000000));
	OtherClient other(Server().Name());
	struct Case {
		const char* target;
		const char* type;
		std::string bytes;
	};
	const Case cases[] = {
		{"UTF8_STRING", "UTF8_STRING", "caf\xc3\xa9 \xe2\x82\xac"},
		{"TEXT", "UTF8_STRING", "caf\xc3\xa9 \xe2\x82\xac"},
		{"STRING", "STRING", "caf\xe9 ?"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.target);
		auto answer = other.Read(c.target);
		ASSERT_TRUE(answer.has_value());
		EXPECT_EQ(answer->first, other.Intern(c.type));
		EXPECT_EQ(answer->second, c.bytes);
	}
	auto targets = other.Read("TARGETS");
	ASSERT_TRUE(targets.has_value());
	EXPECT_EQ(targets->first, XA_ATOM);
	std::vector<Atom> offered(targets->second.size() / sizeof(Atom));
	std::memcpy(offered.data(), targets->second.data(), offered.size() * sizeof(Atom));
	for (const char* name : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"})
		EXPECT_NE(std::find(offered.begin(), offered.end(), other.Intern(name)), offered.end())
			<< name;
	EXPECT_FALSE(other.Read("image/png").has_value());

	BMessage own;
	ASSERT_EQ(fBackend->GetClipboard(&own), B_OK);
	EXPECT_EQ(TextOf(own), "caf\xc3\xa9 \xe2\x82\xac");
}

TEST_F(X11ClipboardTest, TextCopiedElsewhereIsRead)
{
	OtherClient other(Server().Name());
	// GetClipboard below waits for an answer, so the other client has to serve from a thread of
	// its own. Until the join, only that thread uses the client's connection.
	std::thread owner([&] { other.OwnAndServe("from another program", kEventWait); });
	// The other client must own the clipboard before it is read.
	Atom clipboard = XInternAtom(X(), "CLIPBOARD", False);
	WaitUntil([&] { return XGetSelectionOwner(X(), clipboard) != None; });
	BMessage clip;
	EXPECT_EQ(fBackend->GetClipboard(&clip), B_OK);
	owner.join();
	EXPECT_EQ(TextOf(clip), "from another program");
}

TEST_F(X11ClipboardTest, EmptyClipboardReadsAsNoText)
{
	Atom clipboard = XInternAtom(X(), "CLIPBOARD", False);
	XSetSelectionOwner(X(), clipboard, None, CurrentTime);
	// Makes sure the server has taken the ownership away before the backend asks for the text.
	XSync(X(), False);
	BMessage clip;
	// Stands for whatever the caller's message held before: GetClipboard must clear it even when
	// there is nothing to read.
	clip.AddInt32("stale", 1);
	EXPECT_EQ(fBackend->GetClipboard(&clip), B_OK);
	EXPECT_EQ(TextOf(clip), "");
	EXPECT_FALSE(clip.HasInt32("stale"));
}

// Both selections speak with other programs as xclip does: what the program offers is read,
// what xclip offers reaches the program.
TEST_F(X11ClipboardTest, ClipboardAndPrimarySelectionRoundTripWithXclip)
{
	if (!XServer::Installed("xclip"))
		GTEST_SKIP() << "xclip is needed";
	struct Case {
		const char* selection;
		std::function<void(const std::string&)> offer;
		std::function<std::string()> read;
	};
	const Case cases[] = {
		{"clipboard",
			[&](const std::string& text) {
				ASSERT_EQ(fBackend->SetClipboard(TextClip(text)), B_OK);
			},
			[&] {
				BMessage clip;
				EXPECT_EQ(fBackend->GetClipboard(&clip), B_OK);
				return TextOf(clip);
			}},
		{"primary",
			[&](const std::string& text) {
				ASSERT_EQ(fBackend->SetPrimarySelection(BString(text.c_str())), B_OK);
			},
			[&] {
				BString text;
				EXPECT_EQ(fBackend->GetPrimarySelection(&text), B_OK);
				return std::string(text.String());
			}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.selection);
		c.offer("caf\xc3\xa9 \xe2\x82\xac");
		ASSERT_TRUE(fBackend->Sync(3000000));
		std::string output;
		EXPECT_EQ(Server().Run({"xclip", "-o", "-selection", c.selection}, kEventWait, &output), 0);
		EXPECT_EQ(output, "caf\xc3\xa9 \xe2\x82\xac");
		EXPECT_EQ(c.read(), "caf\xc3\xa9 \xe2\x82\xac") << "the program reads its own offer";

		const Atom atom = XInternAtom(X(),
			c.selection == std::string("primary") ? "PRIMARY" : "CLIPBOARD", False);
		const Window ours = XGetSelectionOwner(X(), atom);
		// xclip serves one request and ends.
		EXPECT_EQ(Server().Run({"sh", "-c",
			std::string("printf %s 'from xclip' | xclip -i -l 1 -selection ") + c.selection},
			kEventWait), 0);
		WaitUntil([&] { return XGetSelectionOwner(X(), atom) != ours; });
		EXPECT_EQ(c.read(), "from xclip");
	}
}
